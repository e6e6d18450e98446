/*
 * Reads and changes the child's stored progress, bringing numbers into the game's range as they
 * are read. The static readers work on a store passed in; the changing methods work on the owner's
 * store, flush it, and update the globals that mirror the balance and the badge. Listeners are
 * called last, so they find store and globals already agreeing. A mini-game moves from never
 * started to started in markStarted, and countTriedMiniGames later takes it off the badge.
 */
#include "kit/Progress.h"

#include "kit/Wallet.h"
#include "shell/Globals.h"

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"
#include "engine/store/Store.h"

#include <algorithm>
#include <array>

using stagekit::Store;

namespace tallydoo {
namespace {

// Try states of a mini-game: never started, started, counted for the badge.
constexpr int kNeverStarted = 0, kStarted = 1, kCounted = 2;

// Built once, because the badge check goes through these keys every frame. Game n sits at index n
// - 1.
const std::array<std::string, Progress::kMiniGames>& tryKeys() {
    static const std::array<std::string, Progress::kMiniGames> keys = [] {
        std::array<std::string, Progress::kMiniGames> k;
        for (int n = 1; n <= Progress::kMiniGames; ++n) k[static_cast<std::size_t>(n - 1)] = Keys::RemainingMiniGameToPlay_(n);
        return k;
    }();
    return keys;
}

// The int under `key` within lo ... hi; a log line names a key that was outside.
int within(const Store& store, const std::string& key, int lo, int hi) {
    // The stored value itself is left as it is: a badge of 9 reads as 6 and is logged on each
    // read.
    const int held = store.getInt(key);
    const int kept = std::clamp(held, lo, hi);
    if (kept != held)
        stagekit::logTagged("progress", "\"%s\" holds %d, outside %d ... %d; the game counts %d", key.c_str(), held, lo,
                            hi, kept);
    return kept;
}

} // namespace

Progress& Progress::shared() {
    static Progress owner(Store::shared());
    return owner;
}

int Progress::coins(const Store& store) { return Wallet::load(store, Keys::Coin_store); }

int Progress::stars(const Store& store, const std::string& key) {
    const int v = store.getInt(key);
    // Out of range means no stars, not the nearest number: 7 gives 0, not 3.
    return v >= 1 && v <= kMaxStars ? v : 0;
}

int Progress::badge(const Store& store) { return within(store, Keys::RemainingMinigameToPlay, 0, kMiniGames); }

int Progress::rewardDay(const Store& store, int dayOfMonth) {
    // The store holds an index from 0, so 4 is day 5; the default of -1 makes a missing key come
    // out as 0.
    const int index = store.getInt(Keys::isEnabled(dayOfMonth), -1);
    return index >= 0 && index < kRewardDays ? index + 1 : 0;
}

int Progress::count(const Store& store, const std::string& key) { return within(store, key, 0, Wallet::kMax); }

bool Progress::bought(const std::string& flag) const { return store_.getBool(flag); }

int Progress::earn(int n) {
    const int before = coins();
    const int sum = Wallet::add(before, n);
    store_.setInt(Keys::Coin_store, sum);
    store_.flush();
    Coin_earned = sum;
    stagekit::log("coin rewards-->%d", sum);
    stagekit::log("coin earned-->%d", sum);
    // A balance already at its bound does not move, so the listeners are not called.
    if (sum != before) changed();
    return sum;
}

bool Progress::spend(int price, const std::string& boughtFlag) {
    const int held = coins();
    // A negative price would add coins. A price equal to the balance is allowed and leaves 0.
    if (price < 0 || held < price) return false;
    store_.setBool(boughtFlag, true);
    store_.setInt(Keys::Coin_store, held - price);
    store_.flush();
    Coin_earned = held - price;
    changed();
    return true;
}

void Progress::markStarted(int n) {
    if (n < 1 || n > kMiniGames) return;
    const std::string& key = tryKeys()[static_cast<std::size_t>(n - 1)];
    // Only an untouched game moves on; setting a counted one back to started would take it off the
    // badge twice.
    if (store_.getInt(key) != kNeverStarted) return;
    store_.setInt(key, kStarted);
    store_.flush();
}

void Progress::countTriedMiniGames() {
    // Run every frame by the adventure's badge: reads the try states only,
    // and the count once something was started.
    int started = 0;
    for (const std::string& key : tryKeys()) {
        // Skips both untouched games and those already counted.
        if (store_.getInt(key) != kStarted) continue;
        store_.setInt(key, kCounted);
        ++started;
    }
    // The usual case on a frame: nothing is written, flushed or announced.
    if (started == 0) return;
    // A badge of 6 with two newly started games becomes 4; a badge of 1 becomes 0.
    const int left = std::max(0, badge() - started);
    RemainingMinigameToPlay = left;
    store_.setInt(Keys::RemainingMinigameToPlay, left);
    store_.flush();
    changed();
}

void Progress::reload() {
    const int held = coins();
    // Writes the balance back only when the reading differs from the raw value. The listeners are
    // not told.
    if (held != store_.getInt(Keys::Coin_store)) {
        store_.setInt(Keys::Coin_store, held);
        store_.flush();
    }
    Coin_earned = held;
    RemainingMinigameToPlay = badge();
}

void Progress::listen(stagekit::Node* owner, std::function<void()> changed) {
    if (!owner || !changed) return;
    dropGone();  // screens come and go many times between two changes
    listeners_.push_back({owner, std::move(changed)});
}

void Progress::dropGone() {
    // The weak reference is empty once its owner is destroyed.
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner.get(); });
}

// Works on a copy, since a listener that registers another would otherwise change the list under
// the loop. The newcomer first runs at the next change.
void Progress::changed() {
    dropGone();
    // A listener may add listeners (a screen built in a callback): run the ones there were.
    const std::vector<Listener> now = listeners_;
    // The owner is checked again here because an earlier callback may have destroyed it.
    for (const Listener& l : now)
        if (l.owner.get()) l.changed();
}

} // namespace tallydoo
