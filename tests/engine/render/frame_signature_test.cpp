// A still screen is told from a changed one by the frame's signature.
#include "EngineFixture.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/FrameSignature.h"

#include <cstdint>
#include <functional>

using namespace stagekit;

namespace {

class FrameSignatureTest : public EngineTest {
protected:
    // Draws the scene straight into sig_ and reads the result. It makes no call to frames(), so a
    // difference between two results comes from the nodes.
    std::uint64_t signature() {
        director().drawScene(sig_);
        return sig_.value();
    }
    // One object serves every drawing in a test, so the equality checks also fail if anything from
    // an earlier drawing leaks into the next value.
    FrameSignature sig_;
};

TEST_F(FrameSignatureTest, AStillFrameKeepsItsSignatureAndEveryVisibleChangeAltersIt) {
    Layer* layer = runLayer();
    Sprite* ball = Sprite::create("ball.png");
    ball->setPosition(300, 200);
    layer->addChild(ball);
    LabelTTF* score = LabelTTF::create("3 + 4", "default", 30);
    score->setPosition(500, 400);
    layer->addChild(score);

    const std::uint64_t still = signature();
    frames(10);
    EXPECT_EQ(signature(), still) << "ten frames of nothing moving";

    // Each undo must put back exactly what the scene had when the baseline was taken, because
    // every row is compared with that same value.
    struct Change {
        const char* what;
        std::function<void()> make, undo;
    };
    const Change changes[] = {
        {"the ball moves a tenth of a point", [&] { ball->setPositionX(300.1f); }, [&] { ball->setPositionX(300); }},
        {"the ball fades a little", [&] { ball->setOpacity(250); }, [&] { ball->setOpacity(255); }},
        {"the ball is hidden", [&] { ball->setVisible(false); }, [&] { ball->setVisible(true); }},
        {"the ball turns", [&] { ball->setRotation(5); }, [&] { ball->setRotation(0); }},
        {"the sum reads otherwise", [&] { score->setString("3 + 5"); }, [&] { score->setString("3 + 4"); }},
        {"the sum is tinted", [&] { score->setColor({255, 0, 0}); }, [&] { score->setColor({255, 255, 255}); }},
    };
    for (const Change& c : changes) {
        c.make();
        EXPECT_NE(signature(), still) << c.what;
        // Undoing before the next row keeps the rows independent; otherwise a leftover difference
        // from this one could make the next pass.
        c.undo();
        EXPECT_EQ(signature(), still) << c.what << ", undone";
    }
}

} // namespace
