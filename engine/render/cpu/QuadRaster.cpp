#include "engine/render/cpu/QuadRaster.h"

#include "engine/render/cpu/PixelMath.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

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

} // namespace

bool QuadRaster::takes(pixman_image_t* image) {
    const pixman_format_code_t f = pixman_image_get_format(image);
    return f == PIXMAN_a8r8g8b8 || f == PIXMAN_x8r8g8b8;
}

void QuadRaster::draw(int x0, int y0, int x1, int y1, const pixman_region32_t* clip) const {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, pixman_image_get_width(dst)), y1 = std::min(y1, pixman_image_get_height(dst));
    if (x1 <= x0 || y1 <= y0) return;
    if (!clip) return drawBox(x0, y0, x1, y1);
    pixman_region32_t part;
    pixman_region32_init_rect(&part, x0, y0, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0));
    pixman_region32_intersect(&part, &part, const_cast<pixman_region32_t*>(clip));
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&part, &n);
    for (int i = 0; i < n; ++i) drawBox(boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2);
    pixman_region32_fini(&part);
}

void QuadRaster::drawBox(int x0, int y0, int x1, int y1) const {
    const Texels tex{pixman_image_get_data(src), pixman_image_get_stride(src) / 4, texX0, texY0, texX1, texY1, clamp,
                     pixman_image_get_format(src) == PIXMAN_x8r8g8b8 ? 0xff000000u : 0u};
    if (tex.x1 <= tex.x0 || tex.y1 <= tex.y0) return;
    Word* const out = pixman_image_get_data(dst);
    const std::ptrdiff_t outStride = pixman_image_get_stride(dst) / 4;
    const bool dstOpaque = pixman_image_get_format(dst) == PIXMAN_x8r8g8b8;

    // The tint and the opacity, premultiplied, as a mask multiplies each channel.
    const unsigned ka = colour.a, kr = mul8(colour.r, ka), kg = mul8(colour.g, ka), kb = mul8(colour.b, ka);
    const bool plain = ka == 255 && kr == 255 && kg == 255 && kb == 255;
    // Where a sample can reach a texel: half a texel past the edge when filtered.
    const double reach = bilinear ? 0.5 : 0.0;
    constexpr double kOne = 65536.0;
    const auto fixedStep = [](double v) { return static_cast<std::int64_t>(std::llround(v * kOne)); };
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
        for (int x = first; x < last; ++x, u += du, v += dv) {
            const int iu = static_cast<int>(u >> 16), iv = static_cast<int>(v >> 16);
            Spread sp;
            if (bilinear) {
                const unsigned wu = static_cast<unsigned>(u >> 8) & 0xff, wv = static_cast<unsigned>(v >> 8) & 0xff;
                Word t00, t01, t10, t11;
                if (iu >= tex.x0 && iu + 1 < tex.x1 && iv >= tex.y0 && iv + 1 < tex.y1) {
                    const Word* p = tex.words + iv * tex.stride + iu;
                    t00 = p[0] | tex.opaqueBits, t01 = p[1] | tex.opaqueBits;
                    t10 = p[tex.stride] | tex.opaqueBits, t11 = p[tex.stride + 1] | tex.opaqueBits;
                } else {
                    t00 = tex.at(iu, iv), t01 = tex.at(iu + 1, iv), t10 = tex.at(iu, iv + 1), t11 = tex.at(iu + 1, iv + 1);
                }
                if ((t00 | t01 | t10 | t11) == 0 && op != Op::Copy) continue;
                sp = lerp(lerp(spread(t00), spread(t01), wu), lerp(spread(t10), spread(t11), wu), wv);
            } else {
                const Word t = tex.at(iu, iv);
                if (t == 0 && op != Op::Copy) continue;
                sp = spread(t);
            }
            if (!plain) {
                const Word s = gather(sp);
                sp = spread(mul8(s >> 24, ka) << 24 | mul8(s >> 16 & 0xff, kr) << 16 | mul8(s >> 8 & 0xff, kg) << 8 |
                            mul8(s & 0xff, kb));
            }
            const Spread dp = spread(row[x] | (dstOpaque ? 0xff000000u : 0u));
            switch (op) {
            case Op::Copy: break;
            case Op::Add: sp = saturate(dp + sp); break;
            // Premultiplied: what is below shows through by what the picture leaves.
            case Op::Over: sp = over(sp, dp); break;
            }
            row[x] = gather(sp);
        }
    }
}

} // namespace stagekit
