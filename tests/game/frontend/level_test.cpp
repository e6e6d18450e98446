// Level select as a child meets it: the buttons unfolding, which levels are
// open and how many stars they show, the touch lock, and the ways back.
#include "FrontEndSteps.h"

#include "menus/Level_Screen.h"

namespace {

// Opacity of each level button in order, so index 0 is level 1. Call it only while level select is
// up, since the buttons are found by picture and used directly.
std::vector<int> opacities() {
    std::vector<int> out;
    for (int k = 1; k <= Level_Screen::kLevels; ++k) out.push_back(FrontEndFixture::levelButton(k)->getOpacity());
    return out;
}

// Counts the visible children of each button, so the result is the number of stars only as long as
// a button shows no other child.
std::vector<int> starsShown() {
    std::vector<int> out;
    for (int k = 1; k <= Level_Screen::kLevels; ++k) out.push_back(FrontEndFixture::shown(FrontEndFixture::levelButton(k)->getChildren()));
    return out;
}

struct StarsCase {
    const char* name;
    int op;
    // Written out in full rather than built with starsKey, so a change in the key format fails
    // these cases: "Level23" is operator 2, level 3.
    const char* key;
    int stored;
    std::vector<int> stars;    // shown on levels 1-10
    std::vector<int> opacity;  // of levels 1-10
};

class StoredStars : public FrontEndFixture, public ::testing::WithParamInterface<StarsCase> {};

// A closed button is dimmed and an open one stays fully opaque, so the tests read open or closed
// from the opacity.
constexpr int D = Level_Screen::kClosedOpacity, B = 255;

} // namespace

TEST_F(FrontEndFixture, AFreshLevelSelectOpensOnlyLevelOne) {
    forgetHostCalls();
    toLevelSelect(1);
    EXPECT_EQ(sendScreens("Tallydoo_Level_Screen"), 1);
    EXPECT_EQ(Which_Phase, 4);
    EXPECT_EQ(hint_display, 1);
    EXPECT_EQ(layer("Level_Screen")->getScaleX(), 0.8f);
    EXPECT_EQ(opacities(), (std::vector<int>{B, D, D, D, D, D, D, D, D, D}));
    EXPECT_EQ(starsShown(), std::vector<int>(10, 0));
    // The last button starts unfolding at 2.0 s; half a second later all are open.
    wait(0.6);
    for (int k = 1; k <= 10; ++k) EXPECT_FLOAT_EQ(levelButton(k)->getScaleX(), 1.0f) << k;
    EXPECT_NEAR(picture("Level_Back.png")->getPositionY(), 700, 0.01);

    forgetSounds();
    tap(levelButton(2));
    // Longer than the second an accepted tap waits before leaving, so a tap wrongly taken would
    // show as a changed screen.
    wait(1.5);
    EXPECT_FALSE(played("Button_Select.mp3"));
    EXPECT_EQ(screenName(), "Level_Screen");
    EXPECT_EQ(live("Level_Screen", "Tap_Action").asInt(), 0);
}

