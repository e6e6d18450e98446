/*
 * Finds the tiles a frame changes by giving each tile a hash of the triangles that reach it and
 * comparing it with the hash from the frame before. plan() runs the comparison and keeps the new
 * hashes for next time, so it has to see every frame that reaches the screen, and setSurface must
 * come first to give the tile grid its size.
 */
#include "engine/render/TileRepaint.h"

#include <algorithm>
#include <cmath>

namespace stagekit {
namespace {

constexpr std::uint64_t kHashSeed = 14695981039346656037ull;

std::uint64_t mixHash(std::uint64_t h, const void* bytes, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

} // namespace

void TileRepaint::setSurface(int width, int height) {
    surfaceW_ = width;
    surfaceH_ = height;
    known_ = false;
}

TileRepaint::Plan TileRepaint::plan(const Batcher& frame, bool endOfFrame, double maxShare) {
    const std::size_t tiles = static_cast<std::size_t>(columns()) * static_cast<std::size_t>(rows());
    changed_.assign(tiles, 1);
    if (!endOfFrame) {
        // The next complete frame then has nothing to compare with: it stores its hashes but is
        // repainted whole, and only the one after can be narrowed to tiles.
        known_ = false;
    } else {
        hash(frame, newHashes_);
        const bool known = known_ && hashes_.size() == tiles;
        // After the swap hashes_ holds this frame and newHashes_ the one before.
        hashes_.swap(newHashes_);
        known_ = true;
        if (known) {
            std::size_t count = 0;
            // Marks the tile and adds the mark, 0 or 1, to the count.
            for (std::size_t i = 0; i < tiles; ++i) count += changed_[i] = hashes_[i] != newHashes_[i];
            repainted_ = count;
            if (count == 0) return Plan::Nothing;
            // With 100 tiles and a share of 0.5, 49 changed tiles are repainted singly, while 50
            // repaint the whole screen.
            if (static_cast<double>(count) < static_cast<double>(tiles) * maxShare) return Plan::Tiles;
            std::fill(changed_.begin(), changed_.end(), 1);
        }
    }
    repainted_ = tiles;
    return Plan::Whole;
}

void TileRepaint::hash(const Batcher& frame, std::vector<std::uint64_t>& into) const {
    const int cols = columns(), rowCount = rows();
    into.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rowCount), kHashSeed);
    const float sx = static_cast<float>(surfaceW_) / frame.targetWidth();
    const float sy = static_cast<float>(surfaceH_) / frame.targetHeight();
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const Batch& b = frame[i];
        const auto gen = generation_.find(b.texture);
        // The generation makes new pixels under the same texture name and corners give a different
        // hash.
        const std::uint32_t key[4] = {b.texture, gen == generation_.end() ? 0u : gen->second,
                                      static_cast<std::uint32_t>(b.blend), b.opaque ? 1u : 0u};
        for (std::size_t k = 0; k + 3 <= b.indices.size(); k += 3) {
            const Vertex* v[3] = {&b.vertices[b.indices[k]], &b.vertices[b.indices[k + 1]], &b.vertices[b.indices[k + 2]]};
            std::uint64_t h = mixHash(kHashSeed, key, sizeof key);
            for (const Vertex* c : v) h = mixHash(h, c, sizeof *c);
            Box all = Box::around(v[0], 1);
            for (const Vertex* c : {v[1], v[2]}) all.add(Box::around(c, 1));
            // A pixel past the corners may take a share of the triangle's edge.
            const int c0 = std::max(0, static_cast<int>(std::floor(all.x0 * sx)) - 1) / kTile;
            const int c1 = std::min(cols - 1, (static_cast<int>(std::ceil(all.x1 * sx)) + 1) / kTile);
            const int r0 = std::max(0, static_cast<int>(std::floor(all.y0 * sy)) - 1) / kTile;
            const int r1 = std::min(rowCount - 1, (static_cast<int>(std::ceil(all.y1 * sy)) + 1) / kTile);
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) {
                    std::uint64_t& t = into[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)];
                    // Mixed in drawing order, so two overlapping triangles that swap places change
                    // the tile's hash.
                    t = mixHash(t, &h, sizeof h);
                }
        }
    }
}

} // namespace stagekit
