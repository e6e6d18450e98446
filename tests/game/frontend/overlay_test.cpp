// Overlays opened in a screen's last second before it leaves: the next
// screen starts with none, so its back key works and no mini-game believes
// it came from the shop.
#include "FrontEndSteps.h"

#include "menus/ShopScreen2.h"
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

// A flag that names an overlay no longer on this screen does not swallow the key.
TEST_F(FrontEndFixture, BackRemovesOnlyAnOverlayOfTheRunningScreen) {
    toMap();
    stagekit::RefPtr<ShopScreen2> elsewhere(ShopScreen2::create());
    stagekit::RefPtr<stagekit::Layer> holder(stagekit::Layer::create());
    holder->addChild(elsewhere.get());
    isShopMini = 1;
    shop_mini2 = elsewhere.get();
    back();
    frames(1);
    EXPECT_EQ(elsewhere->getParent(), holder.get());
    EXPECT_EQ(isShopMini, 0);
    EXPECT_EQ(screenName(), "Choose_Character");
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
