#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace stagekit {

// A bitmap font in the text ".fnt" format: glyph rectangles on page pictures.
struct BitmapGlyph {
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0, page = 0;
};

struct BitmapFont {
    std::string file;
    int lineHeight = 0;
    int base = 0;
    std::vector<std::string> pages;  // picture names, beside the .fnt
    std::map<std::uint32_t, BitmapGlyph> glyphs;

    // Cached by name; a missing or malformed file gives an empty font (logged).
    static const BitmapFont& get(const std::string& fntName);
    static BitmapFont parse(const std::string& text, const std::string& name);
};

} // namespace stagekit
