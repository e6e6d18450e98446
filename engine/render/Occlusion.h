#pragma once
#include "engine/render/Batcher.h"
#include "engine/render/PngFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace stagekit {

// A picture's texture coordinates, 0..1 (v = 0 at its top).
struct UvBox {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool empty() const { return u1 <= u0 || v1 <= v0; }
};
// The part of a picture whose filtered samples are opaque: its opaque inside
// less a texel all round, which a filter mixes with what lies past it.
UvBox opaqueSamples(const RgbaImage& image);

// Leaves out of a frame the pictures and shapes that an opaque picture drawn
// later in it covers whole: a physics world's debug view under the pit's sky,
// the world behind a full-screen popup. Neither renderer then fills their
// pixels, and the tiles they alone changed are not repainted; what the frame
// shows is the same.
//
// Only an upright picture at full opacity, laid over without adding, hides
// what is under it: all of it where its every texel is opaque, else the part
// of it its opaque inside shows (a card within its rounded corners, a help
// card over a pit of falling blocks), where the renderer names that inside
// (the compositor does; through GL only pictures opaque whole hide). The
// screen is cut into cells of a few pixels: a cell is covered when it lies
// wholly inside such a picture, one pixel in from its edges, and something is
// left out only where every cell it reaches into, one pixel past its corners,
// is covered by what comes after it. Order is kept: the batcher lets a
// picture join an earlier batch only past pictures it does not touch.
class Occlusion {
public:
    // The opaque part of a texture by the renderer's name for it (empty for none).
    using InsideOf = std::function<UvBox(unsigned texture)>;

    // The batches of one target, `pixel` design units a pixel (the larger, where
    // the two sides differ); returns how many pictures and triangles it left out.
    std::size_t dropHidden(std::vector<Batch>& batches, std::size_t count, float width, float height, float pixel,
                           const InsideOf& insideOf);

private:
    // Whether every cell the box reaches into, a pixel past it, is covered.
    bool covered(const Box& b) const;
    void cover(const Box& b);

    float cell_ = 1, width_ = 0, height_ = 0, pixel_ = 1;
    int cols_ = 0, rows_ = 0;
    bool any_ = false;
    std::vector<std::uint8_t> grid_;
    std::vector<char> hidden_;
    std::vector<UvBox> insides_;
    std::vector<Vertex> keptVertices_;
    std::vector<std::uint16_t> keptIndices_;
};

} // namespace stagekit
