// The game from the keyboard alone, as a child at a desktop plays it: the
// arrows move the focus, Enter presses it as a tap would, the digits answer,
// and P or Esc pause a mini-game.
#include "FrontEndSteps.h"
#include "minigames/MiniGameSteps.h"

#include "engine/input/Key.h"

#include <climits>

namespace {

using stagekit::Key;

class KeyboardWalk : public FrontEndWalk<AdventureFixture> {
protected:
    void press(Key k) { driver().key(k); }
    stagekit::KeyboardFocus& focus() { return director().getTouchDispatcher().focus(); }
    stagekit::Node* focused() { return focus().focused(runningScene()); }

    // Types the answer the child sees with the digit keys, tens first.
    void typeShown() {
        const std::optional<int> a = shownAnswer();
        ASSERT_TRUE(a.has_value());
        if (*a >= 10) press(*stagekit::digitKey(*a / 10));
        press(*stagekit::digitKey(*a % 10));
    }
};

TEST_F(KeyboardWalk, FromTheSplashToAWonLevelByKeysAlone) {
    launch(kSeedingDay);
    store().setInt("Level11", 3);
    store().flush();
    restart(kWalkDay);
    frames(1);
    press(Key::Enter);  // the splash's Play
    frames(1);
    ASSERT_EQ(screenName(), "HelloWorld");
    wait(3.1);
    EXPECT_EQ(focused(), picture("Play.png")) << "the main menu starts on Play";
    press(Key::Enter);
    untilTouchable("Choose_Character");
    EXPECT_EQ(focused(), character(1));
    press(Key::Enter);
    untilTouchable("Map_Screen");
    EXPECT_EQ(focused(), operatorButton(1));
    press(Key::Enter);
    untilTouchable("Level_Screen");
    wait(2.5);  // the level buttons unfold
    EXPECT_EQ(focused(), levelButton(2)) << "the first open level without three stars";
    press(Key::Enter);
    untilEntered("Playarea");
    for (int i = 0; i < 200 * 60 && get("Level_Done") != 1; ++i) {
        const stagekit::Value s = state();
        if (s["Question_Open"].asBool() && s["Keypad_Open"].asInt() == 1 && s["Digit_Count"].asInt() == 0 &&
            settled())
            typeShown();
        else
            frames(1);
    }
    EXPECT_EQ(get("Level_Done"), 1);
    EXPECT_GE(store().getInt("Level12"), 1) << "the level is won and its stars kept";
}

TEST_F(KeyboardWalk, EnterBuysACharacterAndTheShopTakesTheFocusAndGivesItBack) {
    toCharacterSelect(coins(300));
    press(Key::Right);  // shows the focus on character 1
    press(Key::Right);
    ASSERT_EQ(focused(), character(2));
    press(Key::Enter);
    frames(1);
    EXPECT_TRUE(store().getBool("isPurchase1")) << "bought as a tap buys it";
    EXPECT_EQ(store().getInt("Coin_store"), 50);

    press(Key::Right);
    ASSERT_EQ(focused(), character(3));
    press(Key::Enter);  // too few coins: the shop opens over the screen
    frames(1);
    ASSERT_NE(layer("ShopScreen2"), nullptr);
    stagekit::Node* inShop = focused();
    ASSERT_NE(inShop, nullptr);
    EXPECT_EQ(inShop->getScene(), runningScene());
    EXPECT_EQ(inShop->pictureName(), "shop_minigame_Button.png") << "the shop starts on its main choice";
    press(Key::Enter);  // the shop's chooser
    frames(1);
    ASSERT_NE(layer("MiniGame_LevelScreen"), nullptr);
    EXPECT_EQ(focused()->pictureName(), "MiniGameLevel_fall-down.png") << "the chooser starts on its first game";
    EXPECT_EQ(focus().reachable(runningScene()).size(), 7u) << "six games and the close button, no backdrop or board";
    press(Key::Right);
    press(Key::Escape);  // closes the chooser: back on the shop's button, though the child moved
    frames(1);
    ASSERT_EQ(layer("MiniGame_LevelScreen"), nullptr);
    EXPECT_EQ(focused(), inShop);
    // To the close button and press it.
    for (int i = 0; i < 4 && focused()->pictureName() != "shop_close.png"; ++i) press(Key::Right);
    ASSERT_EQ(focused()->pictureName(), "shop_close.png");
    press(Key::Enter);
    frames(1);
    EXPECT_EQ(layer("ShopScreen2"), nullptr);
    EXPECT_EQ(focused(), character(3)) << "back where the child left it, though it moved in the shop";
}

TEST_F(KeyboardWalk, LevelSelectWithEveryLevelAtThreeStarsStartsOnLevelOne) {
    toLevelSelect(1, [](stagekit::Store& s) {
        for (int level = 1; level <= 10; ++level) s.setInt("Level1" + std::to_string(level), 3);
    });
    wait(0.6);  // the last level has unfolded
    EXPECT_EQ(focused(), levelButton(1));
}

// The first launch's menu opens the day's reward: Enter there claims it (the
// focus starts on today's card, never on the close button).
TEST_F(KeyboardWalk, TheRewardsPopupTakesTheFocusOnTodaysCardAndGivesItBack) {
    launch(kSeedingDay);
    frames(1);
    press(Key::Enter);  // the splash's Play
    wait(4);
    stagekit::Node* rewards = GameFixture::ofClass("ZelRewards").empty() ? nullptr : GameFixture::ofClass("ZelRewards").front();
    ASSERT_NE(rewards, nullptr) << "a reward day opens the popup";
    stagekit::Node* card = focused();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->pictureName(), "Rewards_TODAY.png");
    EXPECT_EQ(focus().reachable(runningScene()).size(), 2u) << "today's card and the close button, no backdrop";
    const int coinsBefore = store().getInt("Coin_store");
    press(Key::Enter);  // today's card
    wait(4);
    EXPECT_GT(store().getInt("Coin_store"), coinsBefore) << "the day's coins, as a tap claims them";
    for (int i = 0; i < 6 && !GameFixture::ofClass("ZelRewards").empty(); ++i) {
        press(Key::Left);  // to the close button, wherever it is in the order
        if (focused() && focused()->pictureName() == "Rewards_CLOSE.png") press(Key::Enter);
        wait(1);
    }
    EXPECT_TRUE(GameFixture::ofClass("ZelRewards").empty());
    EXPECT_EQ(focused(), picture("Play.png")) << "the menu has the focus again, on Play";
}

