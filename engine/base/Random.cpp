#include "engine/base/Random.h"

#include <random>

namespace stagekit {
namespace {
// PCG32: small, fast and identical on every platform (std engines' outputs are too,
// but the distributions are not, so values are derived by hand below).
struct Pcg32 {
    std::uint64_t state = 0x853c49e6748fea9bULL;
    std::uint64_t inc = 0xda3e39cb94b95bdbULL;
    std::uint32_t next() {
        std::uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
    }
};
Pcg32 gen;
} // namespace

void Random::seed(std::uint64_t s) {
    gen.state = 0;
    gen.inc = (s << 1u) | 1u;
    gen.next();
    gen.state += s;
    gen.next();
}

void Random::seedFromSystem() {
    std::random_device rd;
    seed((static_cast<std::uint64_t>(rd()) << 32) | rd());
}

std::uint32_t Random::next() { return gen.next(); }

float Random::unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

float Random::minusOneToOne() { return unit() * 2.0f - 1.0f; }

} // namespace stagekit
