#include "engine/render/Occlusion.h"

#include <algorithm>
#include <cmath>

namespace stagekit {
namespace {

// The side of a cell in pixels: fine enough for the edges of boards and
// strips, coarse enough that a frame's grid is a few kilobytes.
constexpr float kCellPixels = 8;

// A lean of under 1/256 of a pixel is a node's rounding, not a turn.
bool upright(const Vertex* q, float pixel) {  // bl, br, tl
    const float flat = pixel / 256;
    return (std::abs(q[1].y - q[0].y) < flat && std::abs(q[2].x - q[0].x) < flat) ||
           (std::abs(q[1].x - q[0].x) < flat && std::abs(q[2].y - q[0].y) < flat);
}

bool opaqueCorners(const Vertex* q) {
    return q[0].color.a == 255 && q[1].color.a == 255 && q[2].color.a == 255 && q[3].color.a == 255;
}

// The part of an upright quad (bl, br, tl) that shows `inside` of its picture;
// empty where its texture coordinates do not run along its sides.
Box showing(const Vertex* q, const UvBox& inside) {
    const float du1 = q[1].u - q[0].u, dv1 = q[1].v - q[0].v, du2 = q[2].u - q[0].u, dv2 = q[2].v - q[0].v;
    // s runs along bl -> br, t along bl -> tl; each of u, v must follow one of them.
    float s0, s1, t0, t1;
    auto span = [](float from, float d, float lo, float hi, float& a, float& b) {
        a = (lo - from) / d, b = (hi - from) / d;
        if (a > b) std::swap(a, b);
        a = std::max(a, 0.0f), b = std::min(b, 1.0f);
    };
    constexpr float kNone = 1e-9f;
    if (std::abs(du1) > kNone && std::abs(dv2) > kNone && std::abs(dv1) < kNone && std::abs(du2) < kNone) {
        span(q[0].u, du1, inside.u0, inside.u1, s0, s1);
        span(q[0].v, dv2, inside.v0, inside.v1, t0, t1);
    } else if (std::abs(dv1) > kNone && std::abs(du2) > kNone && std::abs(du1) < kNone && std::abs(dv2) < kNone) {
        span(q[0].v, dv1, inside.v0, inside.v1, s0, s1);
        span(q[0].u, du2, inside.u0, inside.u1, t0, t1);
    } else {
        return {};
    }
    if (s1 <= s0 || t1 <= t0) return {};
    const float e1x = q[1].x - q[0].x, e1y = q[1].y - q[0].y, e2x = q[2].x - q[0].x, e2y = q[2].y - q[0].y;
    Box part{q[0].x + s0 * e1x + t0 * e2x, q[0].y + s0 * e1y + t0 * e2y, 0, 0};
    part.x1 = part.x0, part.y1 = part.y0;
    for (const float s : {s0, s1})
        for (const float t : {t0, t1}) {
            const float x = q[0].x + s * e1x + t * e2x, y = q[0].y + s * e1y + t * e2y;
            part.x0 = std::min(part.x0, x), part.x1 = std::max(part.x1, x);
            part.y0 = std::min(part.y0, y), part.y1 = std::max(part.y1, y);
        }
    return part;
}

} // namespace

UvBox opaqueSamples(const RgbaImage& image) {
    const TexelBox& b = image.opaqueInside;
    if (b.empty() || image.width <= 0 || image.height <= 0) return {};
    const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    // At the picture's own edges nothing lies past: a filter clamps to them.
    const float x0 = b.x0 == 0 ? 0.0f : static_cast<float>(b.x0 + 1), y0 = b.y0 == 0 ? 0.0f : static_cast<float>(b.y0 + 1);
    const float x1 = b.x1 == image.width ? w : static_cast<float>(b.x1 - 1);
    const float y1 = b.y1 == image.height ? h : static_cast<float>(b.y1 - 1);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0 / w, y0 / h, x1 / w, y1 / h};
}

bool Occlusion::covered(const Box& b) const {
    // The pixels a picture may touch: those its corners reach into, and one more
    // for a filter's share; past the target there is nothing to hide.
    const float x0 = std::max(0.0f, b.x0 - pixel_), y0 = std::max(0.0f, b.y0 - pixel_);
    const float x1 = std::min(width_, b.x1 + pixel_), y1 = std::min(height_, b.y1 + pixel_);
    if (x1 <= x0 || y1 <= y0) return false;
    const int c0 = static_cast<int>(x0 / cell_), c1 = std::min(cols_ - 1, static_cast<int>(x1 / cell_));
    const int r0 = static_cast<int>(y0 / cell_), r1 = std::min(rows_ - 1, static_cast<int>(y1 / cell_));
    for (int r = r0; r <= r1; ++r) {
        const std::uint8_t* row = &grid_[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_)];
        for (int c = c0; c <= c1; ++c)
            if (!row[c]) return false;
    }
    return true;
}