class KeyboardRace : public MiniGameFixture {
protected:
    void press(Key k) { driver().key(k); }
};

TEST_F(KeyboardRace, TheBicycleRidesOnTheArrowsPausesOnPAndEscAndLeavesByEsc) {
    openChooser();
    startFromChooser(tallydoo::MiniGame::Bicycle_Playarea);
    playFromHelp();
    auto lane = [] { return static_cast<int>(gameLayer()->liveState()["lane"].asInt()); };
    ASSERT_EQ(lane(), 1);
    press(Key::Up);
    press(Key::Up);
    press(Key::Up);
    EXPECT_EQ(lane(), 3) << "three lanes, the top one is the last";
    press(Key::Down);
    EXPECT_EQ(lane(), 2);

    press(Key::P);
    EXPECT_EQ(frame()->state(), State::Paused);
    press(Key::Up);
    EXPECT_EQ(lane(), 2) << "no riding under the pause popup";
    press(Key::Escape);
    EXPECT_EQ(frame()->state(), State::Playing) << "Esc closes the pause popup";
    press(Key::Escape);
    EXPECT_EQ(frame()->state(), State::Paused) << "Esc's first press is the pause button";
    press(Key::Escape);

    runOutTheClock();
    press(Key::Escape);  // at game over Esc is the back key: the race is left
    wait(1);
    EXPECT_EQ(frame(), nullptr);
    EXPECT_EQ(screenName(), "HelloWorld");
}

} // namespace

