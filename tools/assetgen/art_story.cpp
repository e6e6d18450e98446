// The comic of the opening story, told in twelve panels.
#include <cmath>

#include "art.h"

namespace assetgen {

namespace {

// Paints one numbered panel of a picture story onto a cairo canvas. drawStory, stored in the
// drawer table under "story", takes the panel number from the canvas and fills a rounded sky with
// panelFrame. It then clips to that same shape and paints one scene from back to front, with the
// caption text last. The clip has to be dropped before panelBorder strokes the frame, so the order
// of these steps matters. The helpers share nothing but the cairo context and its current path.
void panelFrame(cairo_t* cr, double w, double h, RGB bgTop, RGB bgBottom) {
    roundRect(cr, 4, 4, w - 8, h - 8, 24);
    fillGradient(cr, 0, bgTop, h, bgBottom);
}

// Traces the same rectangle as panelFrame and the clip. Half of the 10 wide stroke falls outside
// that shape, so this has to run after the clip is gone or the frame would lose its outer half.
void panelBorder(cairo_t* cr, double w, double h) {
    roundRect(cr, 4, 4, w - 8, h - 8, 24);
    strokeEdged(cr, pal::white, 10, pal::outline, 4);
}

void caption(cairo_t* cr, double w, double h, const std::string& s) {
    // The strip takes a fifth of the panel's height but stops growing at 56: a panel 200 high gets
    // 40, and from 280 upwards it stays 56. The text size and its middle line both follow from ch.
    double ch = std::min(56.0, h * 0.2);
    roundRect(cr, 18, h - ch - 14, w - 36, ch, ch / 2);
    setColor(cr, pal::white, 0.92);
    cairo_fill_preserve(cr);
    setColor(cr, pal::outline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    text(cr, s, w / 2, h - ch / 2 - 14, ch * 0.58, pal::outline, pal::white, 0, w - 70, Face::Reading);
}

void ground(cairo_t* cr, double w, double h, double y, RGB c) {
    cairo_new_path(cr);
    // The shape runs out to the square corners of the picture. The caller's clip trims it to the
    // rounded panel.
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, y);
    cairo_curve_to(cr, w * 0.3, y - 20, w * 0.6, y + 20, w, y - 6);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    fillOutline(cr, c, 4, darker(c, 0.35));
}

void grumpyCloud(cairo_t* cr, double cx, double cy, double w, bool happy) {
    cloud(cr, cx, cy, w, w * 0.5, happy ? pal::white : hex(0xa9b0c8), 5);
    for (int side = -1; side <= 1; side += 2) {
        circlePath(cr, cx + side * w * 0.1, cy + w * 0.06, w * 0.035);
        setColor(cr, pal::outline);
        cairo_fill(cr);
        if (!happy) {  // cross eyebrows
            // The outer end of the brow is higher than the inner end (y grows downwards), so both
            // slope towards the nose. The factor side mirrors the same numbers to the left and
            // right.
            cairo_move_to(cr, cx + side * w * 0.16, cy - w * 0.02);
            cairo_line_to(cr, cx + side * w * 0.05, cy + w * 0.02);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
    }
    cairo_new_path(cr);
    // Cairo's angles grow clockwise on screen, so 0.1 to 0.9 pi passes through the bottom and
    // gives a smile. The negative arc runs backwards over the top and gives a turned-down mouth.
    if (happy) cairo_arc(cr, cx, cy + w * 0.12, w * 0.07, 0.1 * M_PI, 0.9 * M_PI);
    else cairo_arc_negative(cr, cx, cy + w * 0.2, w * 0.06, -0.15 * M_PI, -0.85 * M_PI);
    setColor(cr, pal::outline);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void drawStory(Canvas& c) {
    cairo_t* cr = c.cr;
    int n = c.n();
    double w = c.w, h = c.h;
    RGB skyT = hex(0x7fd3ff), skyB = hex(0xe3f7ff);
    if (n == 2) skyT = hex(0x8d93b8);
    panelFrame(cr, w, h, skyT, skyB);
    cairo_save(cr);
    // The path is traced again because cairo_clip needs one to work on. Everything up to
    // cairo_restore is cut to the rounded shape, so scenery may run past the edges.
    roundRect(cr, 4, 4, w - 8, h - 8, 24);
    cairo_clip(cr);
    switch (n) {
        case 1:  // Tally loves numbers
            ground(cr, w, h, h * 0.72, pal::grass);
            drawKid(cr, 1, w * 0.3, h * 0.42, 1.2, Eyes::Open, 80);
            text(cr, "1", w * 0.58, h * 0.25, 60, pal::red, pal::outline, 8);
            text(cr, "2", w * 0.72, h * 0.38, 60, pal::blue, pal::outline, 8);
            text(cr, "3", w * 0.86, h * 0.22, 60, pal::grass, pal::outline, 8);
            caption(cr, w, h, c.t(c.p("caption")));
            break;
        case 2:  // the naughty cloud takes the coins
            ground(cr, w, h, h * 0.75, pal::grassDark);
            grumpyCloud(cr, w * 0.5, h * 0.3, w * 0.5, false);
            // Five coins from 0.34 w to 0.66 w, centred under the cloud. Odd ones hang 10 lower,
            // which makes a zigzag.
            for (int i = 0; i < 5; ++i) coin(cr, w * 0.34 + i * w * 0.08, h * 0.58 + (i % 2) * 10, 16, 3);
            caption(cr, w, h, c.t(c.p("caption")));
            break;
        case 3:  // off they go
            ground(cr, w, h, h * 0.7, pal::grass);
            for (int i = 0; i < 4; ++i) drawTree(cr, w * 0.1 + i * w * 0.26, h * 0.72, 90, pal::grassDark);
            drawKid(cr, 1, w * 0.42, h * 0.4, 1.0, Eyes::Open, 60, false);
            drawKid(cr, 2, w * 0.56, h * 0.38, 0.9, Eyes::Open, 60, false);
            // Painted after kids 1 and 2 so that the vehicle overlaps them and they appear to sit
            // in it.
            drawVehicle(cr, 1, w * 0.5, h * 0.58, 1.25);
            drawKid(cr, 3, w * 0.8, h * 0.42, 0.9);
            drawVehicle(cr, 3, w * 0.8, h * 0.62, 1.0);
            caption(cr, w, h, c.t(c.p("caption")));
            break;
        case 4:  // signs ask sums (low on the panel: panel 6 hangs over its upper right)
            ground(cr, w, h, h * 0.78, pal::grass);
            roundRect(cr, w * 0.45, h * 0.47, w * 0.44, h * 0.27, 16);
            fillOutline(cr, pal::cream, 5, pal::wood);
            text(cr, "2 + 1", w * 0.67, h * 0.605, 46, pal::outline, pal::white, 0);
            drawKid(cr, 1, w * 0.24, h * 0.48, 1.0, Eyes::Open, -1);
            caption(cr, w, h, c.t(c.p("caption")));
            break;
        case 5:  // rockets too
            drawRocket(cr, w * 0.5, h * 0.38, w * 0.6, pal::blue, 2, false);
            text(cr, "3 + 3", w * 0.47, h * 0.38, 38, pal::outline, pal::white, 0);
            caption(cr, w, h, c.t(c.p("caption")));
            break;
        case 6:  // what to do
            // Here the caption is the picture itself, large and centred, so the usual strip is not
            // drawn.
            text(cr, c.t(c.p("caption")), w / 2, h * 0.5, 40, pal::orange, pal::outline, 7, w - 40);
            break;
        case 7:  // a right answer jumps the house
            ground(cr, w, h, h * 0.78, pal::grass);
            drawHouse(cr, w * 0.62, h * 0.6, 150, 150);
            cairo_new_path(cr);
            cairo_move_to(cr, w * 0.15, h * 0.62);
            cairo_curve_to(cr, w * 0.35, h * 0.05, w * 0.65, h * 0.05, w * 0.85, h * 0.35);
            {
                // The block keeps this initialised array out of the scope of the later case
                // labels, since C++ does not allow a jump past it.
                double dash[] = {10, 10};
                cairo_set_dash(cr, dash, 2, 0);
                setColor(cr, pal::white);
                cairo_set_line_width(cr, 5);
                cairo_stroke(cr);
                // Dashes stay set on the context. Without this reset the outlines of the kid, the
                // vehicle and the caption below would be dashed too.
                cairo_set_dash(cr, nullptr, 0, 0);
            }
            drawKid(cr, 1, w * 0.82, h * 0.22, 0.7, Eyes::Open, -1, false);
            drawVehicle(cr, 1, w * 0.82, h * 0.34, 0.7);
            caption(cr, w, h, c.t(c.p("caption")));
            break;
        case 8:  // coins to collect
            ground(cr, w, h, h * 0.78, pal::grass);
            // Two rows of four, 44 apart. With a radius of 18 that leaves about 8 between
            // neighbours, and the step is in pixels, so it does not scale with the panel.
            for (int r = 0; r < 2; ++r)
                for (int col = 0; col < 4; ++col) coin(cr, w * 0.55 + col * 44, h * 0.35 + r * 44, 18, 3);
            drawKid(cr, 2, w * 0.22, h * 0.44, 0.75, Eyes::Open, -1, false);
            drawVehicle(cr, 2, w * 0.22, h * 0.58, 0.8);
            caption(cr, w, h, c.t(c.p("caption")));
            break;
        case 9:  // treasure
            ground(cr, w, h, h * 0.74, hex(0xf2d59a));
            drawChest(cr, w * 0.5, h * 0.5, 170, 140, true);
            caption(cr, w, h, c.t(c.p("caption")));
            break;
        case 10:  // the cloud is sorry
            ground(cr, w, h, h * 0.76, pal::grass);
            grumpyCloud(cr, w * 0.62, h * 0.3, w * 0.42, true);
            drawKid(cr, 1, w * 0.22, h * 0.5, 0.9, Eyes::Open, 80);
            for (int i = 0; i < 3; ++i) coin(cr, w * 0.42 + i * 34, h * 0.58, 15, 3);
            caption(cr, w, h, c.t(c.p("caption")));
            break;
        case 11:  // stars
            for (int i = 0; i < 3; ++i) {
                // The stars stand at 0.28, 0.50 and 0.72 of the width, with the middle one raised
                // by 20.
                starPath(cr, w * 0.28 + i * w * 0.22, h * 0.42 - (i == 1 ? 20 : 0), 60, 28);
                fillOutline(cr, pal::sun, 5);
            }
            caption(cr, w, h, c.t(c.p("caption")));
            break;
        // Being the default, this scene is also drawn for a number outside 1 to 11.
        default:  // your turn
            ground(cr, w, h, h * 0.76, pal::grass);
            drawKid(cr, 1, w * 0.25, h * 0.45, 1.0, Eyes::Open, 100);
            drawKid(cr, 2, w * 0.5, h * 0.47, 0.9, Eyes::Open, 90);
            drawKid(cr, 3, w * 0.75, h * 0.47, 0.9, Eyes::Open, 90);
            caption(cr, w, h, c.t(c.p("caption")));
            break;
    }
    cairo_restore(cr);
    panelBorder(cr, w, h);
}

}  // namespace

void addStoryDrawers(DrawerTable& t) { t["story"] = drawStory; }

}  // namespace assetgen
