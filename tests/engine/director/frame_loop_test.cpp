// The order inside one frame, which the adventure and the physics games rely
// on: the finger's touch is seen first, then actions move things, per-frame
// updates react to where they are, timers fire, the frame is drawn, and only
// then are the frame's autoreleased objects let go.
#include "EngineFixture.h"

#include "engine/actions/Action.h"
#include "engine/render/Renderer.h"

#include <string>
#include <vector>

using namespace stagekit;

namespace {
std::vector<std::string> journal;

struct Noted : Ref {
    ~Noted() override { journal.push_back("pool"); }
};

struct NotingAction : Action {
    void step(float) override { journal.push_back("actions"); }
    bool isDone() const override { return false; }
};

struct FrameProbe : Layer {
    STAGEKIT_CREATE_FUNC(FrameProbe)
    bool init() override {
        Layer::init();
        setTouchEnabled(true);
        return true;
    }
    void ccTouchesBegan(const TouchSet&) override { journal.push_back("input"); }
    void update(float) override { journal.push_back("updates"); }
    void timer(float) {
        journal.push_back("timers");
        autoreleased(new Noted);
    }
    void draw(Renderer&, const AffineTransform&) override { journal.push_back("draw"); }
};

// A surface that counts as one being drawn on.
struct DrawingRenderer : NullRenderer {
    bool isDrawing() const override { return true; }
};
} // namespace

class FrameLoopTest : public EngineTest {
protected:
    void TearDown() override {
        director().setRenderer(nullptr);
        EngineTest::TearDown();
    }
    DrawingRenderer renderer;
};

TEST_F(FrameLoopTest, InputThenActionsThenUpdatesThenTimersThenDrawThenPool) {
    director().setRenderer(&renderer);
    auto* scene = Scene::create();
    auto* probe = FrameProbe::create();
    scene->addChild(probe);
    director().runWithScene(scene);
    frames(1);
    // Scheduled in the opposite order, so that only the frame decides.
    probe->schedule(&FrameProbe::timer, 0.0f);
    probe->scheduleUpdate();
    probe->runAction(autoreleased(new NotingAction));
    director().getTouchDispatcher().queueTouchInDesign(TouchPhase::Began, 1, {100, 100});
    journal.clear();
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"input", "actions", "updates", "timers", "draw", "pool"}));
    journal.clear();
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"actions", "updates", "timers", "draw", "pool"}));
}
