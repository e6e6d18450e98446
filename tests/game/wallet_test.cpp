// The child's progress under its one owner: coins earned and spent at the
// bounds, a purchase in one flush, the badge counted once per game and read
// within its range whatever the store holds, and one notification per change.
#include "MenuSteps.h"
#include "kit/Progress.h"
#include "kit/Wallet.h"
#include "menus/ZelRewards.h"

#include "engine/nodes/Label.h"

#include <cmath>
#include <limits>

using tallydoo::Progress;
using tallydoo::Wallet;

namespace {

// The value under this key is a small state: 0 for a game never started, 1 once startGame marks
// it, and 2 after a frame has counted it.
std::string tryKey(int n) { return "RemainingMiniGameToPlay_" + std::to_string(n); }

constexpr int kIntMax = std::numeric_limits<int>::max(), kIntMin = std::numeric_limits<int>::min();

// Counts the notifications while it lives: its node goes with it.
struct Counter {
    stagekit::RefPtr<stagekit::Node> owner{stagekit::Node::create()};
    int calls = 0;
    explicit Counter(Progress& p) {
        stagekit::AutoreleasePool::instance().drain();
        p.listen(owner.get(), [this] { ++calls; });
    }
    ~Counter() {
        owner.reset();
        stagekit::AutoreleasePool::instance().drain();
    }
};

} // namespace

TEST_F(GameFixture, EarningStaysWithinTheWalletAndTellsOncePerChange) {
    launch();
    Progress& p = Progress::shared();
    struct Case {
        const char* name;
        int held, n, after;
        bool told;
    };
    const Case cases[] = {
        {"a day's reward", 40, 25, 65, true},
        {"nothing", 40, 0, 40, false},
        {"up to the ceiling", Wallet::kMax - 5, 6, Wallet::kMax, true},
        {"at the ceiling", Wallet::kMax, 1, Wallet::kMax, false},
        {"the largest award there is", 0, kIntMax, Wallet::kMax, true},
        {"a stored balance over the ceiling", kIntMax, 1, Wallet::kMax, false},
        {"a stored debt", -50, 10, 10, true},
        {"a debt never goes below nothing", 5, kIntMin, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().setInt("Coin_store", c.held);
        store().flush();
        Coin_earned = 7;  // the stored balance is the one that counts
        Counter told(p);
        EXPECT_EQ(p.earn(c.n), c.after);
        EXPECT_EQ(store().getInt("Coin_store"), c.after);
        EXPECT_EQ(Coin_earned, c.after);
        EXPECT_EQ(ZelRewards::getCoins(), c.after);
        EXPECT_EQ(told.calls, c.told ? 1 : 0);
        EXPECT_FALSE(store().dirty());
    }
    ZelRewards::EarnCoins(25);
    EXPECT_TRUE(logged("coin rewards-->25"));
    EXPECT_TRUE(logged("coin earned-->25"));
}

TEST_F(GameFixture, APurchaseTakesThePriceAndItsFlagInOneFlushOrNothing) {
    launch();
    Progress& p = Progress::shared();
    struct Case {
        int coins, price;
        bool bought;
        int left;
    };
    const Case cases[] = {{250, 250, true, 0},        {249, 250, false, 249},      {1600, 1500, true, 100},
                          {0, 250, false, 0},         {-50, 0, true, 0},           {kIntMax, 1500, true, Wallet::kMax - 1500},
                          {100, -5, false, 100}};
    for (const Case c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " for " + std::to_string(c.price));
        store().remove("isPurchase3");
        store().setInt("Coin_store", c.coins);
        store().flush();
        const auto writes = store().writeCount();
        Counter told(p);
        EXPECT_EQ(ZelRewards::PurchaseItem(c.price, "isPurchase3"), c.bought);
        EXPECT_EQ(store().getBool("isPurchase3"), c.bought);
        EXPECT_EQ(p.coins(), c.left);
        EXPECT_EQ(store().writeCount(), writes + (c.bought ? 1u : 0u));
        EXPECT_EQ(told.calls, c.bought ? 1 : 0);
        if (c.bought) {
            EXPECT_EQ(Coin_earned, c.left);
        }
        EXPECT_FALSE(store().dirty());
    }
}

