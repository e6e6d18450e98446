/*
 * Reads gettext catalogues into maps from English to translated text and writes such a map out as
 * escaped, tab-separated lines. loadCatalogues passes each file's content to parsePo, which
 * gathers one entry at a time and stores it when a following line or the end of the text shows it
 * is complete. The first malformed line ends the whole load, and its message travels back through
 * the shared error string.
 */
#include "po.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace assetgen {

const std::string* Catalogue::find(const std::string& english) const {
    // The result points into the map, so it is valid only while the catalogue lives and that entry
    // stays.
    auto it = texts.find(english);
    return it == texts.end() ? nullptr : &it->second;
}

namespace {

// The text of a quoted C string ("a\"b\n"), or nothing when it is not one.
std::optional<std::string> unquote(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    auto e = s.find_last_not_of(" \t\r");
    // The e == b test refuses a lone quote, which would otherwise count as both opening and
    // closing. An empty pair of quotes passes and gives an empty string.
    if (b == std::string::npos || s[b] != '"' || e == b || s[e] != '"') return std::nullopt;
    std::string out;
    for (std::size_t i = b + 1; i < e; ++i) {
        char c = s[i];
        if (c == '"') return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash right before the closing quote has nothing left to escape.
        if (++i >= e) return std::nullopt;
        switch (s[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            default: return std::nullopt;
        }
    }
    return out;
}

struct Pending {
    std::string id, str;
    bool fuzzy = false, skip = false, hasStr = false;
    // Points at id or str of the entry being gathered, so resetting the entry must clear it too.
    std::string* into = nullptr;  // where a continued string goes
};

}  // namespace

std::optional<Catalogue> parsePo(const std::string& code, const std::string& text, std::string& error) {
    Catalogue cat;
    cat.code = code;
    Pending p;
    auto finish = [&] {
        // A later entry with the same English text replaces an earlier one.
        if (p.hasStr && !p.skip && !p.fuzzy && !p.id.empty() && !p.str.empty()) cat.texts[p.id] = p.str;
        p = Pending{};
    };
    std::istringstream in(text);
    int no = 0;
    for (std::string line; std::getline(in, line);) {
        ++no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) {
            finish();
            continue;
        }
        auto bad = [&](const std::string& why) {
            error = code + ".po:" + std::to_string(no) + ": " + why;
            return std::nullopt;
        };
        auto keyword = [&](const char* k) {
            const std::size_t n = std::char_traits<char>::length(k);
            // The blank after the word is required, so "msgid" does not match a "msgid_plural"
            // line.
            return line.compare(0, n, k) == 0 && line.size() > n && (line[n] == ' ' || line[n] == '\t');
        };
        if (line[0] == '#') {
            // A comment after a msgstr belongs to the next entry. Finishing first keeps a fuzzy
            // flag from discarding the translation just read.
            if (p.hasStr) finish();
            if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string::npos) p.fuzzy = true;
            continue;
        }
        std::string* target = nullptr;
        std::size_t after = 0;
        if (keyword("msgctxt") || keyword("msgid_plural") || line.rfind("msgstr[", 0) == 0) {
            // Contexts and plural forms: the game has none, and such an entry is left out.
            if (keyword("msgctxt") && p.hasStr) finish();
            // Marks the plural entry as complete, so the next msgid closes it and its skip flag
            // does not spread to the following entry.
            if (line.rfind("msgstr[", 0) == 0) p.hasStr = true;
            p.skip = true;
            p.into = nullptr;
            continue;
        }
        if (keyword("msgid")) {
            if (p.hasStr) finish();
            target = &p.id;
            after = 5;
        } else if (keyword("msgstr")) {
            target = &p.str;
            after = 6;
            p.hasStr = true;
        }
        if (target) {
            auto q = unquote(line.substr(after));
            if (!q) return bad("not a quoted string");
            *target = *q;
            // Quoted lines that follow are appended here, which is how a long text starting with
            // "" is put together.
            p.into = target;
            continue;
        }
        if (line[first] == '"') {
            auto q = unquote(line);
            if (!q) return bad("not a quoted string");
            // Continuations of a skipped field have no target and are dropped, though their
            // quoting is still checked.
            if (p.into) *p.into += *q;
            else if (!p.skip) return bad("a string outside an entry");
            continue;
        }
        return bad("not a catalogue line");
    }
    // The last entry may have no blank line after it.
    finish();
    return cat;
}

std::optional<std::vector<Catalogue>> loadCatalogues(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::vector<Catalogue> out;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& de : fs::directory_iterator(dir, ec))
        if (de.is_regular_file() && de.path().extension() == ".po") files.push_back(de.path());
    if (ec) {
        error = "cannot read the catalogues in " + dir + ": " + ec.message();
        return std::nullopt;
    }
    // Directory order is unspecified; sorting makes the result the same on each run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        auto c = parsePo(f.stem().string(), ss.str(), error);
        if (!c) return std::nullopt;
        out.push_back(std::move(*c));
    }
    return out;
}

std::string textsFile(const Catalogue& c) {
    auto escape = [](const std::string& s) {
        std::string out;
        // The backslash is escaped as well, so a reader can tell a real line break from a
        // backslash followed by n.
        for (char ch : s) {
            if (ch == '\n') out += "\\n";
            else if (ch == '\t') out += "\\t";
            else if (ch == '\\') out += "\\\\";
            else out += ch;
        }
        return out;
    };
    std::string out;
    for (const auto& [id, str] : c.texts) out += escape(id) + "\t" + escape(str) + "\n";
    return out;
}

}  // namespace assetgen
