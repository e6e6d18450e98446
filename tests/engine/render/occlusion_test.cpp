#include "engine/render/Batcher.h"
#include "engine/render/Occlusion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace stagekit;

namespace {

constexpr unsigned kUnder = 1, kOver = 2;

// An upright quad of corners (x0, y0) - (x1, y1), or one turned by `degrees` about its centre.
Quad quad(float x0, float y0, float x1, float y1, std::uint8_t alpha = 255, float degrees = 0) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, c = std::cos(degrees * 3.14159265f / 180),
                s = std::sin(degrees * 3.14159265f / 180);
    auto at = [&](float x, float y, float u, float v) {
        const float dx = x - cx, dy = y - cy;
        return Vertex{cx + dx * c - dy * s, cy + dx * s + dy * c, u, v, Color4B{255, 255, 255, alpha}};
    };
    return {at(x0, y0, 0, 1), at(x1, y0, 1, 1), at(x0, y1, 0, 0), at(x1, y1, 1, 0)};
}

struct Case {
    std::string what;
    Quad under;
    Quad over;
    bool overOpaque;  // the picture laid over has no clear texel
    bool hidden;
};

// A 1024 x 768 screen, one pixel a point: a picture drawn first, then another over it.
std::size_t dropped(const Case& c, Batcher& b) {
    b.clear();
    b.setTarget(1024, 768, 1);
    b.addQuad(kUnder, Blend::Normal, false, c.under);
    const bool opaque = c.overOpaque && c.over.bl.color.a == 255;
    b.addQuad(kOver, Blend::Normal, opaque, c.over);
    Occlusion occlusion;
    return b.dropHidden(occlusion, {});
}

} // namespace

TEST(OcclusionTest, OnlyWhatAnOpaqueUprightPictureDrawnLaterCoversWholeIsLeftOut) {
    const Quad screen = quad(0, 0, 1024, 768);
    const std::vector<Case> cases = {
        {"under a full-screen background", quad(100, 100, 200, 180), screen, true, true},
        {"at the screen's corner under a full-screen background", quad(-20, 700, 40, 790), screen, true, true},
        {"under a board with room around it", quad(300, 300, 340, 340), quad(200, 200, 500, 500), true, true},
        {"reaching a pixel past the board", quad(300, 300, 500.5f, 340), quad(200, 200, 500, 500), true, false},
        {"under a picture with clear texels", quad(100, 100, 200, 180), screen, false, false},
        {"under a fading picture", quad(100, 100, 200, 180), quad(0, 0, 1024, 768, 254), true, false},
        {"under a turned board", quad(330, 330, 370, 370), quad(200, 200, 500, 500, 255, 10), true, false},
    };
    Batcher b;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dropped(c, b), c.hidden ? 1u : 0u);
        std::size_t quads = 0;
        for (std::size_t i = 0; i < b.size(); ++i) quads += b[i].vertices.size() / 4;
        EXPECT_EQ(quads, c.hidden ? 1u : 2u);
    }
}

TEST(OcclusionTest, OrderIsKeptAndShapesUnderTheSkyGoWhileThoseOverItStay) {
    Batcher b;
    b.setTarget(1024, 768, 1);
    // A debug view's triangles under the sky, the sky, one triangle and a picture over it.
    const Vertex tri[3] = {{100, 100, 0, 0, {255, 0, 0, 255}}, {200, 100, 0, 0, {255, 0, 0, 255}},
                           {150, 200, 0, 0, {255, 0, 0, 255}}};
    b.addTriangle(kUnder, tri);
    b.addTriangle(kUnder, tri);
    b.addQuad(kOver, Blend::Normal, true, quad(0, 0, 1024, 768));
    b.addTriangle(kUnder, tri);
    b.addQuad(kUnder + 2, Blend::Normal, false, quad(50, 50, 60, 60));
    Occlusion occlusion;
    EXPECT_EQ(b.dropHidden(occlusion, {}), 2u);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_TRUE(b[0].vertices.empty() && b[0].indices.empty()) << "both triangles under the sky";
    EXPECT_EQ(b[1].texture, kOver);
    EXPECT_EQ(b[2].indices.size(), 3u) << "the triangle over the sky";
    EXPECT_EQ(b[3].vertices.size(), 4u);
    // A quad batch keeps its six indices a quad, numbered anew.
    b.clear();
    b.addQuad(kUnder, Blend::Normal, false, quad(900, 10, 950, 60));
    b.addQuad(kUnder, Blend::Normal, false, quad(10, 10, 60, 60));
    b.addQuad(kOver, Blend::Normal, true, quad(0, 0, 500, 768));
    EXPECT_EQ(b.dropHidden(occlusion, {}), 1u);
    ASSERT_EQ(b[0].vertices.size(), 4u);
    EXPECT_EQ(b[0].vertices[0].x, 900);
    EXPECT_EQ(b[0].indices, (std::vector<std::uint16_t>{0, 1, 2, 2, 1, 3}));
}

// A card with clear corners (a help card, a popup) hides what lies under its
// opaque inside, and nothing under its corners or the texel its filter mixes in.
TEST(OcclusionTest, ACardHidesWhatLiesUnderItsOpaqueInsideOnly) {
    RgbaImage card{200, 100, std::vector<std::uint8_t>(200 * 100 * 4, 255)};
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if ((x < 30 || x >= 170) && (y < 10 || y >= 90)) card.pixels[static_cast<std::size_t>(y * 200 + x) * 4 + 3] = 0;
    const TexelBox inside = largestOpaqueBox(card);
    // The largest box within the corners, found in blocks of four texels: never past them.
    EXPECT_EQ(inside.x0, 0);
    EXPECT_EQ(inside.x1, 200);
    EXPECT_EQ(inside.y0, 12);
    EXPECT_EQ(inside.y1, 88);
    card.opaqueInside = inside;
    const UvBox samples = opaqueSamples(card);

    struct Under {
        std::string what;
        Quad quad;
        bool hidden;
    };
    // The card drawn at twice its size: (100, 100) - (500, 300), its opaque rows 126 - 274.
    const std::vector<Under> under = {
        {"a block under its middle", quad(200, 150, 260, 200), true},
        {"a block by its left edge, between the clear corners", quad(110, 150, 140, 200), true},
        {"a block under a clear corner", quad(100, 100, 118, 118), false},
        {"a block just past the opaque rows", quad(200, 281, 260, 290), false},
    };
    for (const Under& u : under) {
        SCOPED_TRACE(u.what);
        Batcher b;
        b.setTarget(1024, 768, 1);
        b.addQuad(kUnder, Blend::Normal, false, u.quad);
        b.addQuad(kOver, Blend::Normal, false, quad(100, 100, 500, 300));
        Occlusion occlusion;
        EXPECT_EQ(b.dropHidden(occlusion, [&](unsigned t) { return t == kOver ? samples : UvBox{}; }),
                  u.hidden ? 1u : 0u);
    }
}
