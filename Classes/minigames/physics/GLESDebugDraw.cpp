/*
 * Turns the physics world's debug callbacks into flat shapes measured in pixels. drawWorld empties
 * one shared shape node, lets the world call back into the Draw methods, which append to that
 * node, and then draws it once. Positions and radii arrive in metres and are multiplied by the
 * ratio before they are added, while line widths and dot sizes are pixels already.
 */
#include "minigames/physics/GLESDebugDraw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace stagekit;

namespace tallydoo {
namespace {

constexpr float kLine = 0.5f;          // half the width of a line, in pixels
constexpr int kCircleSegments = 16;
// One buffer size serves polygons and circles alike, so it must be the larger count: circle()
// writes kCircleSegments points without checking for room.
constexpr int kMostPoints = std::max(b2_maxPolygonVertices, kCircleSegments);
constexpr float kAxis = 0.4f;          // length of a drawn transform's axes, in metres

Color4F colour(const b2Color& c, float alpha = 1) { return {c.r, c.g, c.b, c.a * alpha}; }

} // namespace

GLESDebugDraw::GLESDebugDraw(float ratio) : ratio_(ratio), shapes_(DrawNode::create()) {
    SetFlags(kEverything);
}

void GLESDebugDraw::drawWorld(b2World& world, Renderer& renderer, const AffineTransform& transform) {
    if (!renderer.isDrawing()) return;
    shapes_->clear();
    // DebugDraw calls the Draw methods before it returns, so the node is complete when it is drawn
    // below.
    world.SetDebugDraw(this);
    world.DebugDraw();
    shapes_->draw(renderer, transform);
}

void GLESDebugDraw::outline(const Vec2* points, int count, const b2Color& color) {
    // The modulo closes the outline: with 4 points, the last segment runs from point 3 to (3 + 1)
    // % 4 = 0.
    for (int i = 0; i < count; ++i) shapes_->drawSegment(points[i], points[(i + 1) % count], kLine, colour(color));
}

int GLESDebugDraw::circle(const b2Vec2& center, float radius, Vec2* out) const {
    const Vec2 c = pixels(center);
    for (int i = 0; i < kCircleSegments; ++i) {
        // Steps of 22.5 degrees from the positive x axis; i = 4 gives the point straight above the
        // centre.
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kCircleSegments;
        out[i] = c + Vec2(std::cos(a), std::sin(a)) * (radius * ratio_);
    }
    return kCircleSegments;
}

void GLESDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    Vec2 p[kMostPoints];
    const int n = std::min<int>(vertexCount, kMostPoints);
    for (int i = 0; i < n; ++i) p[i] = pixels(vertices[i]);
    outline(p, n, color);
}

void GLESDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    Vec2 p[kMostPoints];
    const int n = std::min<int>(vertexCount, kMostPoints);
    for (int i = 0; i < n; ++i) p[i] = pixels(vertices[i]);
    shapes_->drawPolygon(p, n, colour(color, 0.5f), kLine, colour(color));
}

void GLESDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    Vec2 p[kMostPoints];
    outline(p, circle(center, radius, p), color);
}

void GLESDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) {
    Vec2 p[kMostPoints];
    shapes_->drawPolygon(p, circle(center, radius, p), colour(color, 0.5f), kLine, colour(color));
    // The radius along the axis shows how far the body has turned, which the disc alone would
    // hide.
    DrawSegment(center, center + radius * axis, color);
}

void GLESDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    shapes_->drawSegment(pixels(p1), pixels(p2), kLine, colour(color));
}

void GLESDebugDraw::DrawTransform(const b2Transform& xf) {
    DrawSegment(xf.p, xf.p + kAxis * xf.q.GetXAxis(), b2Color(1, 0, 0));
    DrawSegment(xf.p, xf.p + kAxis * xf.q.GetYAxis(), b2Color(0, 1, 0));
}

void GLESDebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
    // The size is a diameter in pixels, so it is halved but not multiplied by the ratio.
    shapes_->drawDot(pixels(p), size / 2, colour(color));
}

} // namespace tallydoo
