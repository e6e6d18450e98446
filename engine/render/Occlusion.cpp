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

} // namespace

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
                                  float pixel) {
    if (width <= 0 || height <= 0 || pixel <= 0) return 0;
    // Nothing hides anything without an opaque picture.
    bool anyOpaque = false;
    for (std::size_t i = 0; i < count && !anyOpaque; ++i)
        anyOpaque = batches[i].opaque && batches[i].blend == Blend::Normal;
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
        const bool hides = b.opaque && b.blend == Blend::Normal && quads;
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
            if (hides && opaqueCorners(v) && upright(v, pixel)) cover(box);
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
