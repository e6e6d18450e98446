#pragma once
// The child's progress, with one owner: the coin balance, what was bought,
// the best stars, the mini-game badge, the reward days and best scores. Every
// number is read within the range the game counts in (a hand-edited or
// damaged store cannot make the badge rise, a balance wrap or a report show
// what the game would not), every change is one flush, and a change tells the
// listeners once, so coin boards and badges never poll the store.
//
// The global `Coin_earned` is this owner's mirror of the balance, for the
// screens and the automation dump; "Coin_store" is the balance itself.
// The readers that take a store also serve a store opened only to read it
// (the parents' report, the profiles list), so they count as the game does.
#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace stagekit {
class Node;
class Store;
}

namespace tallydoo {

class Progress {
public:
    static constexpr int kMiniGames = 6;
    static constexpr int kMaxStars = 3;
    static constexpr int kRewardDays = 5;

    explicit Progress(stagekit::Store& store) : store_(store) {}
    // The owner over the game's store.
    static Progress& shared();

    // --- what a store holds, as the game counts it ---
    // The balance, 0 ... Wallet::kMax.
    static int coins(const stagekit::Store& store);
    // Best stars under a "Level%d%d" or "Misc_Score%d" key: 1-3, anything else none (0).
    static int stars(const stagekit::Store& store, const std::string& key);
    // Games never tried (the badge), 0-6.
    static int badge(const stagekit::Store& store);
    // Which of the five reward days day of month `day` is, 1-5; 0 for none.
    static int rewardDay(const stagekit::Store& store, int dayOfMonth);
    // A count or a best score the game only adds to ("NoofDay", high scores), 0 ... Wallet::kMax.
    static int count(const stagekit::Store& store, const std::string& key);

    int coins() const { return coins(store_); }
    int badge() const { return badge(store_); }
    bool bought(const std::string& flag) const;

    // --- changes: each stores and flushes once, then tells the listeners ---
    // Adds n coins (bounded); returns the new balance.
    int earn(int n);
    // A purchase: with fewer coins than `price`, false and nothing changes;
    // otherwise the bought flag and the new balance go to the store together.
    bool spend(int price, const std::string& boughtFlag);
    // The chooser started game n (1-6): never tried becomes started.
    void markStarted(int n);
    // Each started game counts once: its try state becomes counted and the
    // badge goes down by one, never below nothing.
    void countTriedMiniGames();
    // Makes `Coin_earned` the stored balance (the launch, a store changed by hand).
    void reload();

    // `changed` runs after every change, while `owner` lives; it is dropped with it.
    void listen(stagekit::Node* owner, std::function<void()> changed);

private:
    void changed();
    void dropGone();

    struct Listener {
        stagekit::WeakRef<stagekit::Node> owner;
        std::function<void()> changed;
    };
    stagekit::Store& store_;
    std::vector<Listener> listeners_;
};

} // namespace tallydoo
