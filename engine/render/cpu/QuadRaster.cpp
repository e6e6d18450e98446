#include "engine/render/cpu/QuadRaster.h"

#include "engine/render/cpu/ClipBoxes.h"
#include "engine/render/cpu/PixelMath.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace stagekit {
namespace {

using namespace pixel;

struct Texels {
    const Word* words;
    std::ptrdiff_t stride;  // in words
    int x0, y0, x1, y1;
    bool clamp;
    Word opaqueBits;  // an image without alpha reads as opaque

    Word at(int x, int y) const {
        if (x < x0 || x >= x1 || y < y0 || y >= y1) {
            if (!clamp) return 0;
            x = std::clamp(x, x0, x1 - 1);
            y = std::clamp(y, y0, y1 - 1);
        }
        return words[y * stride + x] | opaqueBits;
    }
};

// The texels of `r.src` the quad shows.
Texels texelsOf(const QuadRaster& r, bool clamp) {
    return {pixman_image_get_data(r.src), pixman_image_get_stride(r.src) / 4, r.texX0, r.texY0, r.texX1, r.texY1, clamp,
            pixman_image_get_format(r.src) == PIXMAN_x8r8g8b8 ? 0xff000000u : 0u};
}

// The x (pixel index) range of a row in which f(x) = start + step * (x + 0.5)
// lies in (lo, hi): where a sample can touch the picture.
void narrow(double start, double step, double lo, double hi, int& first, int& last) {
    if (std::abs(step) < 1e-12) {
        if (!(start > lo && start < hi)) last = first;  // nothing on this row
        return;
    }
    double a = (lo - start) / step - 0.5, b = (hi - start) / step - 0.5;
    if (a > b) std::swap(a, b);
    // A pixel either side spare: a sample that misses the picture costs a little, a pixel lost shows.
    first = std::max(first, static_cast<int>(std::floor(a)) - 1);
    last = std::min(last, static_cast<int>(std::ceil(b)) + 2);
}

// Each byte of `a` and `b`, `w` of 256 towards `b`: whole rows of channels
// at once, which the compiler turns into vector code; `out` may be `a`.
void lerpBytes(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t n, unsigned w) {
    const unsigned k = 256 - w;
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>((a[i] * k + b[i] * w) >> 8);
}

// Four samples tinted, faded and blended into their pixels.
struct Blender {
    QuadRaster::Op op;
    bool plain, dstOpaque;
    Half4 tintEven, tintOdd;

    explicit Blender(const QuadRaster& r) : op(r.op), dstOpaque(pixman_image_get_format(r.dst) == PIXMAN_x8r8g8b8) {
        // The tint and the opacity, premultiplied, as a mask multiplies each channel.
        const unsigned ka = r.colour.a, kr = mul8(r.colour.r, ka), kg = mul8(r.colour.g, ka), kb = mul8(r.colour.b, ka);
        plain = ka == 255 && kr == 255 && kg == 255 && kb == 255;
        tintEven = reinterpret_cast<Half4>(Quad4{} + (kr << 16 | kb));
        tintOdd = reinterpret_cast<Half4>(Quad4{} + (ka << 16 | kg));
    }

    // `se`, `so`: the samples' even and odd channels; `n` of the four are pixels.
    void put(Half4 se, Half4 so, Word* pixels, int n) const {
        using Op = QuadRaster::Op;
        if (!plain) se = mul8x4(se, tintEven), so = mul8x4(so, tintOdd);
        Quad4 d{};
        for (int k = 0; k < n; ++k) d[k] = pixels[k] | (dstOpaque ? 0xff000000u : 0u);
        Half4 de = evens(d), dO = odds(d);
        switch (op) {
        case Op::Copy: de = se, dO = so; break;
        case Op::Add: de = atMost255x4(de + se), dO = atMost255x4(dO + so); break;
        case Op::Over: {
            // Premultiplied: what is below shows through by what the picture leaves.
            const Half4 keep = perPixel(255 - (reinterpret_cast<Quad4>(so) >> 16));
            de = atMost255x4(se + mul8x4(de, keep)), dO = atMost255x4(so + mul8x4(dO, keep));
            break;
        }
        }
        const Quad4 result = join(de, dO);
        for (int k = 0; k < n; ++k) pixels[k] = result[k];
    }
};

} // namespace

