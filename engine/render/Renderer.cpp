/*
 * Gives all renderers a solid rectangle, drawn as one untextured quad through drawQuads, and one
 * shared observer told when a renderer goes.
 */
#include "engine/render/Renderer.h"

namespace stagekit {
namespace {
// A plain pointer: renderers that outlive every other static still find it.
void (*destroyObserver)(Renderer&) = nullptr;
} // namespace

Renderer::~Renderer() {
    // The derived renderer is already destroyed here, so an observer may compare the address but
    // must not draw through it.
    if (destroyObserver) destroyObserver(*this);
}

void Renderer::setDestroyObserver(void (*observer)(Renderer&)) { destroyObserver = observer; }

void Renderer::drawRect(const AffineTransform& world, const Rect& r, Color4B color) {
    auto corner = [&](float x, float y) {
        Vertex v;
        Vec2 p = world.apply({x, y});
        v.x = p.x;
        v.y = p.y;
        v.color = color;
        return v;
    };
    Quad q{corner(r.minX(), r.minY()), corner(r.maxX(), r.minY()), corner(r.minX(), r.maxY()),
           corner(r.maxX(), r.maxY())};
    drawQuads(nullptr, &q, 1, Blend::Normal);
}

} // namespace stagekit
