// Character select as a child meets it: the free character, buying the two
// paid ones, the shop when coins are short, and the two ways back.
#include "FrontEndSteps.h"

namespace {

bool bought(int k) { return GameFixture::store().getBool(k == 2 ? "isPurchase1" : "isPurchase2"); }

} // namespace

TEST_F(FrontEndFixture, TheFreeCharacterLeavesForTheMapASecondLater) {
    toCharacterSelect();
    EXPECT_EQ(Which_Phase, 2);
    EXPECT_EQ(Which_Operator, 1);
    EXPECT_EQ(layer("Choose_Character")->getScaleX(), 0.8f);  // the entry squeeze
    tap(character(1));
    wait(0.9);
    EXPECT_EQ(screenName(), "Choose_Character");
    wait(0.2);
    ASSERT_NE(transition<stagekit::TransitionSlideIn>(), nullptr);
    untilTouchable("Map_Screen");
    EXPECT_EQ(Which_Character, 1);
}

TEST_F(FrontEndFixture, ExactlyThePriceBuysACharacterWhichTheNextTapPlays) {
    toCharacterSelect(coins(250));
    ASSERT_TRUE(picture("choose_char_coin.png")->isVisible());
    tap(character(2));
    frames(2);
    EXPECT_EQ(Coin_earned, 0);
    EXPECT_EQ(store().getInt(Keys::Coin_store), 0);
    EXPECT_TRUE(bought(2));
    EXPECT_EQ(live("Choose_Character", "Coin_Text").asString(), "0");
    // Its price tag and coin are gone; the other character's stay.
    EXPECT_EQ(shown(withText("250")), 1);
    EXPECT_EQ(shown(withPicture("choose_char_coin.png")), 1);
    wait(2.0);
    EXPECT_EQ(screenName(), "Choose_Character");

    tap(character(2));
    wait(1.1);
    untilTouchable("Map_Screen");
    EXPECT_EQ(Which_Character, 2);
}

TEST_F(FrontEndFixture, AfterBuyingOneCharacterTooFewCoinsForTheOtherOpenTheShop) {
    toCharacterSelect(coins(300));
    tap(character(2));
    frames(1);
    EXPECT_EQ(Coin_earned, 50);
    forgetSounds();
    tap(character(3));
    frames(1);
    EXPECT_TRUE(played("Button_Select.mp3"));
    EXPECT_EQ(isShopMini, 1);
    ASSERT_EQ(ofClass("ShopScreen2").size(), 1u);
    EXPECT_EQ(ofClass("ShopScreen2").front()->getParent(), layer("Choose_Character"));
    EXPECT_EQ(Coin_earned, 50);
    EXPECT_FALSE(bought(3));
    EXPECT_EQ(Which_Character, 2);  // the bought one, not the one in the shop
    wait(2.0);
    EXPECT_EQ(screenName(), "Choose_Character");
}

TEST_F(FrontEndFixture, BoughtCharactersStayBoughtAfterARestart) {
    toCharacterSelect(coins(600));
    tap(character(2));
    frames(1);
    tap(character(3));
    frames(1);
    EXPECT_EQ(store().getInt(Keys::Coin_store), 100);

    restart(kWalkDay);
    passSplash();
    wait(3.1);
    tap(picture("Play.png"));
    untilEntered("Choose_Character");
    frames(1);
    // The price art is gone on the first frame of the visit.
    EXPECT_EQ(shown(withText("250")), 0);
    EXPECT_EQ(shown(withPicture("choose_char_coin.png")), 0);
    EXPECT_EQ(Coin_earned, 100);
    untilTouchable("Choose_Character");
    tap(character(3));
    untilTouchable("Map_Screen");
    EXPECT_EQ(Which_Character, 3);
}

// With no coins a tap on the free character and, within the second, on a paid
// one: no shop opens over a screen on its way out, and the pending move to
// the map still takes the free character.
TEST_F(FrontEndFixture, AnUnpaidCharacterTappedLastIsNeverPlayed) {
    toCharacterSelect();
    tap(character(1));
    wait(0.5);
    tap(character(3));
    frames(1);
    EXPECT_EQ(isShopMini, 0);
    EXPECT_EQ(live("Choose_Character", "Tap_Action").asInt(), 1);
    untilEntered("Map_Screen");
    EXPECT_EQ(Which_Character, 1);
    EXPECT_FALSE(bought(3));
}

TEST_F(FrontEndFixture, BackKeyLeavesAtOnceWhileTheBackButtonSlidesASecondLater) {
    toCharacterSelect();
    back();
    frames(1);
    EXPECT_FALSE(inTransition());
    EXPECT_EQ(screenName(), "HelloWorld");

    wait(3.1);
    tap(picture("Play.png"));
    untilTouchable("Choose_Character");
    tap(picture("choose_char_back.png"));
    wait(0.9);
    EXPECT_EQ(screenName(), "Choose_Character");
    wait(0.2);
    auto* slide = transition<stagekit::TransitionSlideIn>();
    ASSERT_NE(slide, nullptr);
    // The main menu comes down from the top.
    EXPECT_GT(slide->getInScene()->getPositionY(), 0);
    wait(1.0);
    EXPECT_EQ(screenName(), "HelloWorld");
}

// The back button, then the back key pressed three times while the main menu
// slides in, the last in the slide's very last frame: the menu takes one back
// (the host is asked once whether to leave).
TEST_F(FrontEndFixture, ThreeBackPressesDuringTheSlideToTheMenuCountAsOne) {
    toCharacterSelect();
    tap(picture("choose_char_back.png"));
    untilEntered("HelloWorld");
    ASSERT_TRUE(inTransition());
    forgetHostCalls();
    back();
    frames(20);
    back();
    // The slide has ended: the menu takes over in the next frame.
    const auto handingOver = [] {
        stagekit::Scene* next = director().getNextScene();
        return next && dynamic_cast<stagekit::TransitionScene*>(next) == nullptr;
    };
    for (int i = 0; i < 120 && !handingOver(); ++i) frames(1);
    ASSERT_TRUE(handingOver());
    back();
    frames(5);
    EXPECT_EQ(screenName(), "HelloWorld");
    EXPECT_EQ(hostCallsOf("getInstance"), 1);
}
