#pragma once
#include "engine/render/Renderer.h"

#include <cstdint>
#include <unordered_map>

namespace stagekit {

// One font's glyphs, rasterised once each and packed in rows into a square
// picture of coverage; text is drawn as one quad a glyph from it. Where the
// pixels live (a GPU texture, an image in memory) is the renderer's: it hears
// of each glyph's coverage as it is added, and of the atlas starting over.
class GlyphAtlas {
public:
    static constexpr int kSide = 512;

    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int width = 0, height = 0, left = 0, top = 0;
    };
    // Where the atlas's pixels live.
    class Pixels {
    public:
        virtual ~Pixels() = default;
        // Full: the atlas starts over. What was drawn from it must be drawn by now.
        virtual void startOver() = 0;
        // A new glyph's coverage (one byte a pixel, rows `pitch` bytes apart) at x, y.
        virtual void put(int x, int y, int width, int height, const std::uint8_t* coverage, int pitch) = 0;
    };

    // The quads of `layout` placed by `world`, one a glyph with ink, each
    // handed to `emit` as soon as its glyph is in the atlas.
    template <class Emit>
    void quads(Font& font, const TextLayout& layout, const AffineTransform& world, Color4B color, Pixels& pixels,
               Emit&& emit);

private:
    const Glyph* glyphFor(Font& font, std::uint32_t codepoint, Pixels& pixels);
    Quad quadFor(const Glyph& g, float x, float y, const AffineTransform& world, Color4B color) const;

    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
};

} // namespace stagekit

#include "engine/render/Font.h"

namespace stagekit {

template <class Emit>
void GlyphAtlas::quads(Font& font, const TextLayout& layout, const AffineTransform& world, Color4B color,
                       Pixels& pixels, Emit&& emit) {
    for (const PlacedGlyph& pg : layout.glyphs) {
        const Glyph* g = glyphFor(font, pg.codepoint, pixels);
        if (g && g->width != 0) emit(quadFor(*g, pg.x, pg.y, world, color));
    }
}

} // namespace stagekit
