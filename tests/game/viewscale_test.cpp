// The host squeezes the view to make room for its ad banner; every screen
// that comes next keeps the squeeze, with its top edge in place.
#include "GameFixture.h"

#include "engine/director/Transition.h"

#include <cmath>

namespace {

// Both helpers map a point of the scene, 768 units high, to world space, so scale and anchor are
// both taken into account. At 0.91 with the top held, the top edge stays at 768 and the bottom
// edge rises to 69.12.
float topEdge(const stagekit::Node* scene) { return scene->convertToWorldSpace({0, 768}).y; }
float bottomEdge(const stagekit::Node* scene) { return scene->convertToWorldSpace({0, 0}).y; }

// Every test starts on the splash screen of a launched app with a full view. Sizes are sent as the
// host sends them, through host("ScaleMyView", text).
class ViewScale : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch();
        frames(2);
    }
    // The main menu past its entry, on a day without a rewards popup.
    void openMenu() {
        // SetUp has already made the first launch, so this one deals no new reward window; a first
        // launch on this date would make it a reward day.
        restart("2015-03-20 12:00:00");
        wait(3.5);
        tap(firstWithPicture("play_portrait.png"));
        wait(4.0);
    }
    // A second after Play, character select slides in for a second.
    void tapPlay() { tap(firstWithPicture("Play.png")); }
    // A plain screen, as the next scene of any replace or push.
    static stagekit::Scene* screen() {
        stagekit::Scene* s = stagekit::Scene::create();
        s->addChild(stagekit::Layer::create());
        return s;
    }
};

} // namespace

TEST_F(ViewScale, NinetyOneShrinksTheViewFromTheBottomOverHalfASecond) {
    stagekit::Scene* scene = runningScene();
    ASSERT_TRUE(host("ScaleMyView", "91"));
    // ScalePixels holds the size sent less one, while the stored ratio is the size over 100: 91
    // gives 90 and 0.91.
    EXPECT_EQ(ScalePixels, 90.0f);
    // An anchor at y 1 makes the scene shrink towards its top edge.
    EXPECT_EQ(scene->getAnchorPoint().y, 1.0f);
    EXPECT_FLOAT_EQ(store().getFloat("Scale_Ratio"), 0.91f);
    // The ratio is saved at once, before the animation has run.
    EXPECT_FALSE(store().dirty());
    EXPECT_TRUE(logged("Scale : 0.910000"));
    EXPECT_TRUE(logged("91 View Scale"));

    // Halfway through, the scale lies strictly between the two sizes, so the change is not a jump.
    wait(0.25);
    EXPECT_GT(scene->getScaleY(), 0.91f);
    EXPECT_LT(scene->getScaleY(), 1.0f);
    wait(0.3);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.91f);
    EXPECT_FLOAT_EQ(scene->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(topEdge(scene), 768.0f);
    EXPECT_NEAR(bottomEdge(scene), 768.0f * 0.09f, 0.01f);
    EXPECT_EQ(scene->numberOfRunningActions(), 0u);
}

TEST_F(ViewScale, HundredOnAFullViewAnimatesAndStoresNothing) {
    const auto writes = store().writeCount();
    ASSERT_TRUE(host("ScaleMyView", "100"));
    // The global follows the message even when the ratio stays 1.0 and there is nothing to animate
    // or store.
    EXPECT_EQ(ScalePixels, 99.0f);
    EXPECT_EQ(runningScene()->numberOfRunningActions(), 0u);
    EXPECT_EQ(store().writeCount(), writes);
    EXPECT_TRUE(logged("Scale : 1.000000"));
    EXPECT_TRUE(logged("100 View Scale"));
}

TEST_F(ViewScale, TheSameValueTwiceChangesNothingTheSecondTime) {
    ASSERT_TRUE(host("ScaleMyView", "91"));
    wait(0.6);
    const auto writes = store().writeCount();
    // Moves the anchor away from the top, so that the check at the end can tell whether the second
    // message sets it again.
    runningScene()->setAnchorPoint({0.5f, 0.5f});

    ASSERT_TRUE(host("ScaleMyView", "91"));
    EXPECT_EQ(runningScene()->numberOfRunningActions(), 0u);
    EXPECT_EQ(store().writeCount(), writes);
    EXPECT_FLOAT_EQ(runningScene()->getScaleY(), 0.91f);
    EXPECT_EQ(runningScene()->getAnchorPoint().y, 1.0f);  // only the anchor is set again
}

