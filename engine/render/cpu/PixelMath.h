#pragma once
// Sums on premultiplied 32-bit pixels (0xAARRGGBB), four channels at a time:
// a pixel spread to 16 bits a channel takes one multiply for all four. The
// rounding is pixman's, so what is drawn here and what pixman draws agree.
#include <cstdint>

namespace stagekit::pixel {

using Word = std::uint32_t;
using Spread = std::uint64_t;

constexpr Spread kLanes = 0x00ff00ff00ff00ffull;
constexpr Spread kHalves = 0x0080008000800080ull;

// a * b / 255, rounded.
inline unsigned mul8(unsigned a, unsigned b) {
    const unsigned t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

inline Spread spread(Word p) {
    const Spread q = p;
    return (q & 0xff) | (q & 0xff00) << 8 | (q & 0xff0000) << 16 | (q & 0xff000000) << 24;
}
inline Word gather(Spread q) {
    return static_cast<Word>((q & 0xff) | (q >> 8 & 0xff00) | (q >> 16 & 0xff0000) | (q >> 24 & 0xff000000));
}
inline unsigned alpha(Spread q) { return static_cast<unsigned>(q >> 48); }

// Between two pixels, `w` of 256 towards the second.
inline Spread lerp(Spread a, Spread b, unsigned w) { return ((a * (256 - w) + b * w) >> 8) & kLanes; }

// Every channel times k / 255, as mul8 rounds.
inline Spread scale(Spread q, unsigned k) {
    const Spread t = q * k + kHalves;
    return ((t + (t >> 8 & kLanes)) >> 8) & kLanes;
}

// Each channel held at 255: a lane past it has carried into its ninth bit.
inline Spread saturate(Spread q) {
    const Spread over = q & ~kLanes;
    return (q | (over - (over >> 8))) & kLanes;
}

// Premultiplied `src` laid over `dst`.
inline Spread over(Spread src, Spread dst) { return saturate(src + scale(dst, 255 - alpha(src))); }

// Four pixels at once, in one SIMD register on either CPU the game runs on:
// `Quad4` holds four words; split into its even channels (blue, red) and odd
// ones (green, alpha), each channel has 16 bits, so a multiply by up to 256
// takes eight channels at once.
using Quad4 = std::uint32_t __attribute__((vector_size(16)));
using Half4 = std::uint16_t __attribute__((vector_size(16)));

inline Half4 evens(Quad4 q) { return reinterpret_cast<Half4>(q & 0x00ff00ffu); }
inline Half4 odds(Quad4 q) { return reinterpret_cast<Half4>((q >> 8) & 0x00ff00ffu); }
inline Quad4 join(Half4 even, Half4 odd) {
    return reinterpret_cast<Quad4>(even) | reinterpret_cast<Quad4>(odd) << 8;
}
// A weight a pixel, to both of its channels in a half.
inline Half4 perPixel(Quad4 w) { return reinterpret_cast<Half4>(w | w << 16); }
inline Half4 lerp4(Half4 a, Half4 b, Half4 w) { return (a * (256 - w) + b * w) >> 8; }
inline Half4 mul8x4(Half4 a, Half4 k) {
    const Half4 t = a * k + 128;
    return (t + (t >> 8)) >> 8;
}
inline Half4 atMost255x4(Half4 v) { return v > 255 ? Half4{} + 255 : v; }

} // namespace stagekit::pixel
