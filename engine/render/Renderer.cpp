#include "engine/render/Renderer.h"

#include <utility>

namespace stagekit {
namespace {
std::function<void(Renderer&)>& destroyObserver() {
    static std::function<void(Renderer&)> observer;
    return observer;
}
} // namespace

Renderer::~Renderer() {
    if (destroyObserver()) destroyObserver()(*this);
}

void Renderer::setDestroyObserver(std::function<void(Renderer&)> observer) { destroyObserver() = std::move(observer); }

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