bool QuadRaster::takes(pixman_image_t* image) {
    const pixman_format_code_t f = pixman_image_get_format(image);
    return f == PIXMAN_a8r8g8b8 || f == PIXMAN_x8r8g8b8;
}

void QuadRaster::draw(int x0, int y0, int x1, int y1, const pixman_region32_t* clip) const {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, pixman_image_get_width(dst)), y1 = std::min(y1, pixman_image_get_height(dst));
    if (x1 <= x0 || y1 <= y0) return;
    forEachInside(clip, {x0, y0, x1, y1}, [this](const pixman_box32_t& b) { drawBox(b.x1, b.y1, b.x2, b.y2); });
}

bool QuadRaster::unitScale(int width, int height) const {
    // Drifting by under 1/256 of a pixel over the whole box is no scale at all.
    constexpr double kDrift = 1.0 / 256;
    return axisAligned(width, height) && std::abs(std::abs(m[0][0]) - 1) * width < kDrift &&
           std::abs(std::abs(m[1][1]) - 1) * height < kDrift;
}

bool QuadRaster::axisAligned(int width, int height) const {
    // Drifting by under 1/256 of a pixel over the whole box is no turn at all.
    constexpr double kDrift = 1.0 / 256;
    return std::abs(m[0][1]) * height < kDrift && std::abs(m[1][0]) * width < kDrift;
}

// An upright picture at any size (a puff of smoke, a tinted badge): each
// column takes the same texels and shares on every row, and each row the
// same two texel rows, so a row of the picture is filtered down once and
// every pixel then takes two of its texels.
void QuadRaster::drawUprightRows(int x0, int y0, int x1, int y1) const {
    const Texels tex = texelsOf(*this, true);
    if (tex.x1 <= tex.x0 || tex.y1 <= tex.y0) return;
    const int n = x1 - x0;
    const double reach = bilinear ? 0.5 : 0.0;
    // The texels (from the picture's left edge) and the share of the right one, a column each.
    std::vector<int> left(static_cast<std::size_t>(n)), right(static_cast<std::size_t>(n));
    std::vector<std::uint32_t> share(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        const double u = m[0][0] * (x0 + j + 0.5) + m[0][1] * (y0 + 0.5) + m[0][2] - reach;
        const double fu = std::floor(u);
        const int iu = static_cast<int>(fu);
        const auto k = static_cast<std::size_t>(j);
        left[k] = std::clamp(iu, tex.x0, tex.x1 - 1) - tex.x0;
        right[k] = bilinear ? std::clamp(iu + 1, tex.x0, tex.x1 - 1) - tex.x0 : left[k];
        share[k] = bilinear ? static_cast<std::uint32_t>((u - fu) * 256) : 0;
    }
    // Only the texel columns the pixels take are filtered down, a row at a time.
    const int lo = std::min(*std::min_element(left.begin(), left.end()), *std::min_element(right.begin(), right.end()));
    const int hi = std::max(*std::max_element(left.begin(), left.end()), *std::max_element(right.begin(), right.end()));
    for (int j = 0; j < n; ++j) left[static_cast<std::size_t>(j)] -= lo, right[static_cast<std::size_t>(j)] -= lo;
    const auto width = static_cast<std::size_t>(hi - lo + 1);
    std::vector<Word> line(width);
    auto* lineBytes = reinterpret_cast<std::uint8_t*>(line.data());
    const Blender blend(*this);
    Word* const out = pixman_image_get_data(dst);
    const std::ptrdiff_t outStride = pixman_image_get_stride(dst) / 4;
    for (int y = y0; y < y1; ++y) {
        const double v = m[1][0] * (x0 + 0.5) + m[1][1] * (y + 0.5) + m[1][2] - reach;
        const double fv = std::floor(v);
        const int iv = static_cast<int>(fv);
        const unsigned wv = bilinear ? static_cast<unsigned>((v - fv) * 256) : 0;
        const Word* upper = tex.words + std::clamp(iv, tex.y0, tex.y1 - 1) * tex.stride + tex.x0 + lo;
        const Word* lower = tex.words + std::clamp(iv + 1, tex.y0, tex.y1 - 1) * tex.stride + tex.x0 + lo;
        if (wv > 0 && upper != lower)
            lerpBytes(reinterpret_cast<const std::uint8_t*>(upper), reinterpret_cast<const std::uint8_t*>(lower), lineBytes,
                      width * 4, wv);
        else
            std::copy(upper, upper + width, line.begin());
        if (tex.opaqueBits)
            for (Word& w : line) w |= tex.opaqueBits;
        Word* row = out + y * outStride + x0;
        for (int j = 0; j < n; j += 4) {
            const int count = std::min(4, n - j);
            Quad4 a{}, b{}, w{};
            for (int k = 0; k < count; ++k) {
                const auto c = static_cast<std::size_t>(j + k);
                a[k] = line[static_cast<std::size_t>(left[c])], b[k] = line[static_cast<std::size_t>(right[c])], w[k] = share[c];
            }
            if (op != Op::Copy && ((a | b)[0] | (a | b)[1] | (a | b)[2] | (a | b)[3]) == 0) continue;
            const Half4 hw = perPixel(w);
            blend.put(lerp4(evens(a), evens(b), hw), lerp4(odds(a), odds(b), hw), row + j, count);
        }
    }
}

