// A child process plays a flow that moves coins and is killed at a random
// moment; the next launch on its folder must find a store that loads (nothing
// set aside as damaged) and a wallet that agrees with what the flow granted:
// every day shown paid at most once, every coin award whole, every purchase
// paid and granted or neither, a won level's stars whole, and a first launch
// either seeded whole or not yet counted as done.
#include "adventure/AdventureSteps.h"
#include "minigames/MiniGameSteps.h"
#include "menus/ZelRewards.h"
#include "record/PracticeRecord.h"
#include "record/PracticeSummary.h"
#include "record/Sqlite.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

namespace {

using tallydoo::MiniGame;

// 20 kills a flow in CI; TALLYDOO_KILLS asks for more by hand.
int killsPerFlow() {
    const char* env = std::getenv("TALLYDOO_KILLS");
    return env && std::atoi(env) > 0 ? std::atoi(env) : 20;
}

constexpr int kRewardCoins[] = {10, 25, 50, 100, 150};
constexpr int kPrices[] = {5, 10, 20, 40, 80, 160};
const char* const kBought[] = {Keys::isPurchase1, Keys::isPurchase2, Keys::isPurchase3,
                               Keys::isPurchase4, Keys::isPurchase5, Keys::isPurchase6};
constexpr int kStartCoins = 1000;

// Plays a flow in a child process and kills it at random moments; after each
// kill the next launch must agree with what the flow may have done.
template <class Base>
class Kills : public Base {
public:
    using Ready = std::function<void()>;
    using Flow = std::function<void(const Ready&)>;
    using Agrees = std::function<std::string()>;

protected:
    // Restarts on the killed child's folder: the store loads with nothing set
    // aside as damaged, the live balance is the stored one, then `agrees`.
    std::string restartAndCheck(const Agrees& agrees) {
        this->restart(restartClock_);
        this->frames(2);
        for (const auto& entry : std::filesystem::directory_iterator(this->dataDir()))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                return "the store was set aside as damaged: " + entry.path().string();
        const int coins = this->store().getInt(Keys::Coin_store);
        if (Coin_earned != coins)
            return "Coin_earned " + std::to_string(Coin_earned) + " and the store's " + std::to_string(coins);
        return agrees();
    }

    // Forks a child that plays `flow` and signals ready and done; kills it
    // `killAfter` after ready (never, when null). Returns how long the flow ran
    // and whether it finished.
    std::pair<std::chrono::microseconds, bool> playInChild(const Flow& flow,
                                                           std::optional<std::chrono::microseconds> killAfter) {
        // No database connection is carried across the fork.
        tallydoo::PracticeRecord::shared().close();
        std::filesystem::remove_all(this->dataDir());
        std::filesystem::create_directories(this->dataDir());
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::alarm(120);  // never outlive a stuck test
            ::close(fds[0]);
            flow([&] {
                char byte = 'r';
                (void)!::write(fds[1], &byte, 1);
            });
            char byte = 'd';
            (void)!::write(fds[1], &byte, 1);
            ::_exit(0);
        }
        ::close(fds[1]);
        char byte = 0;
        EXPECT_EQ(::read(fds[0], &byte, 1), 1);
        const auto start = std::chrono::steady_clock::now();
        if (killAfter) {
            std::this_thread::sleep_for(*killAfter);
            ::kill(child, SIGKILL);
        }
        const bool done = ::read(fds[0], &byte, 1) == 1;
        const auto ran = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        ::close(fds[0]);
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        if (!killAfter) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        return {ran, done};
    }

    // The day of the launch after a kill.
    std::string restartClock_ = "2016-03-20 12:00:00";

    void killAtRandom(const Flow& flow, const Agrees& agrees, std::uint32_t seed) {
        // The flow's length: the quicker of two whole runs (the first one
        // often pays for cold caches).
        std::chrono::microseconds whole = std::chrono::microseconds::max();
        for (int run = 0; run < 2; ++run) {
            const auto [ran, finished] = playInChild(flow, std::nullopt);
            ASSERT_TRUE(finished);
            ASSERT_EQ(restartAndCheck(agrees), "") << "without a kill";
            whole = std::min(whole, ran);
        }
        std::mt19937 rng(seed);
        std::uniform_int_distribution<long> moment(0, whole.count() * 11 / 10);
        int midFlow = 0;
        for (int kill = 0; kill < killsPerFlow(); ++kill) {
            const long at = moment(rng);
            const auto [ran, done] = playInChild(flow, std::chrono::microseconds(at));
            if (!done) ++midFlow;
            ASSERT_EQ(restartAndCheck(agrees), "") << "kill " << kill << " at " << at << " us of " << whole.count();
        }
        // Kills that all land after the flow ended would prove nothing; a busy
        // machine makes some runs slower, some quicker.
        EXPECT_GT(midFlow, killsPerFlow() / 3);
        this->RecordProperty("killsMidFlow", midFlow);
        std::cout << killsPerFlow() << " kills, " << midFlow << " during the flow of " << whole.count() / 1000
                  << " ms\n";
    }
};

