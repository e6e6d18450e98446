#pragma once
// The rule for every stored number the game adds to: the coin balance, stars,
// counters. They never wrap: a sum stops at a ceiling no child reaches by
// playing, and a number read from the store outside 0 ... that ceiling (a
// hand-edited or damaged file) is brought inside it and said so in the log.
#include <string>

namespace stagekit {
class Store;
}

namespace tallydoo {

struct Wallet {
    static constexpr int kMax = 999'999'999;

    // held + n, kept within 0 ... kMax.
    static int add(int held, int n);
    // The int under `key`, within 0 ... kMax; a log line names a key that was outside.
    static int load(const stagekit::Store& store, const std::string& key);
    // Adds n to the number under `key` by the rules above and returns the new
    // value; the caller flushes.
    static int addToStored(stagekit::Store& store, const std::string& key, int n);
};

} // namespace tallydoo
