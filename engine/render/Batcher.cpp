#include "engine/render/Batcher.h"

#include "engine/render/Occlusion.h"

#include <algorithm>

namespace stagekit {
namespace {
// How many batches back a quad may join one of its kind: enough for a row of
// buttons with a label and a badge each, few enough that a frame of a thousand
// single pictures stays cheap to sort.
constexpr std::size_t kLookBack = 16;
} // namespace

Box Box::around(const Vertex* v, std::size_t n) {
    Box b{v[0].x, v[0].y, v[0].x, v[0].y};
    for (std::size_t i = 1; i < n; ++i) {
        b.x0 = std::min(b.x0, v[i].x), b.x1 = std::max(b.x1, v[i].x);
        b.y0 = std::min(b.y0, v[i].y), b.y1 = std::max(b.y1, v[i].y);
    }
    return b;
}

void Box::add(const Box& b) {
    x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
}

bool Box::touches(const Box& b, float margin) const {
    return x0 < b.x1 + margin && b.x0 < x1 + margin && y0 < b.y1 + margin && b.y0 < y1 + margin;
}

void Batcher::setTarget(float width, float height, float pixel) {
    targetW_ = width;
    targetH_ = height;
    pixel_ = pixel;
}

bool Batcher::outside(const Quad& q) const {
    const Box b = Box::around(&q.bl, 4);
    return b.x1 < 0 || b.x0 > targetW_ || b.y1 < 0 || b.y0 > targetH_;
}

bool Batcher::uses(unsigned texture) const {
    for (std::size_t i = 0; i < count_; ++i)
        if (batches_[i].texture == texture) return true;
    return false;
}

Batch& Batcher::batchFor(unsigned texture, Blend blend, bool opaque, const Box& box, std::size_t vertexCount) {
    // Back through the waiting batches to the latest of the same kind, as long
    // as the picture would not pass under or over anything it touches.
    for (std::size_t i = count_, seen = 0; i-- > 0 && seen < kLookBack; ++seen) {
        Batch& b = batches_[i];
        if (b.texture == texture && b.blend == blend && b.opaque == opaque) {
            if (b.vertices.size() + vertexCount > kMaxVertices) break;
            b.box.add(box);
            return b;
        }
        if (b.box.touches(box, pixel_)) break;
    }
    if (count_ == batches_.size()) batches_.emplace_back();
    Batch& b = batches_[count_++];
    b.texture = texture;
    b.blend = blend;
    b.opaque = opaque;
    b.box = box;
    b.vertices.clear();
    b.indices.clear();
    return b;
}

void Batcher::addQuad(unsigned texture, Blend blend, bool opaque, const Quad& q) {
    Batch& b = batchFor(texture, blend, opaque, Box::around(&q.bl, 4), 4);
    const auto base = static_cast<std::uint16_t>(b.vertices.size());
    b.vertices.insert(b.vertices.end(), {q.bl, q.br, q.tl, q.tr});
    const std::uint16_t idx[6] = {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                                  static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 1),
                                  static_cast<std::uint16_t>(base + 3)};
    b.indices.insert(b.indices.end(), idx, idx + 6);
}

std::size_t Batcher::dropHidden(Occlusion& occlusion, const std::function<UvBox(unsigned)>& insideOf) {
    return occlusion.dropHidden(batches_, count_, targetW_, targetH_, pixel_, insideOf);
}

void Batcher::addTriangle(unsigned texture, const Vertex* corners) {
    Batch& b = batchFor(texture, Blend::Normal, false, Box::around(corners, 3), 3);
    for (std::size_t k = 0; k < 3; ++k) {
        b.indices.push_back(static_cast<std::uint16_t>(b.vertices.size()));
        b.vertices.push_back(corners[k]);
    }
}

} // namespace stagekit
