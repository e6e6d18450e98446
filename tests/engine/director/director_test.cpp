/*
 * Drives the Director frame by frame and checks when a scene change takes hold, what a scene left
 * behind may still do, and where input goes during a transition. A frame lasts a sixtieth of a
 * second, so a 0.5 second fade needs about 30 of them. A scene change is only requested by the
 * call and needs a frame before its result can be read. Ticker layers count timer calls as a sign
 * of life, and Listener layers record the input they get. The Director is one shared instance, so
 * loops over cases reset it before each round.
 */
#include "EngineFixture.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Transition.h"

#include <algorithm>

using namespace stagekit;

namespace {
struct Ticker : Layer {
    int ticks = 0;
    void tick(float) { ++ticks; }
    bool init() override {
        Layer::init();
        // An interval of zero asks for a call on each frame, so ticks counts the frames this layer
        // was live and not paused.
        schedule(&Ticker::tick, 0.0f);
        return true;
    }
    STAGEKIT_CREATE_FUNC(Ticker)
};

// Hands the layer back through the reference and the scene as the result. Neither is retained
// here, so a test that reads the layer after its scene has gone must retain it first.
Scene* sceneWith(Ticker*& t) {
    auto* s = Scene::create();
    t = Ticker::create();
    s->addChild(t);
    return s;
}
} // namespace

class DirectorTest : public EngineTest {};

TEST_F(DirectorTest, SceneChangeTakesEffectAtTheStartOfTheNextFrame) {
    Ticker* a;
    director().runWithScene(sceneWith(a));
    frames(1);
    Ticker* b;
    Scene* sb = sceneWith(b);
    director().replaceScene(sb);
    // The request alone changes nothing yet; the old scene is still the running one until the next
    // frame begins.
    EXPECT_NE(director().getRunningScene(), sb);
    frames(1);
    EXPECT_EQ(director().getRunningScene(), sb);
    // The swap comes before the timers within a frame, so the new layer already ticks once in the
    // frame that brings it in.
    EXPECT_EQ(b->ticks, 1);
}

TEST_F(DirectorTest, NothingOfAReplacedSceneFiresAfterwards) {
    Ticker* a;
    director().runWithScene(sceneWith(a));
    // Keeps the layer alive after its scene is dropped, so its counters can still be read; the
    // release at the end balances this.
    a->retain();
    int late = 0;
    // Due after about 30 frames. Three have run once the swap is done, and the 60 that follow
    // would pass the due time if the action were still alive.
    a->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++late; })}));
    frames(2);
    Ticker* b;
    director().replaceScene(sceneWith(b));
    frames(1);
    const int ticks = a->ticks;
    frames(60);
    EXPECT_EQ(a->ticks, ticks);
    EXPECT_EQ(late, 0);
    // The timers are gone, not merely paused, so nothing could wake them again.
    EXPECT_EQ(a->numberOfTimers(), 0u);
    a->release();
}

TEST_F(DirectorTest, APushedScenePausesTheOneBelowAndPoppingResumesIt) {
    Ticker* a;
    Scene* sa = sceneWith(a);
    // A node below the layer, with an action instead of a timer, shows that the pause reaches down
    // the tree and covers both.
    auto* deep = Node::create();
    a->addChild(deep);
    int moves = 0;
    // One round takes 0.05 seconds, or three frames, so the 30 frames under the pushed scene would
    // add about ten moves if the pause failed.
    deep->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.05f), CallFunc::create([&] { ++moves; })})));
    director().runWithScene(sa);
    frames(10);
    Ticker* b;
    director().pushScene(sceneWith(b));
    frames(1);
    const int ticks = a->ticks, before = moves;
    frames(30);
    EXPECT_EQ(a->ticks, ticks);
    EXPECT_EQ(moves, before);
    EXPECT_TRUE(deep->isPaused());
    director().popScene();
    frames(30);
    EXPECT_EQ(director().getRunningScene(), sa);
    EXPECT_GT(a->ticks, ticks);
    EXPECT_GT(moves, before);
    EXPECT_EQ(director().sceneStack().size(), 1u);
}

