/*
 * Answers for a simulated child and updates its memory as it goes. Each meeting rates the fact's
 * difficulty, tries recall, then working the answer out, and the outcome changes the half-life the
 * next meeting of that fact starts from. Times passed for one fact must not run backwards, or
 * recall becomes certain. The number of random draws depends on the outcome, so a seed repeats its
 * replies only for the same sequence of facts.
 */
#include "SimulatedLearner.h"

#include <algorithm>
#include <cmath>

namespace tallydoo {

namespace {

// How hard a times table (or a divisor) is: 0, 1 and 10 at once, 2 and 5
// soon, 6 to 9 last.
double tableDifficulty(int n) {
    static constexpr double table[] = {0.0, 0.0, 0.3, 0.5, 0.55, 0.35, 0.8, 0.95, 0.9, 0.85, 0.1};
    return n >= 0 && n <= 10 ? table[n] : 1.0;
}

} // namespace

double SimulatedLearner::difficulty(const Fact& f) {
    const int a = f.operand1, b = f.operand2;
    switch (f.sign) {
    // Counting on from the larger number: the smaller one decides, and
    // going past ten costs more; 0 and 10 cost little.
    case '+': {
        const int small = std::min(a, b);
        if (small == 0) return 0.0;
        if (std::max(a, b) == 10) return 0.15;
        return std::clamp(0.1 * small + (a + b > 10 ? 0.3 : 0.0), 0.0, 1.0);
    }
    case '-': {
        // Counting up or down, whichever is shorter: 13 - 4 gives 4, and 3 < 4 means crossing the
        // ten, so 0.1 + 0.4 + 0.3 = 0.8.
        const int small = std::min(b, a - b);
        if (small == 0) return 0.0;
        return std::clamp(0.1 + 0.1 * small + (a > 10 && a % 10 < b ? 0.3 : 0.0), 0.0, 1.0);
    }
    case 'x': {
        const double da = tableDifficulty(a), db = tableDifficulty(b);
        // The harder table dominates, in either order: 7 x 8 is 0.7·0.95 + 0.3·0.9 = 0.935.
        return 0.7 * std::max(da, db) + 0.3 * std::min(da, db);
    }
    case '/': return b ? 0.7 * tableDifficulty(b) + 0.3 * tableDifficulty(a / b) : 1.0;
    default: return 1.0;
    }
}

SimulatedLearner::Child SimulatedLearner::draw(std::mt19937_64& random) {
    std::uniform_real_distribution<double> unit(0, 1);
    Child c;
    // Spread evenly by ratio, so half the children fall below 0.1 days.
    c.firstHalfLife = 0.05 * std::pow(4.0, unit(random));
    c.growth = 2.0 + unit(random);
    return c;
}

SimulatedLearner::SimulatedLearner(const Child& child, std::uint64_t seed) : child_(child), random_(seed) {}

SimulatedLearner::Reply SimulatedLearner::meet(const Fact& fact, double now) {
    const double d = difficulty(fact);
    const double first = child_.firstHalfLife * std::pow(4.0, -d);
    Memory& m = memory_[fact];
    bool recalled;
    if (m.halfLife == 0) {
        recalled = uniform(0, 1) < kPriorRecall * (1 - d) * (1 - d);
        // Growth is applied below as well: with growth 2.5 this first recall leaves 10 times
        // `first`.
        if (recalled) m.halfLife = first * kPriorStrength;
    } else {
        recalled = uniform(0, 1) < std::exp2(-(now - m.lastMet) / m.halfLife);
    }
    Reply r;
    if (recalled) {
        m.halfLife *= child_.growth;
        m.lastMet = now;
        r.seconds = (0.8 + 2.4 * std::exp2(-m.halfLife / kFastHalfLife)) * uniform(0.85, 1.15);
        r.answered = true;
        return r;
    }
    if (uniform(0, 1) >= kWorkOut * (1 - 0.5 * d)) {
        // Given up: the fact was not met.
        if (m.halfLife > 0) m.halfLife = std::max(first, m.halfLife / 2);
        // `lastMet` stays as it was, so forgetting runs on from the last real meeting.
        r.seconds = 1e9;
        return r;
    }
    m.halfLife = m.halfLife == 0 ? first : std::max(first, m.halfLife / 2);
    m.lastMet = now;
    r.seconds = (kWorkOutSeconds + kWorkOutHarder * d) * uniform(0.85, 1.15);
    r.answered = true;
    return r;
}

} // namespace tallydoo
