/*
 * Keeps counters within 0 ... kMax: load() clamps what the store holds, add() clamps the sum, and
 * addToStored() chains both before writing back.
 */
#include "kit/Wallet.h"

#include "engine/base/Log.h"
#include "engine/store/Store.h"

#include <algorithm>
#include <cstdint>

namespace tallydoo {

int Wallet::add(int held, int n) {
    // The sum is taken in 64 bits so that it cannot overflow before the clamp.
    const std::int64_t sum = std::int64_t{held} + n;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, kMax));
}

int Wallet::load(const stagekit::Store& store, const std::string& key) {
    const int held = store.getInt(key);
    const int kept = std::clamp(held, 0, kMax);
    // The store keeps the bad number until something writes the key again.
    if (kept != held)
        stagekit::logTagged("wallet", "\"%s\" holds %d, outside 0 ... %d; the game counts %d", key.c_str(), held, kMax,
                            kept);
    return kept;
}

int Wallet::addToStored(stagekit::Store& store, const std::string& key, int n) {
    const int sum = add(load(store, key), n);
    store.setInt(key, sum);
    return sum;
}

} // namespace tallydoo
