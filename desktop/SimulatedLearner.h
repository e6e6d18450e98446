#pragma once
// A simulated child for measuring how the adventure's question policies
// teach (`tallydoo simulate`). It knows each fact with a memory strength, in
// the spirit of published spaced-repetition models:
//
// - recall probability 2^(-days since the fact was last met / half-life);
// - a fact never met is recalled from what the child knew before playing with
//   probability kPriorRecall·(1 - difficulty)²; recalled so, its half-life
//   starts at kPriorStrength times the first one;
// - the first meeting sets the half-life to `firstHalfLife`·4^(-difficulty)
//   (harder facts, larger numbers and the 6-9 tables, start weaker);
// - a right retrieval multiplies the half-life by `growth`; a failed one
//   halves it (never below the first one);
// - when it does not recall, the child works the answer out with probability
//   kWorkOut·(1 - 0.5·difficulty), taking (2 + 6·difficulty) s: in time
//   only for easy facts, but the fact is met either way; a child that does not
//   work it out has not met it;
// - a recalled answer takes 0.8 + 2.4·2^(-half-life / kFastHalfLife) s, so
//   it falls as the memory grows; every time varies by ±15 %.
//
// A child's `firstHalfLife` and `growth` are drawn for it (see `Child`), so
// the 200 children differ. All of its own randomness comes from its seed, so
// both policies meet the same children.
#include "record/FactStates.h"

#include <cstdint>
#include <map>
#include <random>

namespace tallydoo {

class SimulatedLearner {
public:
    static constexpr double kPriorRecall = 0.6;
    static constexpr double kPriorStrength = 4;
    static constexpr double kWorkOut = 1.0;
    static constexpr double kWorkOutSeconds = 2.0, kWorkOutHarder = 6.0;
    static constexpr double kFastHalfLife = 0.05;  // days

    struct Child {
        double firstHalfLife = 0.1;  // days (about two and a half hours) for the easiest fact
        double growth = 2.5;
    };
    // A child as the simulation draws it: first half-life 0.05-0.2 days, growth 2-3.
    static Child draw(std::mt19937_64& random);

    SimulatedLearner(const Child& child, std::uint64_t seed);

    struct Reply {
        bool answered = false;  // the right answer, typed
        double seconds = 0;
    };
    // The child meets `fact` at `now` (days) and answers it, or not.
    Reply meet(const Fact& fact, double now);
    // 0 (1 + 1, anything x 1) to 1 (7 x 8, 63 / 7).
    static double difficulty(const Fact& fact);

private:
    struct Memory {
        double halfLife = 0;  // 0 until first met
        double lastMet = 0;
    };
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }

    Child child_;
    std::mt19937_64 random_;
    std::map<Fact, Memory> memory_;
};

} // namespace tallydoo
