#pragma once
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <cstddef>
#include <string>

namespace stagekit {

class Texture2D;
class RenderTexture;
class Font;
struct TextLayout;

struct Vertex {
    float x = 0, y = 0;  // design points, after the node's world transform
    float u = 0, v = 0;  // texture coordinates, 0..1 (v = 0 at the picture's top)
    Color4B color;
};

// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl, br, tl, tr;
};

enum class Blend { Normal, Additive };

// Where nodes send what they draw. The null renderer draws nothing (tests,
// benchmarks, a host without a GL context); the GLES2 one batches quads.
class Renderer {
public:
    virtual ~Renderer();
    virtual void beginFrame() {}
    virtual void endFrame() {}
    // texture == nullptr draws solid colour.
    virtual void drawQuads(Texture2D* texture, const Quad* quads, std::size_t count, Blend blend) = 0;
    // Untextured triangles (3 vertices each), for shapes.
    virtual void drawTriangles(const Vertex* vertices, std::size_t count) = 0;
    // TrueType text laid out by the font, placed by `world` (layout space = node space).
    virtual void drawText(Font& font, const TextLayout& layout, const AffineTransform& world, Color4B color) {
        (void)font; (void)layout; (void)world; (void)color;
    }
    // A solid rectangle in local space.
    void drawRect(const AffineTransform& world, const Rect& r, Color4B color);
    // The window (surface) size in pixels; the design area is stretched over it.
    virtual void setSurfaceSize(int width, int height) { (void)width; (void)height; }
    // The area the game lays its screens out on, in design points.
    virtual void setDesignSize(Size design) { (void)design; }
    // Drawing between begin and end goes into the render texture.
    virtual bool beginRenderTexture(RenderTexture& target, Color4B clear) { (void)target; (void)clear; return false; }
    virtual void endRenderTexture(RenderTexture& target) { (void)target; }
    virtual bool saveRenderTexture(RenderTexture& target, const std::string& path) { (void)target; (void)path; return false; }
    // Whether drawing reaches a real surface.
    virtual bool isDrawing() const { return false; }
    virtual std::size_t liveTextureBytes() const { return 0; }
    virtual std::size_t drawCallsLastFrame() const { return 0; }
    // The graphics context was lost and made anew: forget every GPU object.
    virtual void recreateContext() {}

    // Called as any renderer goes, so whoever draws through it lets go of it.
    static void setDestroyObserver(void (*observer)(Renderer&));
};

// Draws nothing; counts what it was asked to draw.
class NullRenderer : public Renderer {
public:
    void beginFrame() override { quads_ = 0; }
    void drawQuads(Texture2D*, const Quad*, std::size_t count, Blend) override { quads_ += count; }
    void drawTriangles(const Vertex*, std::size_t) override {}
    std::size_t quadsLastFrame() const { return quads_; }

private:
    std::size_t quads_ = 0;
};

} // namespace stagekit