// The help card covers the whole screen; it is still the one thing to press,
// so the keys reach it: an arrow shows the glow on it, Enter or Space starts
// the countdown as a tap does.
TEST_F(KeyboardRace, EnterOrSpaceStartsEveryGameFromItsHelpCard) {
    openChooser();
    for (std::size_t i = 0; i < tallydoo::kMiniGameCount; ++i) {
        const auto g = static_cast<tallydoo::MiniGame>(i);
        SCOPED_TRACE(tallydoo::rowOf(g).analytics);
        startFromChooser(g);
        ASSERT_EQ(frame()->state(), State::Help);
        press(Key::Down);
        stagekit::KeyboardFocus& focus = director().getTouchDispatcher().focus();
        stagekit::Node* card = focus.focused(runningScene());
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getParent(), frame()->Hint_Menu);
        EXPECT_TRUE(focus.ringShown());
        press(i % 2 == 0 ? Key::Enter : Key::Space);
        EXPECT_EQ(frame()->state(), State::CountingDown);
        back();
        frames(2);
        ASSERT_NE(chooser(), nullptr);
    }
}

namespace {

// The glows drawn on the running scene.
int glowsShown() {
    int n = 0;
    for (stagekit::Node* c : GameFixture::runningScene()->getChildren())
        if (c->getZOrder() == INT_MAX && c->isEffectivelyVisible()) ++n;
    return n;
}

} // namespace

// Keys on the chooser, in a game and back on the chooser: one glow, on the
// game the child started.
TEST_F(KeyboardRace, OneGlowAfterComingBackFromAGameOnTheGameItStarted) {
    openChooser();
    stagekit::KeyboardFocus& focus = director().getTouchDispatcher().focus();
    press(Key::Right);
    press(Key::Right);
    ASSERT_EQ(glowsShown(), 1);
    stagekit::Node* started = focus.focused(runningScene());
    ASSERT_EQ(started->getTag(), tileTag(tallydoo::MiniGame::Matching));
    press(Key::Enter);
    frames(1);
    ASSERT_NE(frame(), nullptr);
    press(Key::Down);
    EXPECT_EQ(glowsShown(), 1) << "on the help card";
    back();
    frames(2);
    ASSERT_EQ(frame(), nullptr);
    EXPECT_EQ(focus.focused(runningScene()), started);
    press(Key::Right);
    EXPECT_EQ(glowsShown(), 1);
}

// Every stop of the focus is a button a tap would press now: nothing folded
// flat or still sliding in on a screen that takes no touch yet, no backdrop.
TEST_F(KeyboardWalk, TheFocusStopsOnlyWhereATapWouldPress) {
    const auto expectLive = [this](const char* where) {
        SCOPED_TRACE(where);
        for (stagekit::Node* n : focus().reachable(runningScene())) {
            const stagekit::Rect b = n->worldBoundingBox();
            EXPECT_GE(b.size.width, 1.0f) << n->pictureName();
            EXPECT_GE(b.size.height, 1.0f) << n->pictureName();
            EXPECT_NE(n->focusRole(), stagekit::Node::FocusRole::Never) << n->pictureName();
        }
    };
    toCharacterSelect();
    tap(character(1));
    untilEntered("Map_Screen");
    for (int i = 0; i < 20 && inTransition(); ++i) frames(1);
    wait(0.2);
    EXPECT_TRUE(focus().reachable(runningScene()).empty()) << "the map takes no touch yet, its back button unrolls";
    untilTouchable("Map_Screen");
    expectLive("map");
    EXPECT_EQ(focus().reachable(runningScene()).size(), 7u) << "five operators, back and the mini-games";

    ASSERT_TRUE(driver().open("Playarea", {{"operator", "2"}, {"level", "3"}}));
    wait(1);
    expectLive("a level");
}
