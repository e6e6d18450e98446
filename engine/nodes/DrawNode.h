/*
 * A node that keeps its shapes as local-space triangles and draws them again each time until
 * clear() empties the list.
 */
#pragma once
#include "engine/base/Color.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace stagekit {

// Flat shapes: dots, thick segments and filled polygons (debug drawing, simple fills).
class DrawNode : public Node {
public:
    static DrawNode* create();
    const char* typeName() const override { return "DrawNode"; }
    void drawDot(Vec2 center, float radius, Color4F color);
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    void drawPolygon(const Vec2* vertices, int count, Color4F fill, float borderWidth, Color4F border);
    void clear() { triangles_.clear(); }
    // Three vertices make one triangle, so a dot counts as 24 and a segment of non-zero length as
    // 2.
    std::size_t triangleCount() const { return triangles_.size() / 3; }
    void draw(Renderer& renderer, const AffineTransform& world) override;

private:
    void triangle(Vec2 a, Vec2 b, Vec2 c, Color4B color);
    std::vector<Vertex> triangles_;  // local space
    // Transformed, faded copy that draw() overwrites; being a member, its storage can be reused
    // between draws.
    std::vector<Vertex> scratch_;
};

} // namespace stagekit