TEST_F(DirectorTest, ViewScaleHookRunsOnRunPushReplaceButNotPop) {
    std::vector<Scene*> seen;
    director().setViewScaleHook([&](Scene* s) { seen.push_back(s); });
    Ticker* t;
    RefPtr<Scene> ka(sceneWith(t)), kb(sceneWith(t)), kc(sceneWith(t));  // made up front: keep them
    Scene* a = ka.get();
    Scene* b = kb.get();
    Scene* c = kc.get();
    director().runWithScene(a);
    frames(1);
    director().pushScene(b);
    frames(1);
    director().popScene();
    frames(1);
    // The hook sees the new scene itself, when the transition starts and again
    // when it hands over.
    director().replaceScene(TransitionSlideInL::create(0.5f, c));
    frames(40);
    // The hook holds a reference to the local vector, so it must be cleared before the test
    // returns and the vector is destroyed.
    director().setViewScaleHook(nullptr);
    // The second a that a call on pop would add is missing, and c stands twice for the start and
    // the end of its transition.
    EXPECT_EQ(seen, (std::vector<Scene*>{a, b, c, c}));
    EXPECT_EQ(director().getRunningScene(), c);
}

TEST_F(DirectorTest, SlideTransitionsMoveTheNewSceneInFromEachSide) {
    // Pairs each factory with the place its scene starts from, one full screen away: 1024 across
    // or 768 up or down.
    const std::pair<TransitionSlideIn* (*)(float, Scene*), Vec2> cases[] = {
        {TransitionSlideInL::create, {-1024, 0}},
        {TransitionSlideInR::create, {1024, 0}},
        {TransitionSlideInT::create, {0, 768}},
        {TransitionSlideInB::create, {0, -768}},
    };
    for (auto [make, start] : cases) {
        director().reset();
        Ticker* t;
        director().runWithScene(sceneWith(t));
        frames(1);
        Scene* next = sceneWith(t);
        director().replaceScene(make(1.0f, next));
        frames(1);
        // After one frame of a one second slide, 1/60 of the way is done: from -1024 the scene
        // should be near -1024 * 59/60, about -1007.
        EXPECT_NEAR(next->getPositionX(), start.x * (1 - 1 / 60.f), 1) << start.x;
        EXPECT_NEAR(next->getPositionY(), start.y * (1 - 1 / 60.f), 1) << start.y;
        EXPECT_TRUE(director().isInTransition());
        // Makes 62 frames in all, a little over the one second the slide takes, so rounding in the
        // summed time cannot leave it unfinished.
        frames(61);
        EXPECT_FALSE(director().isInTransition());
        EXPECT_EQ(director().getRunningScene(), next);
        EXPECT_EQ(next->getPosition(), Vec2(0, 0));
        EXPECT_GT(t->ticks, 0);
    }
}

// Another screen asked for while a fade is still running (a timer, a host
// callback, a screen opened by name): the scene the fade was bringing in has
// been entered, and must leave with it. Replayed from the monkey's seed 104.
TEST_F(DirectorTest, ASceneBroughtInByAReplacedTransitionLeavesWithIt) {
    struct Then {
        const char* what;
        Scene* (*make)(Scene*);
    };
    const Then cases[] = {
        {"a plain scene", [](Scene* s) { return s; }},
        {"another fade", [](Scene* s) -> Scene* { return TransitionFade::create(0.5f, s); }},
    };
    for (const Then& c : cases) {
        SCOPED_TRACE(c.what);
        director().reset();
        Ticker* first;
        director().runWithScene(sceneWith(first));
        frames(1);
        Ticker* fading;
        Scene* fadingIn = sceneWith(fading);
        // Puts the layer in the dispatcher's list when it enters, which gives the test a trace
        // that must vanish when it leaves.
        fading->setTouchEnabled(true);
        fading->retain();
        director().replaceScene(TransitionFade::create(0.5f, fadingIn));
        // Five frames are about 0.08 of the fade's 0.5 seconds, so the next replacement surely
        // falls in the middle of it.
        frames(5);
        ASSERT_TRUE(director().isInTransition());
        Ticker* last;
        director().replaceScene(c.make(sceneWith(last)));
        frames(60);
        EXPECT_FALSE(director().isInTransition());
        // Compares the layer and not the scene, so one check fits both cases. After the second
        // fade the running scene must be the one inside it, not the transition.
        EXPECT_EQ(director().getRunningScene()->getChildren().front(), last);
        const auto& touchLayers = director().getTouchDispatcher().touchLayers();
        EXPECT_EQ(std::count(touchLayers.begin(), touchLayers.end(), fading), 0);
        EXPECT_FALSE(fading->isRunning());
        const int ticks = fading->ticks;
        frames(10);
        EXPECT_EQ(fading->ticks, ticks);
        fading->release();
    }
}

