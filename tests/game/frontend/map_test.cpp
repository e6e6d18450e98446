// The operator map as a child meets it: buying operators with coins, the shop
// when coins are short, choosing an operator, the touch lock and the ways back.
#include "FrontEndSteps.h"

#include "menus/Map_Screen.h"
#include "menus/ZelRewards.h"

namespace {

// Operator 1 is free and has no case here.
struct PriceCase {
    int op, price;
};

class OperatorPrice : public FrontEndFixture, public ::testing::WithParamInterface<PriceCase> {};

} // namespace

// Three taps on the same button take three paths. For operator 2, 249 coins open the shop and
// change nothing; one more coin makes 250, and the next tap spends them all and sets the flag but
// stays on the map; only the third tap opens level select.
TEST_P(OperatorPrice, OneCoinShortOpensTheShopAndExactlyThePriceBuysWithoutOpening) {
    const auto [op, price] = GetParam();
    toMap(coins(price - 1));
    forgetSounds();
    tap(operatorButton(op));
    frames(1);
    EXPECT_TRUE(played("Button_Select.mp3"));
    EXPECT_EQ(isShopMini, 1);
    ASSERT_EQ(ofClass("ShopScreen2").size(), 1u);
    EXPECT_EQ(Coin_earned, price - 1);
    EXPECT_FALSE(store().getBool(operatorFlag(op)));
    EXPECT_TRUE(priceCloud(op)->isVisible());
    // Twice the second a chosen operator waits before leaving, so a move started by the refused
    // tap would show by now.
    wait(2.0);
    EXPECT_EQ(screenName(), "Map_Screen");
    EXPECT_EQ(Which_Operator, 1);

    // The last coin arrives, the shop goes, and the child taps again.
    ZelRewards::EarnCoins(1);
    // The shop is on top, so this key closes it and leaves the map in place for the next tap.
    back();
    EXPECT_TRUE(ofClass("ShopScreen2").empty());
    tap(operatorButton(op));
    frames(1);
    EXPECT_EQ(Coin_earned, 0);
    EXPECT_EQ(store().getInt(Keys::Coin_store), 0);
    EXPECT_TRUE(store().getBool(operatorFlag(op)));
    EXPECT_FALSE(priceCloud(op)->isVisible());
    EXPECT_EQ(live("Map_Screen", "Coin_Text").asString(), "0");
    EXPECT_TRUE(ofClass("ShopScreen2").empty());
    wait(2.0);
    EXPECT_EQ(screenName(), "Map_Screen");  // bought, not opened

    tap(operatorButton(op));
    untilTouchable("Level_Screen");
    EXPECT_EQ(Which_Operator, op);
}

INSTANTIATE_TEST_SUITE_P(Operators, OperatorPrice,
                         ::testing::Values(PriceCase{2, 250}, PriceCase{3, 500}, PriceCase{4, 750}, PriceCase{5, 1500}),
                         [](const auto& info) { return "Operator" + std::to_string(info.param.op); });

TEST_F(FrontEndFixture, MapOpensWithAnAdAndTheFreeOperatorOnly) {
    forgetHostCalls();
    toMap();
    EXPECT_EQ(hostCallsOf("showInterstitialAd"), 1);
    EXPECT_EQ(sendScreens("Tallydoo_Map_Screen"), 1);
    EXPECT_EQ(Which_Phase, 3);
    EXPECT_EQ(layer("Map_Screen")->getScaleX(), 0.8f);
    // Index 0 is operator 1, the one open without a purchase.
    EXPECT_EQ(live("Map_Screen", "Open"), stagekit::Value(stagekit::Value::Array{true, false, false, false, false}));
    for (int op = 2; op <= 5; ++op) EXPECT_TRUE(priceCloud(op)->isVisible()) << op;
}

TEST_F(FrontEndFixture, BoughtOperatorsStayOpenAfterARestart) {
    toMap(coins(800));
    tap(operatorButton(2));
    frames(1);
    tap(operatorButton(3));
    frames(1);
    // 800 less 250 for operator 2 and 500 for operator 3.
    EXPECT_EQ(Coin_earned, 50);

    restart(kWalkDay);
    passSplash();
    wait(3.1);
    tap(picture("Play.png"));
    untilTouchable("Choose_Character");
    tap(character(1));
    // Stops as soon as the map enters, not when it takes touches, so a cloud that showed briefly
    // and was hidden later would be caught.
    untilEntered("Map_Screen");
    frames(1);
    // Their clouds are gone on the first frame of the visit.
    EXPECT_FALSE(priceCloud(2)->isVisible());
    EXPECT_FALSE(priceCloud(3)->isVisible());
    EXPECT_TRUE(priceCloud(4)->isVisible());
    EXPECT_EQ(operatorButton(2)->getZOrder(), 2);
    untilTouchable("Map_Screen");
    tap(operatorButton(3));
    untilTouchable("Level_Screen");
    EXPECT_EQ(Which_Operator, 3);
}

