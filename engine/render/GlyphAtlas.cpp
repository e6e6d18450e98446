/*
 * Turns code points into textured quads. FreeType rasterises a glyph on first use, it is packed
 * left to right in rows, and later uses find it in the map. The map is keyed by code point alone,
 * so one atlas must serve one font. Quads copy their texture coordinates, which hold only until
 * the atlas starts over.
 */
#include "engine/render/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace stagekit {

const GlyphAtlas::Glyph* GlyphAtlas::glyphFor(Font& font, std::uint32_t cp, Pixels& pixels) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return &it->second;
    auto* face = static_cast<FT_Face>(font.face());
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) return nullptr;
    const FT_Bitmap& bm = face->glyph->bitmap;
    Glyph g;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    if (g.width > 0 && g.height > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY && g.width < kSide && g.height < kSide) {
        if (penX_ + g.width + 1 > kSide) {
            penX_ = 0;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        // With the pen at 490, a glyph 30 high needs 521 of 512 rows, so everything packed is
        // forgotten and the pen returns to the corner.
        if (penY_ + g.height + 1 > kSide) {
            pixels.startOver();
            glyphs_.clear();
            penX_ = penY_ = rowHeight_ = 0;
        }
        pixels.put(penX_, penY_, g.width, g.height, bm.buffer, bm.pitch);
        const float side = kSide;
        g.u0 = static_cast<float>(penX_) / side;
        g.v0 = static_cast<float>(penY_) / side;
        g.u1 = static_cast<float>(penX_ + g.width) / side;
        g.v1 = static_cast<float>(penY_ + g.height) / side;
        penX_ += g.width + 1;
        rowHeight_ = std::max(rowHeight_, g.height);
    } else {
        g.width = g.height = 0;  // a space, or nothing we can show
    }
    // Blank glyphs are stored too, sparing another load; a failed load is not.
    return &glyphs_.emplace(cp, g).first->second;
}

Quad GlyphAtlas::quadFor(const Glyph& g, float x, float y, const AffineTransform& world, Color4B color) const {
    const float x0 = x + static_cast<float>(g.left), y1 = y + static_cast<float>(g.top);
    const float x1 = x0 + static_cast<float>(g.width), y0 = y1 - static_cast<float>(g.height);
    auto vert = [&](float vx, float vy, float u, float v) {
        Vec2 p = world.apply({vx, vy});
        return Vertex{p.x, p.y, u, v, color};
    };
    // Coverage rows run downwards while y runs up, so the top corners take v0.
    return {vert(x0, y0, g.u0, g.v1), vert(x1, y0, g.u1, g.v1), vert(x0, y1, g.u0, g.v0), vert(x1, y1, g.u1, g.v0)};
}

} // namespace stagekit