// The flows through the menus and the mini-games.
class KillFixture : public Kills<MiniGameFixture> {
protected:
    void rewardClaims(const Ready& ready) {
        ready();
        for (int k = 0; k < 5; ++k) {
            char clock[32];
            std::snprintf(clock, sizeof clock, "2016-02-%02d 12:00:00", 25 + k);  // across 29 February
            k == 0 ? launch(clock) : restart(clock);
            passSplash();
            for (stagekit::Node* n : stagekit::Driver::allNodes())
                if (auto* it = dynamic_cast<stagekit::MenuItem*>(n);
                    it && it->isEnabled() && n->getTag() == k && n->getParent()->getChildByTag(ZelRewards::kExitTag)) {
                    tap(it);
                    break;
                }
            wait(1.5);
        }
    }
    // Each day shown is paid at most once, in order; the last one shown may be unpaid.
    std::string rewardsAgree() {
        const int coins = store().getInt(Keys::Coin_store), shown = store().getInt(Keys::NoofDay);
        int paid = 0;
        for (int k = 0; k < shown - 1 && k < 5; ++k) paid += kRewardCoins[k];
        if (coins != paid && !(shown >= 1 && shown <= 5 && coins == paid + kRewardCoins[shown - 1]))
            return std::to_string(coins) + " coins after " + std::to_string(shown) + " days shown";
        return {};
    }

    // The very first launch on an empty folder, its rewards popup tapped. The
    // 29th of a 31-day month seeds the 29th to the 31st and the 1st and 2nd.
    static constexpr const char* kFirstDay = "2027-01-29 12:00:00";
    static constexpr int kSeededDays[] = {29, 30, 31, 1, 2};
    void firstLaunch(const Ready& ready) {
        ready();
        launch(kFirstDay);
        passSplash();
        for (stagekit::Node* n : stagekit::Driver::allNodes())
            if (auto* it = dynamic_cast<stagekit::MenuItem*>(n);
                it && it->isEnabled() && n->getTag() == 0 && n->getParent()->getChildByTag(ZelRewards::kExitTag)) {
                tap(it);
                break;
            }
        wait(1.5);
    }
    // Launched again on the same day, the calendar is whole: the five days with
    // their places 0-4, the six games untried. The first day's 10 coins are
    // paid only once its popup was shown.
    std::string firstLaunchAgrees() {
        if (!store().getBool(Keys::isGameLaunchFirstTime)) return "the first launch is still not done";
        for (int i = 0; i < 5; ++i) {
            const int day = kSeededDays[i];
            if (!store().has(Keys::isEnabled(day)) || store().getInt(Keys::isEnabled(day)) != i)
                return "reward day " + std::to_string(i + 1) + " (the " + std::to_string(day) + "th) is not seeded";
        }
        if (store().getInt(Keys::LastDate) != 2 || !store().getBool(Keys::isMonthChange))
            return "the calendar's end across the month is not stored";
        for (int n = 1; n <= 6; ++n)
            if (!store().has(Keys::RemainingMiniGameToPlay_(n))) return "mini-game " + std::to_string(n) + " has no try state";
        if (store().getInt(Keys::RemainingMinigameToPlay) != 6) return "the badge does not count six games";
        const int coins = store().getInt(Keys::Coin_store);
        const bool shown = !store().getBool(Keys::isRewardsOpenToday(29));
        if (coins != 0 && !(coins == 10 && shown)) return std::to_string(coins) + " coins after a first launch";
        return {};
    }

    void coinAwards(const Ready& ready) {
        openSettledMenu();
        setCoins(kStartCoins);
        ready();
        for (int round = 0; round < 6; ++round) {
            const MiniGame g = static_cast<MiniGame>(round);
            pushTapGame(g, true);
            score(tallydoo::rowOf(g).target);
            runOutTheClock();
            wait(tallydoo::rowOf(g).awardDelay + 1.2);
            back();
            frames(2);
        }
    }
    std::string awardsAgree() {
        const int coins = store().getInt(Keys::Coin_store);
        if (coins < kStartCoins || (coins - kStartCoins) % 25 != 0 || coins > kStartCoins + 6 * 25)
            return std::to_string(coins) + " coins is not a whole number of awards";
        return {};
    }

