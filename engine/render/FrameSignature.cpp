/*
 * Folds the arguments of each draw call into one running 64-bit hash. beginFrame resets it, the
 * draw methods feed it in call order, and value is read once the frame has been drawn.
 */
#include "engine/render/FrameSignature.h"

#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"

namespace stagekit {

// FNV-1a over the bytes, in the order they were drawn.
void FrameSignature::add(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::uint64_t h = hash_;
    // Unsigned overflow wraps, as the hash needs.
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    hash_ = h;
}

void FrameSignature::drawQuads(Texture2D* texture, const Quad* quads, std::size_t count, Blend blend) {
    // The address stands for the picture and the version for its content, so signatures compare
    // only within one run.
    add(texture);
    add(texture ? texture->version() : 0u);
    add(blend);
    add(count);
    for (std::size_t i = 0; i < count; ++i)
        for (const Vertex* v : {&quads[i].bl, &quads[i].br, &quads[i].tl, &quads[i].tr}) {
            // Adding field by field keeps padding bytes out of the hash.
            add(v->x), add(v->y), add(v->u), add(v->v);
            add(v->color.r), add(v->color.g), add(v->color.b), add(v->color.a);
        }
}

void FrameSignature::drawTriangles(const Vertex* vertices, std::size_t count) {
    add(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        add(v.x), add(v.y), add(v.u), add(v.v);
        add(v.color.r), add(v.color.g), add(v.color.b), add(v.color.a);
    }
}

void FrameSignature::drawText(Font& font, const TextLayout& layout, const AffineTransform& world, Color4B color) {
    // Font::get keeps one object per name and pixel size, so the address covers both.
    add(&font);
    add(world.a), add(world.b), add(world.c), add(world.d), add(world.tx), add(world.ty);
    add(color.r), add(color.g), add(color.b), add(color.a);
    add(layout.glyphs.size());
    for (const PlacedGlyph& g : layout.glyphs) add(g.codepoint), add(g.x), add(g.y);
}

} // namespace stagekit
