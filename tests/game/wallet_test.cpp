// The coin wallet every screen shares and the mini-game badge on the menu:
// memory and store stay equal, and each game is counted once, ever.
#include "MenuSteps.h"
#include "menus/ZelRewards.h"

#include "engine/nodes/Label.h"

namespace {

// The value under this key is a small state: 0 for a game never started, 1 once startGame marks
// it, and 2 after a frame has counted it.
std::string tryKey(int n) { return "RemainingMiniGameToPlay_" + std::to_string(n); }

stagekit::Node* badge() { return MenuFixture::firstWithPicture("minigameCounter.png"); }
// A missing or childless badge gives an empty string, so a comparison fails instead of
// dereferencing null.
std::string badgeText() {
    return badge() && !badge()->getChildren().empty() ? badge()->getChildren().front()->labelText() : "";
}

// What the chooser does when the child starts game n for the first time.
void startGame(int n) {
    // Only 0 becomes 1. A game already counted stays at 2, so starting it again cannot lower the
    // badge twice.
    if (stagekit::Store::shared().getInt(tryKey(n)) == 0) stagekit::Store::shared().setInt(tryKey(n), 1);
}

} // namespace

TEST_F(MenuFixture, BadgeCountsEachTriedGameOnceAndThenHidesForGood) {
    openPlainMenu();
    frames(1);
    ASSERT_NE(badge(), nullptr);
    EXPECT_EQ(badgeText(), "6");
    EXPECT_TRUE(badge()->isVisible());
    EXPECT_EQ(badge()->getParent(), picture("minigames.png"));

    startGame(3);
    frames(1);
    EXPECT_EQ(badgeText(), "5");
    EXPECT_EQ(store().getInt(tryKey(3)), 2);
    EXPECT_EQ(store().getInt("RemainingMinigameToPlay"), 5);
    EXPECT_FALSE(store().dirty());

    startGame(3);  // the same game again
    frames(3);
    EXPECT_EQ(badgeText(), "5");

    // Both marks are pending in the same frame, so one tick has to count them both: 5 - 2 = 3.
    startGame(1);
    startGame(6);  // two games before one tick
    frames(1);
    EXPECT_EQ(badgeText(), "3");
    EXPECT_EQ(RemainingMinigameToPlay, 3);

    restart();
    passSplash();
    frames(1);
    EXPECT_EQ(badgeText(), "3");
    // Games 1, 3 and 6 already hold 2 and are left alone; only 2, 4 and 5 are new, which takes 3
    // down to 0.
    for (int n = 1; n <= 6; ++n) startGame(n);
    frames(1);
    EXPECT_EQ(store().getInt("RemainingMinigameToPlay"), 0);
    EXPECT_FALSE(badge()->isVisible());

    restart("2015-04-02 12:00:00");
    passSplash();
    frames(1);
    EXPECT_FALSE(badge()->isVisible());
}

TEST_F(GameFixture, EarnCoinsAddsToTheStoredBalanceAndMakesItLive) {
    launch();
    store().setInt("Coin_store", 40);
    // Starting from 7 would give 32, so the expected 65 (40 + 25) shows which balance was used.
    Coin_earned = 7;  // the stored balance is the one that counts here
    ZelRewards::EarnCoins(25);
    EXPECT_EQ(store().getInt("Coin_store"), 65);
    EXPECT_EQ(Coin_earned, 65);
    EXPECT_EQ(ZelRewards::getCoins(), 65);
    EXPECT_FALSE(store().dirty());
    EXPECT_TRUE(logged("coin rewards-->65"));
    EXPECT_TRUE(logged("coin earned-->65"));
}

TEST_F(GameFixture, PurchaseTakesThePriceOnlyWhenTheWalletHoldsIt) {
    launch();
    struct Case {
        int coins, price;
        bool bought;
        int left;
    };
    // The exact price leaves 0, one coin short changes nothing, and 1600 - 1500 leaves 100.
    for (const Case c : {Case{250, 250, true, 0}, Case{249, 250, false, 249}, Case{1600, 1500, true, 100}}) {
        SCOPED_TRACE(c.coins);
        // The first case sets this flag; left in place, it would make the refused second case read
        // as bought.
        store().remove("isPurchase3");
        Coin_earned = c.coins;
        store().setInt("Coin_store", c.coins);
        // Saves the setup first, so the dirty check below depends on PurchaseItem alone.
        store().flush();
        EXPECT_EQ(ZelRewards::PurchaseItem(c.price, "isPurchase3"), c.bought);
        EXPECT_EQ(Coin_earned, c.left);
        EXPECT_EQ(store().getInt("Coin_store"), c.left);
        EXPECT_EQ(store().getBool("isPurchase3"), c.bought);
        EXPECT_FALSE(store().dirty());
    }
}

TEST_F(GameFixture, CoinSyncMakesTheLiveBalanceWinAndWritesOnlyOnChange) {
    launch();
    stagekit::RefPtr<stagekit::LabelTTF> label(stagekit::LabelTTF::create("", "Pleasantly Plump", 25));
    Coin_earned = 120;
    ZelRewards::SyncCoins(label.get());
    EXPECT_EQ(label->getString(), "120");
    EXPECT_EQ(store().getInt("Coin_store"), 120);

    // Counted after the first sync, which had 120 to store; the hundred repeats change nothing and
    // must not write.
    const auto writes = store().writeCount();
    for (int i = 0; i < 100; ++i) ZelRewards::SyncCoins(label.get());
    EXPECT_EQ(store().writeCount(), writes);

    store().setInt("Coin_store", 9999);  // a change behind the wallet's back
    ZelRewards::SyncCoins(label.get());
    EXPECT_EQ(store().getInt("Coin_store"), 120);
    EXPECT_EQ(label->getString(), "120");
    EXPECT_FALSE(store().dirty());
}
