#pragma once
#include "engine/render/Renderer.h"

#include <cstdint>

namespace stagekit {

// A renderer that draws nothing and sums up everything it is asked to draw:
// the pictures (and their versions), blend modes, corners, colours and text.
// Two frames with the same signature show the same picture, so a window host
// can leave a still screen as it is instead of drawing it again.
class FrameSignature : public Renderer {
public:
    void beginFrame() override { hash_ = kSeed; }
    void drawQuads(Texture2D* texture, const Quad* quads, std::size_t count, Blend blend) override;
    void drawTriangles(const Vertex* vertices, std::size_t count) override;
    void drawText(Font& font, const TextLayout& layout, const AffineTransform& world, Color4B color) override;
    // Nodes build their quads as for a real screen (particles skip that otherwise).
    bool isDrawing() const override { return true; }

    std::uint64_t value() const { return hash_; }

private:
    static constexpr std::uint64_t kSeed = 14695981039346656037ull;
    void add(const void* bytes, std::size_t size);
    template <class T> void add(const T& v) { add(&v, sizeof v); }

    std::uint64_t hash_ = kSeed;
};

} // namespace stagekit
