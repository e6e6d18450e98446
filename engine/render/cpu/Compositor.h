#pragma once
#include "engine/render/Batcher.h"
#include "engine/render/cpu/CpuTextures.h"

namespace stagekit {

// Where design points (y up) land on a destination image (top row first).
struct Placement {
    float scaleX = 1, scaleY = 1;
    float height = 0;  // the destination's height in design points
};

// Composites one batch into `dst` in the order it holds: each quad is its
// picture `src` mapped by the quad's corners, filtered, tinted and faded by
// its colour, added or laid over what is there (with the same sums as a GPU's
// blending of straight alpha); no picture fills with the colour. `triangles`: the batch holds untextured triangles, three
// corners each. An upright quad fills exactly the pixels whose centres it
// covers, as a GPU does; a turned one has its edges smoothed.
void compositeBatch(pixman_image_t* dst, const Batch& batch, const CpuTextures::Source& src, bool triangles,
                    const Placement& at);

} // namespace stagekit