// A level opens on the stars of the level before it, not on its own. With "Level23" at 2, level 3
// shows two stars yet stays dim because level 2 has none, while level 4 opens. Level 1 needs no
// stars.
TEST_P(StoredStars, ShowOnTheirLevelAndOpenTheNext) {
    const StarsCase& c = GetParam();
    toLevelSelect(c.op, [&](stagekit::Store& s) { s.setInt(c.key, c.stored); });
    EXPECT_EQ(starsShown(), c.stars);
    EXPECT_EQ(opacities(), c.opacity);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, StoredStars,
    ::testing::Values(
        StarsCase{"TwoStarsOnLevel3", 2, "Level23", 2, {0, 0, 2, 0, 0, 0, 0, 0, 0, 0}, {B, D, D, B, D, D, D, D, D, D}},
        StarsCase{"FourStarsCountAsUnplayed", 2, "Level23", 4, std::vector<int>(10, 0), {B, D, D, D, D, D, D, D, D, D}},
        StarsCase{"AnotherOperatorsStarsDoNotCount", 3, "Level23", 2, std::vector<int>(10, 0), {B, D, D, D, D, D, D, D, D, D}},
        StarsCase{"LevelTenOpensNothingFurther", 1, "Level110", 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 3}, {B, D, D, D, D, D, D, D, D, D}},
        StarsCase{"MixedModeReadsItsOwnKey", 5, "Misc_Score1", 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {B, B, D, D, D, D, D, D, D, D}},
        StarsCase{"MixedModeIgnoresLevelKeys", 5, "Level51", 3, std::vector<int>(10, 0), {B, D, D, D, D, D, D, D, D, D}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrontEndFixture, TouchesWaitTwoSecondsWhileTheButtonsUnfold) {
    toMap();
    tap(operatorButton(1));
    const double entered = untilEntered("Level_Screen");
    // Entry counts from the start of the slide, so the tap lands 1.85 s into the two-second lock.
    // untilTouchable would wait the lock out and miss the case.
    wait(1.85 - (driver().gameTime() - entered));
    forgetSounds();
    tap(levelButton(1));
    // Ends 3.05 s after entry. Had the early tap been taken, the screen would have left at about
    // 2.85 s.
    wait(1.2);
    EXPECT_FALSE(played("Button_Select.mp3"));
    EXPECT_EQ(screenName(), "Level_Screen");
    tap(levelButton(1));
    EXPECT_TRUE(played("Button_Select.mp3"));
    EXPECT_EQ(level_no, 1);
}

TEST_F(FrontEndFixture, TheLastTapDecidesWhereLevelSelectGoes) {
    // A level, then back within the second: the map.
    toLevelSelect(1);
    tap(levelButton(1));
    wait(0.5);
    tap(picture("Level_Back.png"));
    // Now 1.1 s after the first tap but only 0.6 s after the second: the slide already runs, so a
    // later tap changes the destination without restarting the second.
    wait(0.6);
    auto* slide = transition<stagekit::TransitionSlideIn>();
    ASSERT_NE(slide, nullptr);
    EXPECT_LT(slide->getInScene()->getPositionX(), 0);  // the map comes in from the left
    untilTouchable("Map_Screen");

    // Back, then a level within the second: the level.
    tap(operatorButton(1));
    untilTouchable("Level_Screen");
    tap(picture("Level_Back.png"));
    wait(0.5);
    tap(levelButton(1));
    untilEntered("Story_View");
    EXPECT_EQ(level_no, 1);
}

namespace {

struct RouteCase {
    const char* name;
    int op, level;
    const char* screen;  // what the level opens
    bool fades;          // through a fade, else at once
};

class LevelRoute : public FrontEndFixture, public ::testing::WithParamInterface<RouteCase> {};

} // namespace

TEST_P(LevelRoute, OpensItsAdventureASecondAfterTheTap) {
    const RouteCase& c = GetParam();
    // The level before the one tapped was won with a star.
    toLevelSelect(c.op, [&](stagekit::Store& s) {
        // Without this star the tapped level would be closed and ignore the tap. For operator 5
        // starsKey has to give the mixed mode's key, as the "Level" keys open nothing there.
        if (c.level > 1) s.setInt(Level_Screen::starsKey(c.op, c.level - 1), 1);
    });
    tap(levelButton(c.level));
    EXPECT_EQ(level_no, c.level);
    wait(0.9);
    EXPECT_EQ(screenName(), "Level_Screen");
    wait(0.2);
    EXPECT_EQ(transition<stagekit::TransitionFade>() != nullptr, c.fades);
    untilEntered(c.screen);
    // In a fade the new layer enters before the fade is over, so only the direct route can be
    // checked for the running screen here.
    if (!c.fades) {
        EXPECT_EQ(screenName(), c.screen);
    }
}

// The story needs both operator 1 and level 1: changing either one alone, as the second and third
// cases do, goes straight to the play area.
INSTANTIATE_TEST_SUITE_P(Levels, LevelRoute,
                         ::testing::Values(RouteCase{"AdditionLevel1ThroughTheStory", 1, 1, "Story_View", true},
                                           RouteCase{"AdditionLevel2", 1, 2, "Playarea", false},
                                           RouteCase{"SubtractionLevel1", 2, 1, "Playarea", false},
                                           RouteCase{"MixedLevel1", 5, 1, "Misc_Playarea", false},
                                           RouteCase{"MixedLevel4", 5, 4, "Misc_Playarea", false}),
                         [](const auto& info) { return std::string(info.param.name); });
