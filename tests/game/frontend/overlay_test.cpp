// Overlays tapped open in quick succession, as a new user does: whatever a
// screen had open when it left stays behind with it, a chooser closed by the
// back key brings its screen back to life, and one touch opens one thing.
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

TEST_F(FrontEndFixture, AShopOpenedJustBeforeTheMapLeavesStaysBehind) {
    toMap();
    tap(operatorButton(1));
    wait(0.5);
    tap(operatorButton(3));  // too few coins: the shop
    frames(1);
    ASSERT_EQ(isShopMini, 1);
    // ... and at once its mini-games, which would pay.
    tap(picture("shop_minigame_Button.png"));
    ASSERT_TRUE(isComeFromToolsShopScreen);

    untilEntered("Level_Screen");
    expectNoOverlay();
    untilTouchable("Level_Screen");
    back();
    frames(1);
    ASSERT_EQ(screenName(), "Map_Screen");
    untilTouchable("Map_Screen");
    // The map's own mini-games button pays nothing.
    tap(picture("minigames.png"));
    frames(1);
    EXPECT_FALSE(isComeFromToolsShopScreen);
    back();
    back();
    frames(1);
    EXPECT_EQ(screenName(), "Choose_Character");
}

// Character select's back button, then within the second a locked character
// and the shop's "PlayMiniGame": the main menu's own chooser then starts
// games that pay nothing.
TEST_F(FrontEndFixture, TheShopsPayingModeNeverReachesTheMainMenu) {
    toCharacterSelect(coins(100));
    tap(picture("choose_char_back.png"));
    wait(0.3);
    tap(character(2));  // 100 coins: the shop
    frames(1);
    ASSERT_EQ(isShopMini, 1);
    tap(picture("shop_minigame_Button.png"));
    ASSERT_TRUE(isComeFromToolsShopScreen);

    untilTouchable("HelloWorld");
    wait(3.1);
    expectNoOverlay();
    tap(picture("minigames.png"));
    frames(1);
    tap(tile(1));
    frames(1);
    ASSERT_EQ(screenName(), "Boo_Slide");
    EXPECT_EQ(dump()["Boo_Slide"]["mode"].asString(), "highscore");
    EXPECT_EQ(store().getInt("Coin_store"), 100);
}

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

// The chooser opened on character select in the second before its back
// button fires: the main menu's first back press reaches the host.
TEST_F(FrontEndFixture, AChooserLeftOnCharacterSelectSwallowsNoBackKeyOfTheMenu) {
    toCharacterSelect();
    tap(picture("choose_char_back.png"));
    wait(0.3);
    tap(picture("minigames.png"));
    frames(1);
    ASSERT_EQ(var_chk_minigame, 1);
    untilTouchable("HelloWorld");
    EXPECT_EQ(var_chk_minigame, 0);
    forgetHostCalls();
    back();
    frames(1);
    EXPECT_EQ(hostCallsOf("getInstance"), 1);
}

TEST_F(FrontEndFixture, AChooserOpenedJustBeforeCharacterSelectLeavesStaysBehind) {
    toCharacterSelect();
    tap(character(1));
    wait(0.5);
    tap(picture("minigames.png"));
    frames(1);
    ASSERT_EQ(var_chk_minigame, 1);
    untilEntered("Map_Screen");
    expectNoOverlay();
    untilTouchable("Map_Screen");
    back();
    frames(1);
    EXPECT_EQ(screenName(), "Choose_Character");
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