    void purchases(const Ready& ready) {
        openSettledMenu();
        setCoins(kStartCoins);
        ready();
        for (int i = 0; i < 6; ++i) {
            wait(0.5);  // a child's finger between two buys
            ZelRewards::PurchaseItem(kPrices[i], kBought[i]);
        }
        wait(0.5);
    }
    // Bought in order, and the coins are the start less what the bought items cost.
    std::string purchasesAgree() {
        int spent = 0;
        bool gap = false;
        for (int i = 0; i < 6; ++i) {
            const bool bought = store().getBool(kBought[i]);
            if (bought && gap) return std::string(kBought[i]) + " bought before the one ahead of it";
            gap = !bought;
            if (bought) spent += kPrices[i];
        }
        const int coins = store().getInt(Keys::Coin_store);
        if (coins != kStartCoins - spent)
            return std::to_string(coins) + " coins with " + std::to_string(spent) + " spent of " + std::to_string(kStartCoins);
        return {};
    }
};

// A level of the adventure played to its win.
class LevelKillFixture : public Kills<AdventureFixture> {
protected:
    static constexpr Level kLevel{.op = 1, .level = 3};

    void wonLevel(const Ready& ready) {
        open(kLevel);
        ready();
        playUntil([] { return get("Right_Count") == 10; }, everything);
        wait(7);  // the run-off and the popup with its stars
    }
    // The stars are none or the three this seed wins; the coins the level paid
    // are in the wallet, which the common check has found in step.
    std::string levelAgrees() {
        const int stars = store().getInt(Keys::Level(kLevel.op, kLevel.level));
        if (stars != 0 && stars != 3) return std::to_string(stars) + " stars for a level won with three";
        if (store().getInt(Keys::Coin_store) < 0) return "a negative balance";
        return {};
    }
    // The practice record opens after the kill with every row it had taken:
    // a level row of the win comes after its ten right answers (and the coin
    // counts answered besides), never alone, and no row is there twice.
    std::string recordAgrees() {
        stagekit::Value p;
        std::string why;
        if (!tallydoo::practiceSummary(dataDir() + "/" + tallydoo::PracticeRecord::kFile, "2015-03-05", p, why))
            return "the practice record cannot be read: " + why;
        // Right answers to chests count too: they are rows, not figures of the report.
        tallydoo::sql::Connection db =
            tallydoo::sql::open(dataDir() + "/" + tallydoo::PracticeRecord::kFile, SQLITE_OPEN_READONLY, why);
        const std::int64_t right =
            db ? tallydoo::sql::single(db.get(), "SELECT count(*) FROM answers WHERE outcome = 'right'") : 0;
        if (p["answers"].asInt() > 30) return std::to_string(p["answers"].asInt()) + " questions recorded for one level";
        if (tallydoo::PracticeRecord::shared().counts().levels > 0 && right < 10)
            return "the level's row without its right answers (" + std::to_string(right) + ")";
        return {};
    }
};

TEST_F(KillFixture, AKillDuringRewardClaimsPaysEachShownDayAtMostOnce) {
    killAtRandom([this](const Ready& r) { rewardClaims(r); }, [this] { return rewardsAgree(); }, 1);
}
TEST_F(KillFixture, AKillDuringTheFirstLaunchLeavesTheRewardCalendarWholeOrUnseeded) {
    restartClock_ = kFirstDay;
    killAtRandom([this](const Ready& r) { firstLaunch(r); }, [this] { return firstLaunchAgrees(); }, 5);
}
TEST_F(KillFixture, AKillDuringCoinAwardsLeavesWholeAwards) {
    killAtRandom([this](const Ready& r) { coinAwards(r); }, [this] { return awardsAgree(); }, 2);
}
TEST_F(KillFixture, AKillDuringPurchasesLeavesEachPaidAndGrantedOrNeither) {
    killAtRandom([this](const Ready& r) { purchases(r); }, [this] { return purchasesAgree(); }, 3);
}
TEST_F(LevelKillFixture, AKillDuringAWonLevelKeepsItsStarsWholeAndTheWalletInStep) {
    killAtRandom([this](const Ready& r) { wonLevel(r); }, [this] { return levelAgrees(); }, 4);
}
TEST_F(LevelKillFixture, AKillDuringALevelLeavesThePracticeRecordReadableWithItsRows) {
    killAtRandom([this](const Ready& r) { wonLevel(r); }, [this] { return recordAgrees(); }, 6);
}

} // namespace
