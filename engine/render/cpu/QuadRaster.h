#pragma once
// One picture mapped onto one quad, sampled, tinted, faded and blended in a
// single pass over the pixels it reaches.
//
// A screen's particles (snow, sand, sparks, smoke) are hundreds of small
// pictures a frame, turned, tinted and fading. pixman draws a turned picture
// on its general path (fetch the bounding box, multiply by the mask, then
// combine: three passes, the corners of the box included), and a tinted one
// laid over takes two such composites. Here each row visits only the pixels
// whose sample can touch the picture, and every pixel is finished in one go,
// with the same sums as those composites: the picture's premultiplied colour
// times the tint and the opacity, then copied, added or laid over.
#include "engine/base/Color.h"

#include <cstdint>

typedef union pixman_image pixman_image_t;
typedef struct pixman_region32 pixman_region32_t;

namespace stagekit {

struct QuadRaster {
    enum class Op { Copy, Add, Over };

    pixman_image_t* dst = nullptr;  // a8r8g8b8 or x8r8g8b8
    pixman_image_t* src = nullptr;  // a8r8g8b8 or x8r8g8b8, premultiplied
    // Destination pixels to texels: texel = m * (x + 0.5, y + 0.5), as pixman samples.
    double m[2][3] = {{1, 0, 0}, {0, 1, 0}};
    // The texels the quad shows, [x0, x1) x [y0, y1). Past them a turned quad
    // samples nothing (its outline comes out smooth); an upright one samples
    // the nearest edge texel, as a GPU clamps.
    int texX0 = 0, texY0 = 0, texX1 = 0, texY1 = 0;
    bool clamp = false;
    bool bilinear = true;
    Color4B colour;  // the tint (straight) and the opacity
    Op op = Op::Over;

    // Whether a picture of this format can be drawn here.
    static bool takes(pixman_image_t* image);
    // Draws over the destination pixels [x0, x1) x [y0, y1), cut to `clip` where given.
    void draw(int x0, int y0, int x1, int y1, const pixman_region32_t* clip) const;

private:
    void drawBox(int x0, int y0, int x1, int y1) const;
    bool unitScale(int width, int height) const;
    bool axisAligned(int width, int height) const;
    void drawUprightRows(int x0, int y0, int x1, int y1) const;
    void drawShiftedRows(int x0, int y0, int x1, int y1) const;
};

} // namespace stagekit
