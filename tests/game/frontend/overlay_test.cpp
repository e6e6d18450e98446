// Overlays tapped open in quick succession, as a new user does: a chooser
// closed by the back key brings its screen back to life, one touch opens one
// thing, and a popup gone by itself leaves no flag for the next screen.
#include "FrontEndSteps.h"

#include "kit/OverlayStack.h"
#include "kit/Tags.h"
#include "menus/ZelRewards.h"

namespace {

void expectNoOverlay() {
    EXPECT_EQ(isShopMini, 0);
    EXPECT_EQ(var_minigameopen_from_storeview, 0);
    EXPECT_FALSE(isComeFromToolsShopScreen);
    EXPECT_EQ(var_chk_minigame, 0);
    EXPECT_EQ(isSpeedSetting, 0);
    EXPECT_FALSE(shop_mini1 || shop_mini2 || miniGame2 || mini_add1 || mini_add2 || awards);
}

stagekit::MenuItem* tile(int n) { return MenuFixture::item(tallydoo::tags::kChooserGameFirst + n - 1); }

} // namespace

// After a game, the chooser closed by the back key: the screen below plays on
// (map and character select alike), its buttons work and its board is fresh.
class ChooserClosedByBack : public FrontEndFixture {
protected:
    void playAGameAndCloseTheChooserByBack(const char* screen) {
        tap(picture("minigames.png"));
        frames(1);
        tap(tile(1));
        frames(1);
        ASSERT_EQ(screenName(), "Boo_Slide");
        back();  // leaves the game
        frames(2);
        ASSERT_EQ(screenName(), screen);
        ASSERT_TRUE(layer(screen)->isPaused());
        back();  // closes the chooser
        frames(1);
        EXPECT_TRUE(ofClass("MiniGame_LevelScreen").empty());
        EXPECT_FALSE(layer(screen)->isPaused());
        EXPECT_EQ(var_chk_minigame, 0);
        ZelRewards::EarnCoins(5);
        frames(1);
        EXPECT_EQ(live(screen, "Coin_Text").asString(), "45");
    }
};

TEST_F(ChooserClosedByBack, TheMapWakesAndItsOperatorsLeadOn) {
    toMap(coins(40));
    playAGameAndCloseTheChooserByBack("Map_Screen");
    tap(operatorButton(1));
    untilEntered("Level_Screen");
}

TEST_F(ChooserClosedByBack, CharacterSelectWakesAndItsBackButtonWorks) {
    toCharacterSelect(coins(40));
    playAGameAndCloseTheChooserByBack("Choose_Character");
    tap(picture("choose_char_back.png"));
    untilEntered("HelloWorld");
}

// Two fingers lifted from two tiles in the same frame start one game.
TEST_F(FrontEndFixture, TwoTilesLiftedInOneFrameStartOneGame) {
    openMenu();
    wait(3.1);
    tap(picture("minigames.png"));
    frames(1);
    const stagekit::Vec2 a = tile(5)->convertToWorldSpace({10, 10}), b = tile(6)->convertToWorldSpace({10, 10});
    driver().touch(stagekit::TouchPhase::Began, a, 1);
    driver().touch(stagekit::TouchPhase::Began, b, 2);
    frames(1);
    driver().touch(stagekit::TouchPhase::Ended, a, 1);
    driver().touch(stagekit::TouchPhase::Ended, b, 2);
    frames(2);
    EXPECT_EQ(director().sceneStack().size(), 2u);
    EXPECT_EQ(screenName(), "SumOn_Playarea");
    EXPECT_EQ(store().getInt("RemainingMiniGameToPlay_5"), 1);
    EXPECT_EQ(store().getInt("RemainingMiniGameToPlay_6"), 0);
}

// After a claim the reward popup closes itself and leaves its flag up for the
// menu's next back key; a visit to character select ends that.
TEST_F(FrontEndFixture, ARewardClaimedBeforeLeavingTheMenuLeavesNoFlagBehind) {
    launch(kSeedingDay);
    restart("2015-03-06 12:00:00");  // the second reward day
    passSplash();
    stagekit::Node* today = nullptr;
    for (stagekit::Node* n : stagekit::Driver::allNodes())
        if (n->getTag() == 1 && n->getParent()->getChildByTag(ZelRewards::kExitTag)) today = n;
    tap(today);
    wait(3.1);
    ASSERT_TRUE(ofClass("ZelRewards").empty());
    ASSERT_EQ(isSpeedSetting, 1);
    EXPECT_EQ(tallydoo::OverlayStack::ofRunningScreen()->size(), 1u);
    EXPECT_EQ(tallydoo::OverlayStack::topOfRunningScreen(), nullptr);  // gone by itself
    tap(picture("Play.png"));
    untilTouchable("Choose_Character");
    expectNoOverlay();
    back();
    frames(1);
    ASSERT_EQ(screenName(), "HelloWorld");
    forgetHostCalls();
    back();
    EXPECT_EQ(hostCallsOf("getInstance"), 1);
}

// Two fingers down in one frame, one on the mini-games button and one on a
// character: the chooser the first opens takes nothing of the second, which
// the child aimed before the chooser showed; and it reaches nothing under the
// chooser either. Every pairing of the screen's buttons alike.
TEST_F(FrontEndFixture, AChooserOpenedInAFrameTakesNoTouchThatBeganBeforeIt) {
    toCharacterSelect(coins(1000));
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const stagekit::Rect m = picture("minigames.png")->worldBoundingBox(), c = character(k)->worldBoundingBox();
        const stagekit::Vec2 a{m.midX(), m.midY()}, b{c.midX(), c.midY()};
        driver().touch(stagekit::TouchPhase::Began, a, 1);
        driver().touch(stagekit::TouchPhase::Began, b, 2);
        frames(1);
        driver().touch(stagekit::TouchPhase::Ended, a, 1);
        driver().touch(stagekit::TouchPhase::Ended, b, 2);
        frames(2);
        ASSERT_NE(layer("MiniGame_LevelScreen"), nullptr);
        EXPECT_EQ(director().sceneStack().size(), 1u) << "no game started";
        for (int n = 1; n <= 6; ++n) EXPECT_EQ(store().getInt("RemainingMiniGameToPlay_" + std::to_string(n)), 0);
        EXPECT_EQ(store().getInt("Coin_store"), 1000) << "no character bought under the chooser";
        EXPECT_EQ(live("Choose_Character", "Tap_Action").asInt(), 0) << "no character chosen under it";
        back();  // closes the chooser
        frames(1);
        ASSERT_EQ(layer("MiniGame_LevelScreen"), nullptr);
    }
}
