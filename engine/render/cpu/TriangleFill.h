#pragma once
// Untextured triangles (shapes, the physics world's outlines) filled as a
// GPU fills them: exactly the pixels whose centres they cover, a centre on a
// left edge or a bottom one (rows counted from the top) included, as upright
// pictures are. Two triangles sharing an edge share no pixel
// and leave none out, so a half-transparent polygon cut into a fan shows no
// seams. pixman's own triangles are smoothed with fifteen samples a row of
// pixels, which costs many times more over a screen of them.
#include "engine/base/Color.h"

#include <pixman.h>

#include <vector>

namespace stagekit {

struct TrianglePoint {
    double x, y;  // destination pixels, top row first
};

// Appends the pixels the triangle covers inside a `width` x `height` image,
// as boxes of whole rows (a run of rows with the same span is one box).
void triangleBoxes(TrianglePoint a, TrianglePoint b, TrianglePoint c, int width, int height,
                   std::vector<pixman_box32_t>& boxes);

// Lays `colour` over every box in turn (boxes that overlap blend twice, as
// triangles do on a GPU), inside `clip` where given. The boxes are thin: a
// pixman composite a box would cost more in setting up than in filling.
void fillBoxes(pixman_image_t* dst, const pixman_region32_t* clip, Color4B colour,
               const std::vector<pixman_box32_t>& boxes);

} // namespace stagekit
