#pragma once
// The physics world's debug view drawn with the engine's flat shapes: outlines
// and fills of the shapes, bounding boxes, centres of mass, joints. The game
// calls `drawWorld` from its layer's own draw, so the view lies under every
// child of the layer.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/nodes/DrawNode.h"
#include "engine/render/Renderer.h"

#include <box2d/box2d.h>

namespace tallydoo {

class GLESDebugDraw : public b2Draw {
public:
    // `ratio`: pixels a metre.
    explicit GLESDebugDraw(float ratio);

    // Every kind of content the world can show.
    static constexpr uint32 kEverything =
        e_shapeBit | e_jointBit | e_aabbBit | e_pairBit | e_centerOfMassBit;

    // Lets `world` draw itself through this drawer, then hands the shapes to
    // the renderer in `transform` (the layer's world transform). Nothing is
    // built while the renderer draws nowhere.
    void drawWorld(b2World& world, stagekit::Renderer& renderer, const stagekit::AffineTransform& transform);
    // Triangles of the last view built.
    std::size_t triangleCount() const { return shapes_->triangleCount(); }

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

private:
    stagekit::Vec2 pixels(const b2Vec2& metres) const { return {metres.x * ratio_, metres.y * ratio_}; }
    void outline(const stagekit::Vec2* points, int count, const b2Color& color);
    // A circle as a polygon of pixel points.
    int circle(const b2Vec2& center, float radius, stagekit::Vec2* out) const;

    float ratio_;
    stagekit::RefPtr<stagekit::DrawNode> shapes_;
};

} // namespace tallydoo
