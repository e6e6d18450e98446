#pragma once
#include "engine/base/Geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace stagekit {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

// One glyph placed by a text layout: pen position of its baseline origin, in
// points from the layout box's lower-left corner.
struct PlacedGlyph {
    std::uint32_t codepoint;
    float x, y;
};

struct TextLayout {
    Size size;  // the box the text occupies (or the given dimensions)
    std::vector<PlacedGlyph> glyphs;
};

// A TrueType face at one pixel size, found by name ("fonts/<name>.ttf" in the
// asset folder, else the system's default sans). Measures and lays out text;
// the renderer rasterises its glyphs.
class Font {
public:
    static Font* get(const std::string& name, float size);
    ~Font();

    const std::string& name() const { return name_; }
    float size() const { return size_; }
    float lineHeight() const { return lineHeight_; }
    float ascender() const { return ascender_; }
    float advance(std::uint32_t codepoint);
    // Lines break at '\n' and, when `dimensions.width` > 0, at spaces to fit it.
    TextLayout layout(const std::string& utf8, Size dimensions, TextHAlign h, TextVAlign v);
    // The FreeType face (FT_Face) for rasterising, or null when no font file could be read.
    void* face() const { return face_; }
    const std::string& path() const { return path_; }

private:
    Font() = default;
    std::string name_, path_;
    float size_ = 0, lineHeight_ = 0, ascender_ = 0;
    void* face_ = nullptr;
    std::map<std::uint32_t, float> advances_;
};

std::vector<std::uint32_t> decodeUtf8(const std::string& s);

} // namespace stagekit