namespace {
// Notes each back key, key and touch it is given, with the frame it came on.
struct Listener : Layer {
    std::vector<std::string> heard;
    bool init() override {
        Layer::init();
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    // Reads the frame count while the frame is still running, which matters for the number
    // expected in the back key test.
    void note(const char* what) { heard.push_back(what + std::string(" @") + std::to_string(Director::instance().frameCount())); }
    void keyBackClicked() override { note("back"); }
    void keyPressed(Key) override { note("key"); }
    void ccTouchesBegan(const TouchSet&) override { note("touch"); }
    STAGEKIT_CREATE_FUNC(Listener)
};
} // namespace

// Back pressed twice during a fade, with a tap and a digit between: the leaving
// scene hears nothing, the incoming one one back key on the frame it takes over.
TEST_F(DirectorTest, ABackKeyDuringATransitionReachesTheIncomingSceneWhenItHandsOver) {
    struct Case {
        const char* what;
        Scene* (*make)(Scene*);
    };
    const Case cases[] = {
        {"fade", [](Scene* s) -> Scene* { return TransitionFade::create(0.5f, s); }},
        {"slide", [](Scene* s) -> Scene* { return TransitionSlideIn::create(0.5f, s, SlideFrom::Right); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        director().reset();
        auto* leaving = Scene::create();
        auto* a = Listener::create();
        leaving->addChild(a);
        director().runWithScene(leaving);
        frames(1);
        // The leaving scene is dropped at the handover, but its list is read after that.
        a->retain();
        auto* incoming = Scene::create();
        auto* b = Listener::create();
        incoming->addChild(b);
        director().replaceScene(c.make(incoming));
        frames(3);
        TouchDispatcher& input = director().getTouchDispatcher();
        input.queueBackKey();
        frames(5);
        input.queueTouchInDesign(TouchPhase::Began, 1, {10, 10});
        input.queueKey(Key::Digit3);
        input.queueBackKey();
        frames(1);
        input.queueTouchInDesign(TouchPhase::Ended, 1, {10, 10});
        // Zero stands for not handed over yet. The loop stops at the handover or after 60 frames,
        // twice the length of the transition, so a failure cannot hang the test.
        std::uint64_t handedOver = 0;
        for (int i = 0; i < 60 && !handedOver; ++i) {
            frames(1);
            if (director().getRunningScene() == incoming) handedOver = director().frameCount();
        }
        ASSERT_NE(handedOver, 0u);
        EXPECT_TRUE(a->heard.empty());
        // The count read after a frame is one more than the count a listener saw inside it: if
        // handedOver is 31, the note says 30. The two back keys arrive as one, and the tap and the
        // digit are dropped.
        EXPECT_EQ(b->heard, std::vector<std::string>{"back @" + std::to_string(handedOver - 1)});
        frames(5);
        EXPECT_EQ(b->heard.size(), 1u) << "held once, delivered once";
        a->release();
    }
}

TEST_F(DirectorTest, PopToRootLeavesOnlyTheFirstScene) {
    Ticker* t;
    Scene* root = sceneWith(t);
    director().runWithScene(root);
    frames(1);
    // Reuses t, since the layers are not looked at here; the scenes just make the stack three
    // deep.
    director().pushScene(sceneWith(t));
    frames(1);
    director().pushScene(sceneWith(t));
    frames(1);
    // Drops two scenes with one call, and like the other changes it is given a frame to take
    // effect.
    director().popToRootScene();
    frames(1);
    EXPECT_EQ(director().sceneStack().size(), 1u);
    EXPECT_EQ(director().getRunningScene(), root);
}

TEST_F(DirectorTest, BackgroundStopsTheLoop) {
    Ticker* t;
    director().runWithScene(sceneWith(t));
    frames(1);
    const int ticks = t->ticks;
    director().stopAnimation();
    // These calls to mainLoop must do nothing while the animation is stopped.
    frames(10);
    EXPECT_EQ(t->ticks, ticks);
    director().startAnimation();
    frames(1);
    // Exactly one more tick: the ten frames that were skipped are not made up after the restart.
    EXPECT_EQ(t->ticks, ticks + 1);
}