TEST_F(GameFixture, TheBadgeCountsEachStartedGameOnceAndNeverRises) {
    launch();
    Progress& p = Progress::shared();
    // The stored count as a damaged or edited file may hold it, game 1 just started.
    struct Case {
        const char* name;
        double stored;  // a real: the store keeps an int as an int, and the ends of the reals too
        int counted;  // the count shown and stored after game 1 is counted
    };
    const Case cases[] = {
        {"a fresh count", 6, 5},
        {"the last game", 1, 0},
        {"already none", 0, 0},
        {"the int floor", kIntMin, 0},
        {"minus one", -1, 0},
        {"the int ceiling", kIntMax, 5},
        {"minus infinity", -std::numeric_limits<double>::infinity(), 0},
        {"a huge negative real", -1e300, 0},
        {"a huge real", 1e300, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::abs(c.stored) <= kIntMax) store().setInt("RemainingMinigameToPlay", static_cast<int>(c.stored));
        else store().setDouble("RemainingMinigameToPlay", c.stored);
        for (int n = 1; n <= 6; ++n) store().setInt(tryKey(n), n == 1 ? 1 : 0);
        store().flush();
        EXPECT_LE(p.badge(), 6);
        EXPECT_GE(p.badge(), 0);
        Counter told(p);
        p.countTriedMiniGames();
        EXPECT_EQ(store().getInt("RemainingMinigameToPlay"), c.counted);
        EXPECT_EQ(RemainingMinigameToPlay, c.counted);
        EXPECT_EQ(store().getInt(tryKey(1)), 2);
        EXPECT_EQ(told.calls, 1);
        // Counted once: nothing started since, nothing changes and nobody is told.
        p.countTriedMiniGames();
        EXPECT_EQ(store().getInt("RemainingMinigameToPlay"), c.counted);
        EXPECT_EQ(told.calls, 1);
        EXPECT_FALSE(store().dirty());
    }
}

TEST_F(GameFixture, StartingAGameMarksItOnlyTheFirstTime) {
    launch();
    Progress& p = Progress::shared();
    for (const auto& [before, after] : {std::pair{0, 1}, {1, 1}, {2, 2}}) {
        store().setInt(tryKey(4), before);
        store().flush();
        p.markStarted(4);
        EXPECT_EQ(store().getInt(tryKey(4)), after) << before;
        EXPECT_FALSE(store().dirty());
    }
    p.markStarted(0);
    p.markStarted(7);
    EXPECT_FALSE(store().has(tryKey(0)) || store().has(tryKey(7)));
}

TEST_F(GameFixture, ListenersGoWithTheirNodes) {
    launch();
    Progress& p = Progress::shared();
    int calls = 0;
    {
        stagekit::RefPtr<stagekit::Node> gone(stagekit::Node::create());
        p.listen(gone.get(), [&calls] { ++calls; });
    }
    stagekit::AutoreleasePool::instance().drain();
    p.earn(5);
    EXPECT_EQ(calls, 0);
}

TEST_F(GameFixture, ACoinBoardLabelShowsTheBalanceAsTheGameCountsIt) {
    launch();
    stagekit::RefPtr<stagekit::LabelTTF> label(stagekit::LabelTTF::create("", "Pleasantly Plump", 25));
    store().setInt("Coin_store", kIntMax);
    ZelRewards::SyncCoins(label.get());
    EXPECT_EQ(label->getString(), std::to_string(Wallet::kMax));
    const auto writes = store().writeCount();
    for (int i = 0; i < 100; ++i) ZelRewards::SyncCoins(label.get());
    EXPECT_EQ(store().writeCount(), writes);  // showing the balance writes nothing
}

// A stored badge far below nothing, with a game started before the last
// close: the menu opens, counts it and shows no badge, and the count stays.
TEST_F(MenuFixture, ABadgeStoredBelowNothingOpensTheMenuAtNone) {
    launch(kRewardDay);
    for (const double stored : {static_cast<double>(kIntMin), -std::numeric_limits<double>::infinity(), -1e300}) {
        SCOPED_TRACE(stored);
        if (stored == kIntMin) store().setInt("RemainingMinigameToPlay", kIntMin);
        else store().setDouble("RemainingMinigameToPlay", stored);
        store().setInt(tryKey(1), 1);
        store().flush();
        restart(kPlainDay);
        passSplash();
        frames(2);
        stagekit::Node* badge = picture("minigameCounter.png");
        ASSERT_NE(badge, nullptr);
        EXPECT_FALSE(badge->isVisible());
        EXPECT_EQ(badge->getChildren().front()->labelText(), "0");
        EXPECT_EQ(store().getInt("RemainingMinigameToPlay"), 0);
        EXPECT_EQ(store().getInt(tryKey(1)), 2);
    }
}