// A picture at its own size, moved by a fraction of a pixel or mirrored (a
// scrolling strip, a background): every pixel of a row takes the same two
// texels' shares, so a row is a few sweeps over bytes.
void QuadRaster::drawShiftedRows(int x0, int y0, int x1, int y1) const {
    const Texels tex = texelsOf(*this, true);
    const std::size_t n = static_cast<std::size_t>(x1 - x0);
    const double reach = bilinear ? 0.5 : 0.0;
    const bool mirrored = m[0][0] < 0;
    const double u = m[0][0] * (x0 + 0.5) + m[0][1] * (y0 + 0.5) + m[0][2] - reach;
    const int iu = static_cast<int>(std::floor(u));
    const unsigned wu = bilinear ? static_cast<unsigned>(std::lround((u - iu) * 256)) : 0;
    // The texels a row reads, in the order the pixels run (n + 1 for the filter's right neighbour).
    std::vector<Word> texels(n + 1), upper(n), lower(n);
    // The pixels whose texels lie inside the picture, read straight from its rows.
    const int count = static_cast<int>(n) + 1;
    int in0, in1;  // [in0, in1) of 0 ... count
    if (mirrored) in0 = std::max(0, iu + 2 - tex.x1), in1 = std::min(count, iu + 2 - tex.x0);
    else in0 = std::max(0, tex.x0 - iu), in1 = std::min(count, tex.x1 - iu);
    auto gatherRow = [&](int iv, std::vector<Word>& into) {
        const int row = std::clamp(iv, tex.y0, tex.y1 - 1);
        const Word* line = tex.words + row * tex.stride;
        for (int j = 0; j < count; ++j) {
            if (j == in0 && in0 < in1) {
                if (mirrored)
                    for (; j < in1; ++j) texels[static_cast<std::size_t>(j)] = line[iu + 1 - j] | tex.opaqueBits;
                else
                    for (; j < in1; ++j) texels[static_cast<std::size_t>(j)] = line[iu + j] | tex.opaqueBits;
                if (j >= count) break;
            }
            texels[static_cast<std::size_t>(j)] = tex.at(mirrored ? iu + 1 - j : iu + j, iv);
        }
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(texels.data());
        // Mirrored, pixel j lies between texels j + 1 and j, the share the other way round.
        if (mirrored) lerpBytes(bytes + 4, bytes, reinterpret_cast<std::uint8_t*>(into.data()), n * 4, wu);
        else lerpBytes(bytes, bytes + 4, reinterpret_cast<std::uint8_t*>(into.data()), n * 4, wu);
    };
    Word* const out = pixman_image_get_data(dst);
    const std::ptrdiff_t outStride = pixman_image_get_stride(dst) / 4;
    for (int y = y0; y < y1; ++y) {
        const double v = m[1][0] * (x0 + 0.5) + m[1][1] * (y + 0.5) + m[1][2] - reach;
        const int iv = static_cast<int>(std::floor(v));
        const unsigned wv = bilinear ? static_cast<unsigned>(std::lround((v - iv) * 256)) : 0;
        Word* row = out + y * outStride + x0;
        gatherRow(iv, upper);
        if (wv > 0) {
            gatherRow(iv + 1, lower);
            lerpBytes(reinterpret_cast<const std::uint8_t*>(upper.data()), reinterpret_cast<const std::uint8_t*>(lower.data()),
                      reinterpret_cast<std::uint8_t*>(upper.data()), n * 4, wv);
        }
        if (op == Op::Copy) {
            std::copy(upper.begin(), upper.end(), row);
            continue;
        }
        for (std::size_t j = 0; j < n; ++j) {
            const Word s = upper[j];
            if (s == 0) continue;
            row[j] = op == Op::Add ? gather(saturate(spread(row[j]) + spread(s))) : gather(over(spread(s), spread(row[j])));
        }
    }
}

