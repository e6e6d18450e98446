/*
 * Builds dots, thick segments and filled polygons out of flat-coloured triangles and submits them
 * whenever the node is drawn. The shape methods append vertices in local space through triangle(),
 * and these pile up until clear(). draw() transforms and fades a copy, so moving or fading the
 * node never alters the stored shapes.
 */
#include "engine/nodes/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace stagekit {
namespace {
Color4B bytes(Color4F c) {
    // Clamping comes first so out-of-range channels can't wrap in the cast; adding 0.5 rounds, so
    // 0.5 gives 127.5 + 0.5 = 128.
    auto to8 = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}
} // namespace

DrawNode* DrawNode::create() { return makeNode<DrawNode>(); }

void DrawNode::triangle(Vec2 a, Vec2 b, Vec2 c, Color4B color) {
    for (Vec2 p : {a, b, c}) triangles_.push_back({p.x, p.y, 0, 0, color});
}

void DrawNode::drawDot(Vec2 center, float radius, Color4F color) {
    constexpr int kSegments = 24;
    const Color4B c = bytes(color);
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
        const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kSegments;
        triangle(center, center + Vec2(std::cos(a0), std::sin(a0)) * radius,
                 center + Vec2(std::cos(a1), std::sin(a1)) * radius, c);
    }
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
    const Vec2 d = to - from;
    const float len = d.length();
    // A zero-length segment has no direction and would divide by zero below, so it becomes a dot.
    if (len <= 0) return drawDot(from, radius, color);
    // The normal is scaled to `radius`: from (0,0) to (10,0) with radius 2, n is (0,2), giving a
    // flat-ended bar 4 thick.
    const Vec2 n = Vec2(-d.y, d.x) * (radius / len);
    const Color4B c = bytes(color);
    triangle(from + n, from - n, to + n, c);
    triangle(to + n, from - n, to - n, c);
}

void DrawNode::drawPolygon(const Vec2* v, int count, Color4F fill, float borderWidth, Color4F border) {
    if (!v || count < 3) return;
    const Color4B c = bytes(fill);
    // A fan from v[0]: four vertices give (0,1,2) and (0,2,3). It matches the outline only if the
    // whole shape is visible from v[0], as in a convex polygon.
    for (int i = 1; i + 1 < count; ++i) triangle(v[0], v[i], v[i + 1], c);
    if (borderWidth > 0)
        for (int i = 0; i < count; ++i) drawSegment(v[i], v[(i + 1) % count], borderWidth, border);
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& world) {
    if (triangles_.empty()) return;
    scratch_ = triangles_;
    for (Vertex& vx : scratch_) {
        Vec2 p = world.apply({vx.x, vx.y});
        vx.x = p.x;
        vx.y = p.y;
        // Scales the vertex's own alpha by the node's, in integers: 200 at opacity 128 gives 25600
        // / 255 = 100.
        vx.color.a = static_cast<std::uint8_t>(vx.color.a * opacity_ / 255);
    }
    renderer.drawTriangles(scratch_.data(), scratch_.size());
}

} // namespace stagekit
