/*
 * Turns the manifest's text into checked entries, and compares the asset names found in C++
 * sources with them. loadManifest hands a file's text to parseManifest, which splits each line
 * with splitFields and has parseLine check it; the first bad line ends the parse, and no partial
 * manifest is returned. missingAssets goes the other way: it takes names from the sources with
 * assetLiterals and looks them up, plain ones with Manifest::find and patterns with
 * matchesPattern. No state is kept between calls.
 */
#include "manifest.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace assetgen {

// A key that is present with an empty value gives that empty value, not the fallback.
std::string Entry::param(const std::string& key, const std::string& fallback) const {
    auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

// Here an empty value counts as absent. Text that does not start with a number gives 0 rather than
// the fallback.
double Entry::num(const std::string& key, double fallback) const {
    auto it = params.find(key);
    if (it == params.end() || it->second.empty()) return fallback;
    return std::strtod(it->second.c_str(), nullptr);
}

// The result points into `entries`, so it is valid only while that vector is unchanged.
const Entry* Manifest::find(const std::string& name) const {
    for (const auto& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // A # starts a comment only where a field would begin; inside a field, as in a#b, it is
        // kept.
        if (i >= line.size() || line[i] == '#') break;
        std::string field;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            char c = line[i++];
            if (c == '"') {
                // Quotes switch the mode and are dropped, so text="a b" becomes the single field
                // text=a b.
                quoted = !quoted;
            } else if (c == '\\' && quoted && i < line.size()) {
                char n = line[i++];
                field += (n == 'n') ? '\n' : n;
            } else {
                field += c;
            }
        }
        out.push_back(field);
    }
    return out;
}

static bool parseSize(const std::string& s, int& w, int& h) {
    if (s == "-") {
        w = h = 0;
        return true;
    }
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    long a = std::strtol(s.c_str(), &end, 10);
    // The first number has to end right at the x, so "10 x20" is refused. In "x20" strtol reads
    // nothing and gives 0, which the range test below turns down.
    if (end != s.c_str() + x) return false;
    long b = std::strtol(s.c_str() + x + 1, &end, 10);
    if (*end != '\0' || a <= 0 || b <= 0 || a > 8192 || b > 8192) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// Reads one non-empty line into `e`; on a fault returns false and says why.
static bool parseLine(const std::vector<std::string>& f, Entry& e, std::string& why) {
    static const std::set<std::string> kinds = {"picture", "vector", "sound", "particle", "bmfont", "font", "written"};
    if (f.size() < 4) {
        why = "needs kind, name, size and drawer";
        return false;
    }
    e.kind = f[0];
    e.name = f[1];
    e.drawer = f[3];
    if (!kinds.count(e.kind)) {
        why = "unknown kind '" + e.kind + "'";
        return false;
    }
    // The name is joined to the output folder, so ".." or a leading / is refused to keep the files
    // inside it.
    if (e.name.empty() || e.name.find("..") != std::string::npos || e.name.front() == '/') {
        why = "bad file name '" + e.name + "'";
        return false;
    }
    if (!parseSize(f[2], e.width, e.height)) {
        why = "bad size '" + f[2] + "'";
        return false;
    }
    // parseSize lets 0 through only for "-", so testing the width is enough.
    if ((e.kind == "picture" || e.kind == "vector" || e.kind == "bmfont") && e.width == 0) {
        why = "a picture needs a size";
        return false;
    }
    for (std::size_t i = 4; i < f.size(); ++i) {
        auto eq = f[i].find('=');
        if (eq == std::string::npos || eq == 0) {
            why = "parameter '" + f[i] + "' is not key=value";
            return false;
        }
        // Only the first = splits, so text=a=b gives the value a=b. A repeated key keeps its last
        // value.
        e.params[f[i].substr(0, eq)] = f[i].substr(eq + 1);
    }
    return true;
}

std::optional<Manifest> parseManifest(const std::string& text, std::string& error) {
    Manifest m;
    std::istringstream in(text);
    std::string line;
    int no = 0;
    std::set<std::string> seen;
    while (std::getline(in, line)) {
        ++no;
        auto f = splitFields(line);
        if (f.empty()) continue;
        Entry e;
        e.line = no;
        std::string why;
        if (!parseLine(f, e, why)) {
            error = "manifest line " + std::to_string(no) + ": " + why;
            return std::nullopt;
        }
        // Two entries of one name would write the same file, and Manifest::find would reach only
        // the first.
        if (!seen.insert(e.name).second) {
            error = "manifest line " + std::to_string(no) + ": '" + e.name + "' is listed twice";
            return std::nullopt;
        }
        m.entries.push_back(std::move(e));
    }
    return m;
}

std::optional<Manifest> loadManifest(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parseManifest(ss.str(), error);
}

static bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the subtraction would wrap around for a string shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::string> assetLiterals(const std::string& src) {
    static const char* exts[] = {".png", ".mp3", ".m4a", ".plist", ".fnt"};
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < src.size()) {
        char c = src[i];
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {  // line comment
            while (i < src.size() && src[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            auto end = src.find("*/", i + 2);
            i = end == std::string::npos ? src.size() : end + 2;
        } else if (c == '\'') {  // character literal, skipped so '"' is not a string
            ++i;
            while (i < src.size() && src[i] != '\'') i += (src[i] == '\\') ? 2 : 1;
            ++i;
        } else if (c == '"') {
            std::string lit;
            ++i;
            while (i < src.size() && src[i] != '"') {
                if (src[i] == '\\' && i + 1 < src.size()) {
                    // The backslash is dropped and the next character kept as it is, so an escaped
                    // quote does not end the literal.
                    lit += src[i + 1];
                    i += 2;
                } else {
                    lit += src[i++];
                }
            }
            ++i;
            for (const char* e : exts)
                if (endsWith(lit, e)) {
                    out.push_back(lit);
                    break;
                }
        } else {
            ++i;
        }
    }
    return out;
}

bool matchesPattern(const std::string& pattern, const std::string& name, std::vector<int>* numbers) {
    std::size_t p = 0, n = 0;
    while (p < pattern.size()) {
        if (pattern.compare(p, 2, "%d") == 0) {
            std::size_t start = n;
            while (n < name.size() && name[n] >= '0' && name[n] <= '9') ++n;
            // At most 6 digits, so the value fits an int. A "%d" takes every digit it meets, so
            // "a%d0" does not match "a10".
            if (n == start || n - start > 6) return false;
            // Numbers are appended during the match, so a name that fails further on may leave
            // some behind.
            if (numbers) numbers->push_back(std::atoi(name.substr(start, n - start).c_str()));
            p += 2;
        } else {
            if (n >= name.size() || name[n] != pattern[p]) return false;
            ++p;
            ++n;
        }
    }
    return n == name.size();
}

std::vector<std::string> missingAssets(const Manifest& m, const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> problems;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return problems;
    std::vector<fs::path> files;
    for (const auto& de : fs::directory_iterator(dir, ec)) {
        auto ext = de.path().extension().string();
        if (de.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(de.path());
    }
    // A directory is read in no fixed order; sorting keeps the report in the same order on each
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        for (const auto& lit : assetLiterals(ss.str())) {
            std::string where = path.filename().string() + ": \"" + lit + "\"";
            if (lit.find("%d") == std::string::npos) {
                if (!m.find(lit)) problems.push_back(where + " is not in the manifest");
                continue;
            }
            bool any = false;
            for (const auto& e : m.entries) any = any || matchesPattern(lit, e.name);
            if (!any) problems.push_back(where + " matches no manifest entry");
        }
    }
    return problems;
}

}  // namespace assetgen