void QuadRaster::drawBox(int x0, int y0, int x1, int y1) const {
    const bool plainColour = colour.a == 255 && colour.r == 255 && colour.g == 255 && colour.b == 255;
    if (clamp && plainColour && unitScale(x1 - x0, y1 - y0)) return drawShiftedRows(x0, y0, x1, y1);
    if (clamp && axisAligned(x1 - x0, y1 - y0)) return drawUprightRows(x0, y0, x1, y1);
    const Texels tex = texelsOf(*this, clamp);
    if (tex.x1 <= tex.x0 || tex.y1 <= tex.y0) return;
    Word* const out = pixman_image_get_data(dst);
    const std::ptrdiff_t outStride = pixman_image_get_stride(dst) / 4;
    const Blender blend(*this);
    // Where a sample can reach a texel: half a texel past the edge when filtered.
    const double reach = bilinear ? 0.5 : 0.0;
    constexpr double kOne = 65536.0;
    const auto fixedStep = [](double v) {
        const double f = v * kOne;
        return static_cast<std::int64_t>(f < 0 ? f - 0.5 : f + 0.5);  // rounded, inline
    };
    const std::int64_t du = fixedStep(m[0][0]), dv = fixedStep(m[1][0]);

    for (int y = y0; y < y1; ++y) {
        const double py = y + 0.5;
        const double u0 = m[0][1] * py + m[0][2], v0 = m[1][1] * py + m[1][2];  // at x + 0.5 = 0
        int first = x0, last = x1;
        if (!clamp) {
            narrow(u0, m[0][0], tex.x0 - reach, tex.x1 + reach, first, last);
            narrow(v0, m[1][0], tex.y0 - reach, tex.y1 + reach, first, last);
        }
        if (last <= first) continue;
        const double cx = first + 0.5;
        // 16.16 fixed point; filtered samples are taken half a texel back, at the texels' centres.
        std::int64_t u = fixedStep(u0 + m[0][0] * cx - reach), v = fixedStep(v0 + m[1][0] * cx - reach);
        Word* row = out + y * outStride;
        // Four pixels a step: their texels are fetched one by one, the sums
        // are done for all four at once.
        for (int x = first; x < last; x += 4) {
            const int n = std::min(4, last - x);
            Quad4 t00{}, t01{}, t10{}, t11{}, wu{}, wv{};
            bool any = false;
            for (int k = 0; k < n; ++k, u += du, v += dv) {
                const int iu = static_cast<int>(u >> 16), iv = static_cast<int>(v >> 16);
                if (!bilinear) {
                    t00[k] = tex.at(iu, iv);
                } else if (iu >= tex.x0 && iu + 1 < tex.x1 && iv >= tex.y0 && iv + 1 < tex.y1) {
                    const Word* p = tex.words + iv * tex.stride + iu;
                    t00[k] = p[0] | tex.opaqueBits, t01[k] = p[1] | tex.opaqueBits;
                    t10[k] = p[tex.stride] | tex.opaqueBits, t11[k] = p[tex.stride + 1] | tex.opaqueBits;
                } else {
                    t00[k] = tex.at(iu, iv), t01[k] = tex.at(iu + 1, iv);
                    t10[k] = tex.at(iu, iv + 1), t11[k] = tex.at(iu + 1, iv + 1);
                }
                wu[k] = static_cast<std::uint32_t>(u >> 8) & 0xff, wv[k] = static_cast<std::uint32_t>(v >> 8) & 0xff;
                any = any || (t00[k] | t01[k] | t10[k] | t11[k]) != 0;
            }
            if (!any && op != Op::Copy) continue;  // all four miss the picture
            Half4 se = evens(t00), so = odds(t00);
            if (bilinear) {
                const Half4 hu = perPixel(wu), hv = perPixel(wv);
                se = lerp4(lerp4(se, evens(t01), hu), lerp4(evens(t10), evens(t11), hu), hv);
                so = lerp4(lerp4(so, odds(t01), hu), lerp4(odds(t10), odds(t11), hu), hv);
            }
            blend.put(se, so, row + x, n);
        }
    }
}

} // namespace stagekit
