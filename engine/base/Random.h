#pragma once
#include <cstdint>

namespace stagekit {

// The game's one uniform 32-bit random source: seeded from the system in play
// and from a fixed number in tests and scripted runs, so a run can be replayed.
class Random {
public:
    static void seed(std::uint64_t seed);
    static void seedFromSystem();
    static std::uint32_t next();
    // Uniform in [0, 1).
    static float unit();
    // Uniform in [-1, 1), as particle variances use it.
    static float minusOneToOne();
};

} // namespace stagekit