TEST_F(ViewScale, HundredAfterABannerGrowsTheViewBack) {
    ASSERT_TRUE(host("ScaleMyView", "91"));
    wait(0.6);
    ASSERT_TRUE(host("ScaleMyView", "100"));
    wait(0.6);
    EXPECT_FLOAT_EQ(runningScene()->getScaleY(), 1.0f);
    EXPECT_EQ(store().getFloat("Scale_Ratio"), 1.0f);
}

TEST_F(ViewScale, WithTheBannerAtTheTopTheBottomEdgeStays) {
    // This flag picks the edge that stays put. With it false the anchor goes to y 0, and the view
    // shrinks downwards from the top.
    store().setBool("Ad_Gravity_Bottom", false);
    store().flush();
    ASSERT_TRUE(host("ScaleMyView", "81"));
    EXPECT_TRUE(logged("Scale :e 80.000000"));
    wait(0.6);
    stagekit::Scene* scene = runningScene();
    EXPECT_EQ(scene->getAnchorPoint().y, 0.0f);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.81f);
    EXPECT_NEAR(bottomEdge(scene), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(store().getFloat("Scale_Ratio"), 0.81f);
}

TEST_F(ViewScale, TextThatIsNotASizeFromOneToHundredChangesNothing) {
    const auto entries = store().entries();
    // "91abc", "9 1" and "1e2" begin with a usable number, so a parser that stops at the first odd
    // character would take them as 91, 9 and 1. "2147483648" is one more than a 32-bit int can
    // hold.
    for (const char* text : {"", "abc", "0", "-5", "101", "91abc", "9 1", "2147483648", "1e2", "+"}) {
        SCOPED_TRACE(text);
        // The call itself succeeds; the refusal shows only in the log and in the unchanged state.
        ASSERT_TRUE(host("ScaleMyView", std::string(text)));
        EXPECT_TRUE(logged("is not a size from 1 to 100"));
        EXPECT_EQ(ScalePixels, 100.0f);
        EXPECT_EQ(runningScene()->getScaleY(), 1.0f);
        EXPECT_EQ(runningScene()->numberOfRunningActions(), 0u);
        EXPECT_EQ(store().entries(), entries);
    }
    // A call that carries no text at all is refused like the bad texts.
    ASSERT_TRUE(host("ScaleMyView", std::nullopt));
    EXPECT_EQ(ScalePixels, 100.0f);
    // The edges of the range are sizes.
    ASSERT_TRUE(host("ScaleMyView", "1"));
    EXPECT_EQ(ScalePixels, 0.0f);
    EXPECT_FLOAT_EQ(store().getFloat("Scale_Ratio"), 0.01f);
}

TEST_F(ViewScale, ThePlayButtonOpensTheMainMenuSqueezed) {
    ASSERT_TRUE(host("ScaleMyView", "91"));
    wait(3.5);
    tap(firstWithPicture("play_portrait.png"));
    wait(2.0);
    ASSERT_EQ(screenName(), "HelloWorld");
    EXPECT_FLOAT_EQ(runningScene()->getScaleY(), 0.91f);
    EXPECT_FLOAT_EQ(topEdge(runningScene()), 768.0f);
}

