#pragma once
// The parts of a box inside a frame's clip (the tiles it repaints), for the
// compositor's own drawing, which pixman's clipping does not reach.
#include <pixman.h>

namespace stagekit {

// Calls `draw(part)` for each part of `box` inside `clip`, or for the whole
// box where there is no clip. A box wholly inside or outside, as most are,
// costs one lookup and no region.
template <class Draw> void forEachInside(const pixman_region32_t* clip, pixman_box32_t box, Draw&& draw) {
    auto* region = const_cast<pixman_region32_t*>(clip);
    switch (clip ? pixman_region32_contains_rectangle(region, &box) : PIXMAN_REGION_IN) {
    case PIXMAN_REGION_IN: draw(box); return;
    case PIXMAN_REGION_OUT: return;
    case PIXMAN_REGION_PART: break;
    }
    pixman_region32_t part;
    pixman_region32_init_rect(&part, box.x1, box.y1, static_cast<unsigned>(box.x2 - box.x1),
                              static_cast<unsigned>(box.y2 - box.y1));
    pixman_region32_intersect(&part, &part, region);
    int n = 0;
    const pixman_box32_t* inside = pixman_region32_rectangles(&part, &n);
    for (int i = 0; i < n; ++i) draw(inside[i]);
    pixman_region32_fini(&part);
}

} // namespace stagekit
