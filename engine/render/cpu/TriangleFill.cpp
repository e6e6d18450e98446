/*
 * Turns a triangle into boxes of whole pixel rows, then blends one flat colour over such boxes.
 * Each row's centre line is intersected with the three edges, and the two crossings, rounded to
 * pixel centres, bound the row's span. The boxes are appended to the caller's list, so several
 * triangles can share one list before it is filled. Clipping to the image happens while the boxes
 * are made, clipping to the region only while they are filled.
 */
#include "engine/render/cpu/TriangleFill.h"

#include "engine/render/cpu/ClipBoxes.h"
#include "engine/render/cpu/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace stagekit {
namespace {

// The first pixel whose centre lies at or past `at` (across), past `at` (down).
int firstCentre(double at) { return static_cast<int>(std::ceil(at - 0.5)); }
// A centre exactly on the line belongs to the row above: 2.5 gives 3, while 2.4 gives 2. This
// matches the half-open test in Edge::crosses.
int firstRow(double at) { return static_cast<int>(std::floor(at + 0.5)); }

// A level edge keeps slope 0 and crosses no row, since its half-open range is empty.
struct Edge {
    TrianglePoint top, bottom;
    double slope = 0;  // x a row down
    // Always from the same end, so the two triangles on an edge find the same x.
    Edge(TrianglePoint p, TrianglePoint q) : top(p), bottom(q) {
        if (q.y < p.y || (q.y == p.y && q.x < p.x)) std::swap(top, bottom);
        if (bottom.y > top.y) slope = (bottom.x - top.x) / (bottom.y - top.y);
    }
    // Half open, (top, bottom]: a centre on a vertex's row is in one pair of edges.
    bool crosses(double y) const { return top.y < y && y <= bottom.y; }
    double xAt(double y) const { return top.x + (y - top.y) * slope; }
};

void fillBox(pixel::Word* words, std::ptrdiff_t stride, const pixman_box32_t& b, pixel::Spread colour) {
    using namespace pixel;
    const bool opaque = alpha(colour) == 255;
    // An opaque colour is stored without blending against the pixel below.
    const Word solid = gather(colour);
    for (int y = b.y1; y < b.y2; ++y) {
        Word* row = words + y * stride;
        for (int x = b.x1; x < b.x2; ++x) row[x] = opaque ? solid : gather(over(colour, spread(row[x])));
    }
}

} // namespace

void triangleBoxes(TrianglePoint a, TrianglePoint b, TrianglePoint c, int width, int height,
                   std::vector<pixman_box32_t>& boxes) {
    const Edge edges[3] = {{a, b}, {b, c}, {c, a}};
    const double top = std::min({a.y, b.y, c.y}), bottom = std::max({a.y, b.y, c.y});
    const int rows0 = std::max(0, firstRow(top)), rows1 = std::min(height, firstRow(bottom));
    const std::size_t start = boxes.size();
    for (int row = rows0; row < rows1; ++row) {
        const double y = row + 0.5;
        double xs[2];
        int n = 0;
        for (const Edge& e : edges)
            if (n < 2 && e.crosses(y)) xs[n++] = e.xAt(y);
        // Rounding at the tips can leave a row with fewer than two crossings, so it has no span.
        if (n < 2) continue;
        const int x0 = std::max(0, firstCentre(std::min(xs[0], xs[1])));
        const int x1 = std::min(width, firstCentre(std::max(xs[0], xs[1])));
        if (x1 <= x0) continue;
        // Only boxes added by this call may grow; those before `start` belong to earlier
        // triangles.
        if (boxes.size() > start) {
            pixman_box32_t& last = boxes.back();
            if (last.x1 == x0 && last.x2 == x1 && last.y2 == row) {
                last.y2 = row + 1;
                continue;
            }
        }
        boxes.push_back({x0, row, x1, row + 1});
    }
}

void fillBoxes(pixman_image_t* dst, const pixman_region32_t* clip, Color4B colour,
               const std::vector<pixman_box32_t>& boxes) {
    using namespace pixel;
    if (colour.a == 0) return;
    const unsigned a = colour.a;
    // over() is given premultiplied colour, so each channel is scaled by the alpha first.
    const Spread c = spread(a << 24 | mul8(colour.r, a) << 16 | mul8(colour.g, a) << 8 | mul8(colour.b, a));
    Word* const words = pixman_image_get_data(dst);
    const std::ptrdiff_t stride = pixman_image_get_stride(dst) / 4;
    for (const pixman_box32_t& b : boxes)
        forEachInside(clip, b, [&](const pixman_box32_t& part) { fillBox(words, stride, part, c); });
}

} // namespace stagekit