TEST_F(ViewScale, ReplacedAndPushedScenesInheritTheRatioAndPopKeepsItsOwn) {
    ASSERT_TRUE(host("ScaleMyView", "91"));
    wait(0.2);  // still animating when the screen changes
    // Keeps the splash alive after it is replaced, since it is looked at again below.
    stagekit::RefPtr<stagekit::Scene> splash(runningScene());

    stagekit::Scene* menu = screen();
    director().replaceScene(menu);
    frames(1);
    EXPECT_EQ(runningScene(), menu);
    // The new scene takes the full 0.91 from the store, not the value the splash had reached
    // partway through its animation.
    EXPECT_FLOAT_EQ(menu->getScaleY(), 0.91f);
    EXPECT_FLOAT_EQ(topEdge(menu), 768.0f);
    // The screen that left lets go of its squeeze.
    EXPECT_EQ(splash->getScaleY(), 1.0f);
    EXPECT_EQ(splash->numberOfRunningActions(), 0u);

    stagekit::Scene* game = screen();
    director().pushScene(game);
    frames(1);
    EXPECT_FLOAT_EQ(game->getScaleY(), 0.91f);
    EXPECT_FLOAT_EQ(menu->getScaleY(), 0.91f);  // a push leaves the screen below as it is

    // The size goes to the running scene only. The menu below keeps 0.91 and still has it after
    // the pop, although the stored ratio is then 1.0.
    ASSERT_TRUE(host("ScaleMyView", "100"));
    wait(0.6);
    EXPECT_FLOAT_EQ(game->getScaleY(), 1.0f);
    director().popScene();
    frames(1);
    EXPECT_EQ(runningScene(), menu);
    EXPECT_FLOAT_EQ(menu->getScaleY(), 0.91f);
}

TEST_F(ViewScale, TimedTransitionsHandTheRatioToTheNextScreenOnEveryFrame) {
    ASSERT_TRUE(host("ScaleMyView", "91"));
    wait(0.6);
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade ? "fade" : "slide-in");
        stagekit::Scene* next = screen();
        // The cast gives both arms of the conditional one type, Scene*.
        director().replaceScene(fade ? static_cast<stagekit::Scene*>(stagekit::TransitionFade::create(1.0f, next))
                                     : stagekit::TransitionSlideInR::create(1.0f, next));
        // 75 frames outlast the one-second transition, so the ratio is checked during it, at the
        // handover and afterwards.
        for (int frame = 0; frame < 75; ++frame) {
            frames(1);
            ASSERT_FLOAT_EQ(next->getScaleY(), 0.91f) << "frame " << frame;
        }
        ASSERT_EQ(runningScene(), next);
        EXPECT_FLOAT_EQ(topEdge(next), 768.0f);
        // Nothing may stay scheduled on the new scene once the ratio has been handed over.
        EXPECT_EQ(next->numberOfTimers(), 0u);
    }
}

// The host may send a size while character select slides in; the screen that
// arrives takes the size the store holds.
TEST_F(ViewScale, ASizeSentDuringTheSlideReachesCharacterSelect) {
    openMenu();
    tapPlay();
    // The slide starts one second after the tap and lasts one more, so 1.3 seconds falls inside
    // it. The 1.5 seconds after the message carry the test past its end.
    wait(1.3);
    ASSERT_TRUE(director().isInTransition());
    ASSERT_TRUE(host("ScaleMyView", "91"));
    wait(1.5);
    ASSERT_EQ(screenName(), "Choose_Character");
    EXPECT_FLOAT_EQ(store().getFloat("Scale_Ratio"), 0.91f);
    EXPECT_FLOAT_EQ(runningScene()->getScaleY(), 0.91f);
    EXPECT_FLOAT_EQ(topEdge(runningScene()), 768.0f);
}

TEST_F(ViewScale, AFullViewSentDuringTheSlideReachesCharacterSelect) {
    openMenu();
    // The squeeze is in place before the slide starts, so the arriving screen must end at the
    // later 1.0 and not at the 0.91 in force when Play was tapped.
    ASSERT_TRUE(host("ScaleMyView", "91"));
    wait(0.6);
    tapPlay();
    wait(1.3);
    ASSERT_TRUE(director().isInTransition());
    ASSERT_TRUE(host("ScaleMyView", "100"));
    wait(1.5);
    ASSERT_EQ(screenName(), "Choose_Character");
    EXPECT_FLOAT_EQ(store().getFloat("Scale_Ratio"), 1.0f);
    EXPECT_FLOAT_EQ(runningScene()->getScaleY(), 1.0f);
}
