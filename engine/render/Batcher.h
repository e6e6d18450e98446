#pragma once
#include "engine/render/Renderer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace stagekit {

class Occlusion;
struct UvBox;

// A screen-aligned box in the units quads come in.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    static Box around(const Vertex* v, std::size_t n);
    void add(const Box& b);
    // Boxes closer than `margin` may share a pixel at their edges.
    bool touches(const Box& b, float margin) const;
};

// Pictures of one texture and blend waiting to be drawn together; the
// batches of a frame are kept (cleared, not freed) from frame to frame.
struct Batch {
    unsigned texture = 0;  // the renderer's own name for the picture
    Blend blend = Blend::Normal;
    // Drawn without blending: an opaque picture at full opacity shows the
    // same pixels either way, and a rasteriser fills it cheaper.
    bool opaque = false;
    Box box;  // covers everything in the batch
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;  // into this batch's vertices, three a triangle
};

// Sorts what a frame draws into batches: quads with the same texture and blend
// mode that follow each other, and also a quad that overlaps none of the
// batches between it and an earlier one of its kind (a screen's buttons with
// their labels and badges interleave textures but rarely overlap each other).
// Only pictures that share no pixel change places, so the picture is the same
// as drawing everything in order. No drawing happens here.
class Batcher {
public:
    // 16-bit indices reach this many vertices.
    static constexpr std::size_t kMaxVertices = 65532;

    // The bound target's extent in the units quads come in, and one of its
    // pixels in those units.
    void setTarget(float width, float height, float pixel);
    float targetWidth() const { return targetW_; }
    float targetHeight() const { return targetH_; }

    // A quad wholly outside the bound target adds nothing to its picture.
    bool outside(const Quad& q) const;
    void addQuad(unsigned texture, Blend blend, bool opaque, const Quad& q);
    void addTriangle(unsigned texture, const Vertex* corners);

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const Batch& operator[](std::size_t i) const { return batches_[i]; }
    // Whether anything waiting samples `texture`.
    bool uses(unsigned texture) const;
    void clear() { count_ = 0; }
    // Leaves out what opaque pictures drawn later cover whole (Occlusion.h);
    // how many pictures and triangles went.
    // `insideOf` names the opaque part of a texture that is not opaque whole.
    std::size_t dropHidden(Occlusion& occlusion, const std::function<UvBox(unsigned)>& insideOf);

private:
    // The batch that takes a picture of `box` drawn with `texture` and `blend`,
    // with room for `vertexCount` more vertices.
    Batch& batchFor(unsigned texture, Blend blend, bool opaque, const Box& box, std::size_t vertexCount);

    std::vector<Batch> batches_;
    std::size_t count_ = 0;  // batches_[0, count_) wait for drawing
    float targetW_ = 0, targetH_ = 0;
    float pixel_ = 1;
};

} // namespace stagekit