void Occlusion::cover(const Box& b) {
    // Each cell wholly inside the pixels it fills; at the target's edges its
    // border cells too (nothing lies past them).
    const float in = pixel_;
    const float x0 = b.x0 <= 0 ? 0 : b.x0 + in, y0 = b.y0 <= 0 ? 0 : b.y0 + in;
    const float x1 = b.x1 >= width_ ? static_cast<float>(cols_) * cell_ : b.x1 - in;
    const float y1 = b.y1 >= height_ ? static_cast<float>(rows_) * cell_ : b.y1 - in;
    const int c0 = std::max(0, static_cast<int>(std::ceil(x0 / cell_)));
    const int r0 = std::max(0, static_cast<int>(std::ceil(y0 / cell_)));
    const int c1 = std::min(cols_, static_cast<int>(std::floor(x1 / cell_)));  // exclusive
    const int r1 = std::min(rows_, static_cast<int>(std::floor(y1 / cell_)));
    for (int r = r0; r < r1; ++r) {
        std::uint8_t* row = &grid_[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_)];
        std::fill(row + c0, row + std::max(c0, c1), std::uint8_t{1});
        any_ = any_ || c1 > c0;
    }
}

std::size_t Occlusion::dropHidden(std::vector<Batch>& batches, std::size_t count, float width, float height,
                                  float pixel, const InsideOf& insideOf) {
    if (width <= 0 || height <= 0 || pixel <= 0) return 0;
    // Nothing hides anything without an opaque picture, or one with an opaque inside.
    insides_.resize(count);
    bool anyOpaque = false;
    for (std::size_t i = 0; i < count; ++i) {
        const Batch& b = batches[i];
        const bool quads = b.indices.size() != b.vertices.size();
        insides_[i] = b.blend != Blend::Normal || !quads ? UvBox{}
                      : b.opaque                         ? UvBox{0, 0, 1, 1}
                      : insideOf                         ? insideOf(b.texture)
                                                         : UvBox{};
        anyOpaque = anyOpaque || !insides_[i].empty();
    }
    if (!anyOpaque) return 0;
    width_ = width, height_ = height, pixel_ = pixel;
    cell_ = kCellPixels * pixel;
    cols_ = static_cast<int>(std::ceil(width / cell_)) + 1;
    rows_ = static_cast<int>(std::ceil(height / cell_)) + 1;
    grid_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 0);
    any_ = false;

    std::size_t dropped = 0;
    for (std::size_t i = count; i-- > 0;) {
        Batch& b = batches[i];
        // Quads are four corners and six indices; triangles three and three.
        const bool quads = b.indices.size() != b.vertices.size();
        const std::size_t corners = quads ? 4 : 3, items = b.vertices.size() / corners;
        const UvBox inside = insides_[i];
        const bool whole = b.opaque && !inside.empty();
        hidden_.assign(items, 0);
        std::size_t hiddenHere = 0;
        for (std::size_t k = items; k-- > 0;) {
            const Vertex* v = &b.vertices[k * corners];
            const Box box = Box::around(v, corners);
            if (any_ && covered(box)) {
                hidden_[k] = 1;
                ++hiddenHere;
                continue;
            }
            if (inside.empty() || !opaqueCorners(v) || !upright(v, pixel)) continue;
            if (whole) cover(box);
            else if (const Box part = showing(v, inside); part.x1 > part.x0 && part.y1 > part.y0) cover(part);
        }
        if (hiddenHere == 0) continue;
        dropped += hiddenHere;
        keptVertices_.clear();
        keptIndices_.clear();
        for (std::size_t k = 0; k < items; ++k) {
            if (hidden_[k]) continue;
            const auto base = static_cast<std::uint16_t>(keptVertices_.size());
            keptVertices_.insert(keptVertices_.end(), b.vertices.begin() + static_cast<std::ptrdiff_t>(k * corners),
                                 b.vertices.begin() + static_cast<std::ptrdiff_t>((k + 1) * corners));
            if (quads) {
                for (std::uint16_t d : {0, 1, 2, 2, 1, 3}) keptIndices_.push_back(static_cast<std::uint16_t>(base + d));
            } else {
                for (std::uint16_t d : {0, 1, 2}) keptIndices_.push_back(static_cast<std::uint16_t>(base + d));
            }
        }
        b.vertices.swap(keptVertices_);
        b.indices.swap(keptIndices_);
    }
    return dropped;
}

} // namespace stagekit
