/*
 * Turns the text of a .fnt file into line metrics, page names and a glyph map. get reads a file
 * once and caches the result; parse walks its lines, with fields splitting each into pairs and num
 * reading the integers. Lines other than common, page and char are ignored.
 */
#include "engine/render/BitmapFont.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <sstream>

namespace stagekit {
namespace {
// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string> fields(const std::string& line) {
    std::map<std::string, std::string> out;
    // Starting at the first space skips the line's leading word: "char id=65 x=10" gives id and x
    // only.
    std::size_t i = line.find(' ');
    while (i != std::string::npos && i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        std::string key = line.substr(i, eq - i);
        std::size_t v = eq + 1;
        std::string value;
        if (v < line.size() && line[v] == '"') {
            std::size_t end = line.find('"', v + 1);
            // An unclosed quote takes the rest of the line, and i then lands past the end, which
            // stops the loop.
            if (end == std::string::npos) end = line.size();
            value = line.substr(v + 1, end - v - 1);
            i = end + 1;
        } else {
            std::size_t end = line.find(' ', v);
            value = line.substr(v, end == std::string::npos ? std::string::npos : end - v);
            i = end;
        }
        out[key] = value;
    }
    return out;
}

// A missing key, a value that is no number and one too big for int all give 0.
int num(const std::map<std::string, std::string>& f, const char* key) {
    auto it = f.find(key);
    if (it == f.end()) return 0;
    try {
        return std::stoi(it->second);
    } catch (...) {
        return 0;
    }
}
} // namespace

BitmapFont BitmapFont::parse(const std::string& text, const std::string& name) {
    BitmapFont font;
    font.file = name;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Files with CRLF endings keep the '\r' after getline, and it would stick to the line's
        // last value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto f = fields(line);
        if (line.rfind("common ", 0) == 0) {
            font.lineHeight = num(f, "lineHeight");
            font.base = num(f, "base");
        } else if (line.rfind("page ", 0) == 0) {
            const int id = num(f, "id");
            // The bound keeps a wild id from growing the vector. Pages may come in any order: id 2
            // first makes three entries, with 0 and 1 empty until their lines are read.
            if (id >= 0 && id < 64) {
                if (font.pages.size() <= static_cast<std::size_t>(id)) font.pages.resize(id + 1);
                font.pages[id] = f["file"];
            }
        } else if (line.rfind("char ", 0) == 0) {
            BitmapGlyph g{num(f, "x"), num(f, "y"), num(f, "width"), num(f, "height"),
                          num(f, "xoffset"), num(f, "yoffset"), num(f, "xadvance"), num(f, "page")};
            font.glyphs[static_cast<std::uint32_t>(num(f, "id"))] = g;
        }
    }
    return font;
}

const BitmapFont& BitmapFont::get(const std::string& fntName) {
    static std::map<std::string, BitmapFont> cache;
    if (auto it = cache.find(fntName); it != cache.end()) return it->second;
    BitmapFont font;
    if (auto text = FileUtils::instance().readText(fntName)) {
        font = parse(*text, fntName);
        if (font.glyphs.empty() || font.pages.empty() || font.lineHeight <= 0)
            log("bitmap font \"%s\" is malformed (no glyphs, pages or line height)", fntName.c_str());
    }
    // Needed when the file could not be read, since parse has not set the name then. That result
    // is cached as well.
    font.file = fntName;
    return cache.emplace(fntName, std::move(font)).first->second;
}

} // namespace stagekit