TEST_F(FrontEndFixture, TwoOperatorsWithinASecondOpenLevelSelectOnceWithTheLast) {
    // This is the flag of operator 2: operatorFlag adds one to the number, as isPurchase1 and
    // isPurchase2 belong to the paid characters. Both operators are open, so both taps below are
    // choices and neither is a purchase.
    toMap([](stagekit::Store& s) { s.setBool("isPurchase3", true); });
    forgetHostCalls();
    tap(operatorButton(1));
    wait(0.5);
    tap(operatorButton(2));
    untilTouchable("Level_Screen");
    // Leaves time for a second move, had each tap started its own, to report level select again
    // and break the count of one.
    wait(3.0);
    EXPECT_EQ(sendScreens("Tallydoo_Level_Screen"), 1);
    EXPECT_EQ(Which_Operator, 2);
    EXPECT_NE(picture("Operator_2.png"), nullptr);
}

TEST_F(FrontEndFixture, TheBackButtonLeavesAtOnceWhileAnOperatorLeavesASecondLater) {
    toMap();
    tap(picture("choose_char_back.png"));
    EXPECT_FALSE(inTransition());
    EXPECT_EQ(screenName(), "Choose_Character");

    wait(1.1);
    tap(character(1));
    untilTouchable("Map_Screen");
    tap(operatorButton(1));
    wait(0.9);
    EXPECT_EQ(screenName(), "Map_Screen");
    wait(0.2);
    auto* slide = transition<stagekit::TransitionSlideIn>();
    ASSERT_NE(slide, nullptr);
    EXPECT_GT(slide->getInScene()->getPositionX(), 0);  // level select comes in from the right

    untilTouchable("Level_Screen");
    // The key skips both the one-second wait and the slide that level select's own back button
    // goes through.
    back();
    frames(1);
    EXPECT_FALSE(inTransition());
    EXPECT_EQ(screenName(), "Map_Screen");
    back();
    frames(1);
    EXPECT_EQ(screenName(), "Choose_Character");
}

// Overlays close one for each press, topmost first, and the map itself leaves only when none is
// left. Each step checks both what went and what stayed.
TEST_F(FrontEndFixture, BackClosesOnlyTheOverlayOnTop) {
    toMap();
    // The chooser from the map's own button.
    tap(picture("minigames.png"));
    frames(1);
    EXPECT_EQ(var_chk_minigame, 1);
    EXPECT_EQ(isMiniLevelClose, 1);
    ASSERT_EQ(ofClass("MiniGame_LevelScreen").size(), 1u);
    // Cleared after the chooser opened, so the one showMore counted below comes from closing it.
    forgetHostCalls();
    back();
    EXPECT_TRUE(ofClass("MiniGame_LevelScreen").empty());
    EXPECT_EQ(var_chk_minigame, 0);
    EXPECT_EQ(hostCallsOf("showMore"), 1);
    EXPECT_EQ(screenName(), "Map_Screen");

    // The shop over a closed operator; with its own chooser on top, this
    // screen leaves the key to the shop.
    tap(operatorButton(4));
    frames(1);
    ASSERT_EQ(ofClass("ShopScreen2").size(), 1u);
    // Opens the same chooser class as the map's button, but over the shop. The flag checked below
    // tells the two ways in apart.
    tap(picture("shop_minigame_Button.png"));
    frames(1);
    ASSERT_EQ(var_minigameopen_from_storeview, 1);
    back();
    EXPECT_TRUE(ofClass("MiniGame_LevelScreen").empty());
    // The shop must outlive this press. If the map also handled the key, the shop or the map would
    // go along with the chooser.
    EXPECT_EQ(ofClass("ShopScreen2").size(), 1u);
    EXPECT_EQ(screenName(), "Map_Screen");
    back();
    EXPECT_TRUE(ofClass("ShopScreen2").empty());
    EXPECT_EQ(isShopMini, 0);
    EXPECT_EQ(screenName(), "Map_Screen");
    back();
    frames(1);
    EXPECT_EQ(screenName(), "Choose_Character");
}
