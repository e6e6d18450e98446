/*
 * Draws a rounded, three-layer glow just inside the edges of a given box, by tracing one closed
 * outline per band and stroking it segment by segment into a single draw node.
 */
#include "kit/FocusGlow.h"

#include "engine/nodes/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tallydoo {

namespace {

// From the faint outer haze to the bright rim.
struct Band {
    float inset, radius;
    stagekit::Color4F color;
};
constexpr Band kBands[] = {
    {2.0f, 6.0f, {1.0f, 0.78f, 0.25f, 0.22f}},
    {3.5f, 3.5f, {1.0f, 0.84f, 0.35f, 0.45f}},
    {4.5f, 1.6f, {1.0f, 0.97f, 0.80f, 0.95f}},
};
// Six steps of 15 degrees give seven points a corner, 28 in all.
constexpr int kCornerSteps = 6;

// The outline of a rounded box, corner by corner.
std::vector<stagekit::Vec2> roundedBox(float x0, float y0, float x1, float y1, float r) {
    std::vector<stagekit::Vec2> path;
    const stagekit::Vec2 centres[] = {{x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}, {x1 - r, y0 + r}};
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s <= kCornerSteps; ++s) {
            // Corner c starts at c quarter turns: c = 1, s = 3 gives 135 degrees. The centres must
            // keep this order, or the arcs would bulge inwards.
            const float a = (static_cast<float>(c) + static_cast<float>(s) / kCornerSteps) * std::numbers::pi_v<float> / 2;
            path.push_back({centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)});
        }
    return path;
}

} // namespace

stagekit::Node* focusGlow(stagekit::Size box) {
    stagekit::DrawNode* glow = stagekit::DrawNode::create();
    // A 30 by 60 box gets a radius of 10, a third of its short side, instead of 14.
    const float corner = std::min({14.0f, box.width / 3, box.height / 3});
    for (const Band& b : kBands) {
        const auto path = roundedBox(b.inset, b.inset, box.width - b.inset, box.height - b.inset, corner);
        for (std::size_t i = 0; i < path.size(); ++i)
            glow->drawSegment(path[i], path[(i + 1) % path.size()], b.radius, b.color);
    }
    return glow;
}

} // namespace tallydoo
