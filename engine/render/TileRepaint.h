#pragma once
#include "engine/render/Batcher.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace stagekit {

// Which 16-pixel tiles of a screen that keeps its pixels from one frame to the
// next a frame changes. A rasteriser pays for every pixel it fills, and on a
// menu where snow, clouds and sparkles move a little everywhere a third of the
// tiles change in a frame. Which tiles changed is known from what the frame
// draws: each tile's hash is the sequence of what covers it, in the order
// drawn (each triangle's corners, colours and texture coordinates, its
// texture's pixels' generation and its blend). A frame drawn in several parts
// (a drawing target, a glyph added mid-frame) is repainted whole, and so is
// the next. No drawing happens here.
class TileRepaint {
public:
    // The side of a tile, in surface pixels.
    static constexpr int kTile = 16;
    enum class Plan { Nothing, Tiles, Whole };

    // The screen's size in pixels; its tiles are not known until the next whole frame.
    void setSurface(int width, int height);
    // The screen no longer shows what the hashes say: the next frame repaints all.
    void forget() { known_ = false; }
    // A texture's pixels change: every tile showing it changes with them.
    void pixelsChanged(unsigned texture) { ++generation_[texture]; }
    void dropTexture(unsigned texture) { generation_.erase(texture); }

    // What the screen needs before the frame's pictures in `frame` reach it:
    // nothing (it shows them already), the changed() tiles, or everything.
    // `endOfFrame` false: part of the frame goes out before the rest is known.
    // Past `maxShare` of the tiles changed, repainting them all is the cheaper.
    Plan plan(const Batcher& frame, bool endOfFrame, double maxShare);
    // By tile, row by row from the bottom (design y runs up): whether the last plan repaints it.
    const std::vector<char>& changed() const { return changed_; }
    std::size_t repaintedLastFrame() const { return repainted_; }

    int columns() const { return (surfaceW_ + kTile - 1) / kTile; }
    int rows() const { return (surfaceH_ + kTile - 1) / kTile; }
    int surfaceWidth() const { return surfaceW_; }
    int surfaceHeight() const { return surfaceH_; }

private:
    void hash(const Batcher& frame, std::vector<std::uint64_t>& into) const;

    int surfaceW_ = 0, surfaceH_ = 0;
    bool known_ = false;  // hashes_ describe what the screen shows
    std::vector<std::uint64_t> hashes_, newHashes_;
    std::vector<char> changed_;
    std::size_t repainted_ = 0;
    // Bumped whenever a texture's pixels change.
    std::unordered_map<unsigned, std::uint32_t> generation_;
};

} // namespace stagekit
