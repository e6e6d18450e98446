#pragma once
#include "engine/render/Batcher.h"
#include "engine/render/cpu/CpuTextures.h"

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace stagekit {

// Where design points (y up) land on a destination image (top row first).
struct Placement {
    float scaleX = 1, scaleY = 1;
    float height = 0;  // the destination's height in design points
};

// Pictures drawn scaled, between pixels or turned the same way frame after
// frame (a stretched background, a title, the reward cards fanned out):
// filtered once into a copy of the size drawn, which later frames copy from. The copy holds the pixels the
// filter gives, so the picture is the same. A picture drawn the same way
// two frames running gets its copy; a copy not drawn from in a frame goes.
class FilteredCopies {
public:
    FilteredCopies() = default;
    ~FilteredCopies();
    FilteredCopies(const FilteredCopies&) = delete;
    FilteredCopies& operator=(const FilteredCopies&) = delete;

    struct Key {
        unsigned texture = 0;
        int width = 0, height = 0;
        std::int32_t matrix[6] = {};  // destination pixels (from the copy's corner) to texels, 16.16
        bool operator==(const Key& k) const;
    };
    // Fills a new copy (cleared, with alpha) with the quad's pixels from its corner.
    using Maker = std::function<void(pixman_image_t* copy)>;
    // The copy for `key`, made now where the picture was drawn this way in
    // the frame before (null while it was not): by `make`, or else from
    // `src` transformed and filtered as it stands.
    pixman_image_t* copyFor(const Key& key, pixman_image_t* src, const Maker& make = {});
    void endFrame();
    std::size_t bytes() const { return bytes_; }

private:
    struct Hash {
        std::size_t operator()(const Key& k) const;
    };
    struct Copy {
        pixman_image_t* image = nullptr;
        bool used = true;
    };
    pixman_image_t* keep(const Key& key, pixman_image_t* copy);
    std::unordered_map<Key, Copy, Hash> copies_;
    std::unordered_map<Key, bool, Hash> seen_, seenNow_;
    std::size_t bytes_ = 0;
};

// Composites one batch into `dst` in the order it holds: each quad is its
// picture `src` mapped by the quad's corners, filtered, tinted and faded by
// its colour, added or laid over what is there (with the same sums as a GPU's
// blending of straight alpha); no picture fills with the colour. `triangles`:
// the batch holds untextured triangles, three corners each (TriangleFill.h).
// An upright quad fills exactly the pixels whose centres it covers, as a GPU
// does; a turned one has its edges smoothed. Nothing is drawn outside `clip`
// (the tiles the frame repaints) where it is given. Upright pictures at full
// colour go through pixman's fast paths; turned, tinted or faded ones through
// our own single pass (QuadRaster.h).
void compositeBatch(pixman_image_t* dst, const pixman_region32_t* clip, const Batch& batch,
                    const CpuTextures::Source& src, bool triangles, const Placement& at,
                    FilteredCopies* copies = nullptr);

// Adds to `region` the pixels the batch's pictures replace whole (upright and
// opaque at full opacity: copied, not blended). Drawn first, nothing need be
// under them.
void addReplacedPixels(const Batch& batch, const Placement& at, pixman_region32_t* region);

} // namespace stagekit
