// Backgrounds, the cast and the things of the adventure.
#include <algorithm>
#include <cmath>

#include "art.h"

namespace assetgen {

namespace {

// The two fallbacks differ. A number other than 1, 2 or 3 gets the teal shirt of kid 3 but the
// plain skin of kid 1, so a fourth kid needs a case in both functions.
RGB kidShirt(int who) { return who == 1 ? pal::red : who == 2 ? pal::purple : pal::teal; }
RGB kidSkin(int who) { return who == 3 ? hex(0x93e26a) : who == 2 ? hex(0xf4c08e) : pal::skin; }

// A smooth periodic ridge: repeats exactly every `period` pixels so tiles join.
double ridge(double x, double period, const double* amps, int n, double phase) {
    // Each wave k runs k + 1 whole cycles in one period, so the sum returns to its start at the
    // join. The phase grows unevenly with k, which keeps the crests from lining up. The result
    // never leaves plus or minus the sum of the amplitudes: 22, 12 and 6 give at most 40 pixels
    // either way. A positive value means up.
    double y = 0;
    for (int k = 0; k < n; ++k) y += amps[k] * std::sin(2 * M_PI * (k + 1) * x / period + phase * (k + 1.3));
    return y;
}

// Only builds the closed outline, replacing any path still pending; the caller fills it or clips
// to it. For a strip that tiles, the width must be a whole number of periods. The callers here
// pass the width itself or half of it.
void ridgePath(cairo_t* cr, double w, double h, double base, const double* amps, int n, double phase, double period) {
    // The sides and the foot lie off the picture, so an outline shows only on
    // the ridge: strips laid end to end then meet without a dark seam.
    constexpr double kOff = 8;
    cairo_new_path(cr);
    cairo_move_to(cr, -kOff, h + kOff);
    // A sample every 4 pixels is fine enough for these slow waves. At a width of 2048 the samples
    // run from -8 to 2056, so the line has already left the picture when the sides drop to the
    // foot.
    for (double x = -kOff; x <= w + kOff; x += 4) cairo_line_to(cr, x, base - ridge(x, period, amps, n, phase));
    cairo_line_to(cr, w + kOff, h + kOff);
    cairo_close_path(cr);
}

// Covers the whole picture, so it has to be the first layer; whatever was drawn before it would
// vanish.
void skyGradient(cairo_t* cr, double w, double h, RGB top, RGB bottom) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillGradient(cr, 0, top, h, bottom);
}

void sun(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        cairo_move_to(cr, cx + std::cos(a) * r * 1.15, cy + std::sin(a) * r * 1.15);
        cairo_line_to(cr, cx + std::cos(a) * r * 1.5, cy + std::sin(a) * r * 1.5);
    }
    setColor(cr, pal::sun);
    cairo_set_line_width(cr, r * 0.16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    circlePath(cr, cx, cy, r);
    fillOutline(cr, pal::sun, 4, pal::orange);
    circlePath(cr, cx - r * 0.3, cy - r * 0.1, r * 0.09);
    circlePath(cr, cx + r * 0.3, cy - r * 0.1, r * 0.09);
    setColor(cr, pal::outline);
    cairo_fill(cr);
    // An arc is joined by a straight line to any current point, so the path is emptied first. With
    // y growing downwards, the angles from 0.2 to 0.8 pi pass through the bottom of the circle,
    // which turns the mouth into a smile.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + r * 0.1, r * 0.35, 0.2 * M_PI, 0.8 * M_PI);
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
}

// The petals sit at distance r with radius 0.75 r, so a flower reaches 1.75 r from its centre, or
// 10.5 pixels for r = 6. The heart comes last to cover the place where the petals meet.
void flower(cairo_t* cr, double x, double y, double r, RGB c) {
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * M_PI / 5;
        circlePath(cr, x + std::cos(a) * r, y + std::sin(a) * r, r * 0.75);
        setColor(cr, c);
        cairo_fill(cr);
    }
    circlePath(cr, x, y, r * 0.6);
    setColor(cr, pal::sun);
    cairo_fill(cr);
}

// The rows in theme() fill these fields by position. A field added, removed or moved here has to
// change in each row as well, or the colours shift to the wrong part without any compile error.
struct Theme {
    RGB skyTop, skyBottom, far, farCap, near, ground, groundTop, road, cloud;
};

// Picks the palette by operator number. Operator 1 has no case of its own: it shares the default
// row with any number not listed.
Theme theme(int op) {
    switch (op) {
        case 2: return {hex(0xffc58a), hex(0xffeec4), hex(0xe9a45a), hex(0xf6c983), hex(0xf0b86a), hex(0xe8b060), hex(0xf7d08a), hex(0xc98a4a), hex(0xfff6e6)};
        case 3: return {hex(0x9fd8ff), hex(0xe9f7ff), hex(0x8fb3e0), pal::white, hex(0x3f8f6b), hex(0xdde9f7), pal::white, hex(0xb9cde6), pal::white};
        case 4: return {hex(0x8c6fd6), hex(0xffb58a), hex(0x6e4fa8), hex(0xc9a4f0), hex(0xd07a3a), hex(0xa8643a), hex(0xe39a4a), hex(0x7b4a2e), hex(0xffd6e8)};
        case 5: return {hex(0x6fc8ff), hex(0xd6f2ff), hex(0x2f8fd9), hex(0x7fd0ff), hex(0x33cbb7), hex(0xf2d59a), hex(0xffe7b0), hex(0xb5874f), pal::white};
        default: return {hex(0x6fcfff), hex(0xd8f4ff), hex(0x7fc6a0), hex(0xc8ecd6), pal::grass, hex(0x9a6b3d), pal::grass, hex(0xc99a62), pal::white};
    }
}

// Far background strip of the adventure, two screens wide and seamless.
void drawMountainStrip(Canvas& c) {
    cairo_t* cr = c.cr;
    int op = c.n();
    Theme t = theme(op);
    skyGradient(cr, c.w, c.h, t.skyTop, t.skyBottom);
    // Operator 4 gets a large plain disc low in the sky, operator 3 no sun, the others the smiling
    // one. All of this is painted before the ridges, so the hills can cover its lower part.
    if (op == 4) {
        circlePath(cr, c.w * 0.3, c.h * 0.55, 90);
        setColor(cr, hex(0xffe08a), 0.9);
        cairo_fill(cr);
    } else if (op != 3) {
        sun(cr, c.w * 0.25, c.h * 0.17, 55);
    }
    if (op == 5) {  // the sea with islands
        double a1[] = {22, 12, 6};
        // Half the width as period gives two equal groups of islands and still closes at the
        // strip's edge. The sea is laid over the foot of the ridge next, so land shows only where
        // the ridge rises above 0.52 of the height.
        ridgePath(cr, c.w, c.h, c.h * 0.5, a1, 3, 1.0, c.w / 2);
        setColor(cr, hex(0x5fbf6a));
        cairo_fill(cr);
        cairo_rectangle(cr, 0, c.h * 0.52, c.w, c.h * 0.48);
        fillGradient(cr, c.h * 0.52, hex(0x4fb6f0), c.h, hex(0x1f7fc9));
        // Each crest stays inside its own 128 pixel cell: the centre is at 64, or 96 in odd rows,
        // and the radius is 22, so it spans 42 to 118 at most. No crest is cut at the join as long
        // as the width is a multiple of 128.
        for (int row = 0; row < 6; ++row)
            for (double x = 0; x < c.w; x += 128) {
                double y = c.h * 0.58 + row * 45;
                cairo_new_path(cr);
                cairo_arc(cr, x + 64 + (row % 2) * 32, y, 22, 1.15 * M_PI, 1.85 * M_PI);
                setColor(cr, pal::white, 0.5);
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
            }
        // Operator 5 is finished here; the mountains, trees and cacti below are for the other
        // operators.
        return;
    }
    double far[] = {60, 35, 20, 10};
    ridgePath(cr, c.w, c.h, c.h * 0.45, far, 4, 0.7, c.w);
    fillOutline(cr, t.far, 4, darker(t.far, 0.3));
    if (op == 3 || op == 1) {  // caps on the far peaks
        // The far ridge serves as a clip so the cap colour lands on the peaks and not on the sky.
        // A clip can only shrink, so the save and restore around it are what let the nearer hills
        // draw freely again.
        cairo_save(cr);
        ridgePath(cr, c.w, c.h, c.h * 0.45, far, 4, 0.7, c.w);
        cairo_clip(cr);
        double capAmps[] = {60, 35, 20, 10};
        ridgePath(cr, c.w, c.h, c.h * 0.45 + 10, capAmps, 4, 0.7, c.w);
        cairo_new_path(cr);
        // The snow line is flat, at 0.4 of the height, while the ridge swings around 0.45. In a
        // strip 600 pixels high that is 240 against 270, so only peaks more than 30 pixels above
        // the middle line get a cap.
        cairo_rectangle(cr, 0, 0, c.w, c.h * 0.4);
        setColor(cr, t.farCap, 0.9);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    double mid[] = {40, 25, 12, 6, 4};
    // These amplitudes, the count 5 and the phase 2.1 are used again below to find the ground
    // under each cactus and tree. Change them in all the calls together, or the plants float or
    // sink.
    ridgePath(cr, c.w, c.h, c.h * 0.6, mid, 5, 2.1, c.w);
    fillOutline(cr, mix(t.far, t.near, 0.5), 4, darker(t.near, 0.3));
    if (op == 2) {  // cacti standing on the dunes
        for (int i = 0; i < 8; ++i) {
            // Eight cacti 256 pixels apart suit a strip 2048 wide. They stand from x = 120 to 1912
            // and reach 40 pixels to each side, so none touches the join. The 10 added to y pushes
            // the foot below the ridge line, which hides it on slopes.
            double x = 120 + i * 256, y = c.h * 0.6 - ridge(x, c.w, mid, 5, 2.1) + 10;
            roundRect(cr, x - 12, y - 90, 24, 95, 12);
            roundRect(cr, x - 40, y - 65, 16, 40, 8);
            roundRect(cr, x + 24, y - 75, 16, 40, 8);
            fillOutline(cr, hex(0x5dbb63), 3, darker(hex(0x5dbb63), 0.4));
        }
    } else {
        for (int i = 0; i < 16; ++i) {  // a row of round trees
            // Sixteen trees at 128 pixel steps fill 2048 pixels, from x = 64 to 1984. The tallest
            // is 98 high and its crown about 39 wide on each side, so no tree crosses the edge and
            // none needs a twin there. The extra 18 pixels bury the trunk's foot.
            double x = 64 + i * 128, y = c.h * 0.6 - ridge(x, c.w, mid, 5, 2.1) + 18;
            drawTree(cr, x, y, 70 + (i % 3) * 14, op == 3 ? hex(0x3f8f6b) : op == 4 ? hex(0xe2793a) : pal::grassDark);
        }
    }
}

// Middle strip: a band of bushes and flowers (operator 1) or snowy pines (operator 3).
void drawGrassStrip(Canvas& c) {
    cairo_t* cr = c.cr;
    int op = c.n();
    // The ridge calls that place the pines and bushes must use the same amplitudes, base and phase
    // as the outline, so the plants follow the ground.
    double a[] = {14, 8, 5};
    ridgePath(cr, c.w, c.h, c.h * 0.35, a, 3, 0.4, c.w);
    // The clip keeps what lies above a wavy lower edge, between 24 and 4 pixels from the bottom.
    // Without it the band would be filled straight down to the picture's edge, because the ridge
    // outline has its foot below the picture. Eight full waves fit the width, so this edge joins
    // up too.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    for (double x = 0; x <= c.w; x += 4) cairo_line_to(cr, x, c.h - 14 - 10 * std::sin(2 * M_PI * 8 * x / c.w));
    cairo_line_to(cr, c.w, 0);
    cairo_close_path(cr);
    cairo_clip(cr);
    ridgePath(cr, c.w, c.h, c.h * 0.35, a, 3, 0.4, c.w);
    if (op == 3) {
        fillOutline(cr, hex(0xeef6ff), 4, hex(0x9fb8d8));
        // Each pine is 52 pixels wide in a 64 pixel cell, from 6 to 58 in the first one, so no
        // pine is cut at the join and the row needs no extra trees. The heights cycle through 60,
        // 78 and 96.
        for (int i = 0; i < 32; ++i) {
            double x = 32 + i * 64, y = c.h * 0.35 - ridge(x, c.w, a, 3, 0.4) + 10;
            double hh = 60 + (i % 3) * 18;
            cairo_move_to(cr, x, y - hh);
            cairo_line_to(cr, x + 26, y);
            cairo_line_to(cr, x - 26, y);
            cairo_close_path(cr);
            fillOutline(cr, hex(0x3f9a6e), 3, darker(hex(0x3f9a6e), 0.4));
            // The snow cap is 22 high and 10 wide on each side. A pine 60 high is about 9.5 wide
            // there and the taller ones are narrower, so the snow hangs a little over the edge.
            cairo_move_to(cr, x, y - hh);
            cairo_line_to(cr, x + 10, y - hh + 22);
            cairo_line_to(cr, x - 10, y - hh + 22);
            cairo_close_path(cr);
            setColor(cr, pal::white);
            cairo_fill(cr);
        }
        // This early exit needs its own restore, or the wavy clip would stay on the context.
        cairo_restore(cr);
        return;
    }
    fillOutline(cr, hex(0x8fdc5a), 4, pal::grassDark);
    // One bush more on each side, the twin of the one across the wrap, so the
    // bushes cut by an edge go on in the next strip.
    for (int i = -1; i <= 32; ++i) {
        // Maps -1 to 31 and 32 to 0, so a twin has the size and flower of the bush it repeats. The
        // 32 is added first because the remainder of a negative number is negative in C++. The
        // ridge repeats with the width, so the height agrees as well.
        const int k = (i + 32) % 32;
        double x = 32 + i * 64, y = c.h * 0.35 - ridge(x, c.w, a, 3, 0.4);
        // The radius cycles through 26, 32 and 38 at a spacing of 64, so neighbours touch or
        // overlap. That is also why a bush near the edge can be cut by it. Bush 31, at x = 2016
        // with radius 32, reaches 2048, and its outline goes past that.
        circlePath(cr, x, y + 6, 26 + (k % 3) * 6);
        fillOutline(cr, pal::grassDark, 3, darker(pal::grassDark, 0.3));
        RGB fc[] = {pal::pink, pal::sun, pal::white, pal::red};
        flower(cr, x + 14, y + 40 + (k % 2) * 20, 6, fc[k % 4]);
    }
    cairo_restore(cr);
}

// The ground strip along the bottom, where the keypad sits.
void drawGroundStrip(Canvas& c) {
    cairo_t* cr = c.cr;
    int op = c.n();
    Theme t = theme(op);
    cairo_rectangle(cr, 0, 40, c.w, c.h - 40);
    fillGradient(cr, 40, t.ground, c.h, darker(t.ground, 0.3));
    double a[] = {6, 3};
    // The height passed here is 70, not the strip's own, so the top layer is a band whose foot
    // lies at 78. The road or the planks are painted over that foot afterwards; keep this order.
    ridgePath(cr, c.w, 70, 44, a, 2, 0.2, c.w);
    fillOutline(cr, t.groundTop, 4, darker(t.groundTop, 0.35));
    if (op == 5) {  // a boardwalk over the beach
        // A plank of 58 with 3 pixels free on each side fills a 64 pixel cell, so the gap across
        // the join is the same 6 pixels as between any two planks.
        for (double x = 0; x < c.w; x += 64) {
            roundRect(cr, x + 3, 60, 58, 34, 6);
            fillOutline(cr, hex(0xc98a4a), 3, hex(0x7b4a2e));
        }
    } else {
        cairo_rectangle(cr, 0, 62, c.w, 34);
        setColor(cr, t.road);
        cairo_fill(cr);
        // Each road mark runs from 20 to 90 in its 128 pixel cell, so none is cut at the join and
        // the rhythm carries on into the next strip.
        for (double x = 0; x < c.w; x += 128) {
            roundRect(cr, x + 20, 74, 70, 10, 5);
            setColor(cr, pal::white, 0.7);
            cairo_fill(cr);
        }
    }
    for (int i = 0; i < 64; ++i) {  // pebbles
        // The product modulo 110 scatters the pebbles between y = 130 and 239 without a random
        // generator, so each run draws the same picture. Pebble 2 lands at 204 and pebble 3 at
        // 131, since 111 leaves 1. In x they stay clear of both edges of a strip 2048 wide.
        double x = 16 + i * 32, y = 130 + (i * 37 % 110);
        ellipsePath(cr, x, y, 7 + i % 3, 4 + i % 2);
        setColor(cr, darker(t.ground, 0.15), 0.8);
        cairo_fill(cr);
    }
}

void drawCloud(Canvas& c) {
    // The colour comes from the asset's own parameter and is white if none is given. The cloud is
    // 12 pixels smaller than the picture each way, which leaves room for its outline.
    RGB col = c.color("color", pal::white);
    cloud(c.cr, c.w / 2, c.h / 2 + 2, c.w - 12, c.h - 12, col, 4, mix(pal::outline, pal::sky, 0.5));
    ellipsePath(c.cr, c.w * 0.4, c.h * 0.5, c.w * 0.14, c.h * 0.08);
    setColor(c.cr, pal::white, 0.7);
    cairo_fill(c.cr);
}

void drawBgCloud(Canvas& c) {
    // Unlike drawCloud, the colour follows the operator's theme, and there is no highlight.
    Theme t = theme(c.n());
    cloud(c.cr, c.w / 2, c.h / 2 + 2, c.w - 12, c.h - 12, t.cloud, 4, mix(pal::outline, pal::sky, 0.5));
}

// Scenery of the front screens.
void meadow(cairo_t* cr, double w, double h, double horizon) {
    skyGradient(cr, w, h, hex(0x6fcfff), hex(0xe3f7ff));
    double far[] = {30, 18, 9};
    ridgePath(cr, w, h, horizon, far, 3, 0.3, w);
    fillOutline(cr, hex(0x9fe07a), 4, pal::grassDark);
    double near[] = {22, 12, 6};
    ridgePath(cr, w, h, horizon + 120, near, 3, 1.7, w);
    fillOutline(cr, pal::grass, 4, pal::grassDark);
}

// Positions here are mostly fixed pixels, while the title is centred by the picture's width. A
// change of picture size therefore means placing the kids and clouds again.
void drawSplash(Canvas& c) {
    cairo_t* cr = c.cr;
    meadow(cr, c.w, c.h, c.h * 0.55);
    sun(cr, 120, 110, 60);
    for (int i = 0; i < 3; ++i) {
        cloud(cr, 300 + i * 300, 90 + (i % 2) * 50, 180, 80, pal::white, 4, mix(pal::outline, pal::sky, 0.5));
    }
    // The title on a cloud plaque.
    cloud(cr, c.w / 2, 250, 720, 250, pal::white, 6);
    rainbowWord(cr, "Tallydoo", c.w / 2, 255, 120, 14);
    text(cr, c.t("count, add and play!"), c.w / 2, 350, 34, pal::purple, pal::white, 7);
    drawKid(cr, 1, 200, 470, 1.5);
    drawKid(cr, 2, 830, 470, 1.5);
    // Kid 3 comes after kid 2 because the order decides who stands in front where the two figures
    // come close.
    drawKid(cr, 3, 690, 520, 1.1);
    text(cr, "1 + 2 = 3", 330, 640, 36, pal::white, pal::outline, 8);
}

void drawMainBg(Canvas& c) {
    cairo_t* cr = c.cr;
    skyGradient(cr, c.w, c.h, hex(0x7fd3ff), hex(0xeaf8ff));
    double far[] = {70, 40, 20};
    ridgePath(cr, c.w, c.h, c.h * 0.55, far, 3, 0.9, c.w);
    fillOutline(cr, hex(0xa9c8f0), 4, hex(0x7f9fd0));
    // Snow as on the mountain strip: clipped to the far ridge, a white sheet covers what rises
    // above 0.45 of the height while the ridge swings around 0.55. The restore must come before
    // the green hills, which lie outside this clip.
    cairo_save(cr);
    ridgePath(cr, c.w, c.h, c.h * 0.55, far, 3, 0.9, c.w);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, c.w, c.h * 0.45);
    setColor(cr, pal::white, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
    double mid[] = {30, 14, 8};
    ridgePath(cr, c.w, c.h, c.h * 0.7, mid, 3, 2.4, c.w);
    fillOutline(cr, hex(0x9fe07a), 4, pal::grassDark);
    double near[] = {18, 10, 5};
    ridgePath(cr, c.w, c.h, c.h * 0.82, near, 3, 0.2, c.w);
    fillOutline(cr, pal::grass, 4, pal::grassDark);
    // The trees follow the near hill in drawing order, so the hill cannot hide their trunks. They
    // stand at 60 to 960 in steps of 150, on two alternating levels.
    for (int i = 0; i < 7; ++i) drawTree(cr, 60 + i * 150, c.h * 0.74 + (i % 2) * 10, 80, pal::grassDark);
    RGB fc[] = {pal::pink, pal::sun, pal::white, pal::red};
    for (int i = 0; i < 20; ++i) flower(cr, 30 + i * 51, c.h * 0.9 + (i % 3) * 18, 6, fc[i % 4]);
}

void drawMapBg(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    fillGradient(cr, 0, hex(0x9be36a), c.h, hex(0x6cc243));
    // A winding river and a few ponds give the land some shape.
    cairo_new_path(cr);
    // The river starts and ends outside a picture 1024 wide, at -20 and 1050, so its cut ends
    // never show. The control points on both sides of (620, 330) lie on one straight line, 200
    // across and 30 down each time, so the two curves meet without a kink.
    cairo_move_to(cr, -20, 120);
    cairo_curve_to(cr, 300, 60, 420, 300, 620, 330);
    cairo_curve_to(cr, 820, 360, 900, 560, 1050, 600);
    strokeEdged(cr, hex(0x4fb6f0), 46, hex(0x8fd6ff), 18);
    for (int i = 0; i < 40; ++i) {
        // Fixed multipliers and a remainder spread the darker patches the same way on each run.
        // Patch 6 gets x = 1038 % 1024 = 14 and y = 582. The moduli are the size of the area
        // covered, 1024 by 768, so a larger picture would stay bare beyond it.
        double x = (i * 173) % 1024, y = (i * 97) % 768;
        ellipsePath(cr, x, y, 16, 8);
        setColor(cr, hex(0x5fb83c), 0.8);
        cairo_fill(cr);
    }
    RGB fc[] = {pal::pink, pal::sun, pal::white};
    for (int i = 0; i < 30; ++i) flower(cr, (i * 211 + 40) % 1024, (i * 131 + 20) % 768, 5, fc[i % 3]);
}

void drawLevelBg(Canvas& c) {
    cairo_t* cr = c.cr;
    // A horizon at 0.8 keeps the hills low and leaves most of the picture as sky.
    meadow(cr, c.w, c.h, c.h * 0.8);
    for (int i = 0; i < 4; ++i) {
        cloud(cr, 120 + i * 270, 80 + (i % 2) * 40, 170, 70, pal::white, 4, mix(pal::outline, pal::sky, 0.5));
    }
}

void drawStoryBg(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    fillGradient(cr, 0, hex(0xffe9b8), c.h, hex(0xffc98a));
    for (int i = 0; i < 60; ++i) {
        // The same kind of repeatable scatter as on the map, over 1024 by 768, with sizes cycling
        // from 6 to 10.
        sparkle(cr, (i * 157) % 1024, (i * 89) % 768, 6 + i % 5, pal::white);
    }
}

// The main menu's drifting clouds.
void drawMenuCloud(Canvas& c) { drawCloud(c); }

// Rocket of the main menu: frames differ in flame length and colour.
void drawMenuRocket(Canvas& c) {
    // The rocket sits left of centre because drawRocket adds the flame beyond the given length.
    // The hull spans 0.06 to 0.66 of the width, and the longest flame, half the hull, ends at
    // 0.96. Raising either factor can push it out of the picture.
    drawRocket(c.cr, c.w * 0.36, c.h / 2, c.w * 0.6, pal::red, c.n(), true);
}

void drawObjRocket(Canvas& c) {
    // Always flame frame 1, which is the shortest, so the hull can be larger than in the menu: it
    // spans 0.08 to 0.74 of the width and the flame ends near 0.95.
    drawRocket(c.cr, c.w * 0.41, c.h / 2, c.w * 0.66, c.color("color", pal::red), 1, false);
}

void drawMainCharacter(Canvas& c) {
    // Standing, waving: each frame lifts the arm to a new angle.
    // The head stays put in every frame so the separate eye frames always fit it.
    static const double wave[] = {20, 60, 100, 60};
    int f = (c.n() - 1) % 4;
    // The head centre at 95 and the scale 1.7 are repeated in drawMainEye. Change both places
    // together, or the eyes slip off the face.
    double cx = c.w / 2, cy = 95;
    cairo_t* cr = c.cr;
    // Legs and shoes.
    for (int side = -1; side <= 1; side += 2) {
        // The legs start at cy + 130 and the body, drawn later by drawKid, ends at about cy + 163,
        // so the shirt covers their tops.
        roundRect(cr, cx + side * 18 - 11, cy + 130, 22, 50, 10);
        fillOutline(cr, hex(0x3f6fd0), 4);
        ellipsePath(cr, cx + side * 22, cy + 186, 22, 12);
        fillOutline(cr, pal::white, 4);
    }
    drawKid(cr, 1, cx, cy, 1.7, Eyes::None, wave[f]);
}

void drawMainEye(Canvas& c) {
    // The -2 tells drawKid to leave out body and face, so the frame holds just the eyes. Frame 1
    // has them open; any other number has them closed.
    drawKid(c.cr, 1, c.w / 2, 95, 1.7, c.n() == 1 ? Eyes::Open : Eyes::Closed, -2);
}

void drawCharacter(Canvas& c) {
    // Head, arms and body fit the picture, so its box is the character's own.
    int who = c.n();
    // The smaller of the two scales is used so the figure fits both ways: a picture of 272 by 300
    // gives 2 for both. The width of 136 units makes room for the raised right hand, which reaches
    // about 65 units from the centre.
    double s = std::min(c.h / 150.0, c.w / 136.0);
    // The -1 keeps the whole figure, with the right arm at its fixed 20 degrees instead of a wave.
    drawKid(c.cr, who, c.w / 2, 52 * s + 3, s, Eyes::Open, -1);
}

// The divisor is the vehicle's width in its own units plus some margin: the hover board is 116
// across, the cars 188.
void drawVehicleArt(Canvas& c) { drawVehicle(c.cr, c.n(), c.w / 2, c.h / 2, c.w / (c.n() == 3 ? 125.0 : 200.0)); }

void drawThrow(Canvas& c) {
    cairo_t* cr = c.cr;
    // Half the shorter side less 4 pixels keeps the shape round and its outline inside the
    // picture.
    double r = std::min(c.w, c.h) / 2 - 4;
    int who = c.n();
    if (who == 1) {
        circlePath(cr, c.w / 2, c.h / 2, r);
        fillOutline(cr, pal::red, 3);
        cairo_new_path(cr);
        cairo_arc(cr, c.w / 2, c.h / 2, r * 0.6, -0.3, 1.9);
        setColor(cr, pal::white);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    } else if (who == 2) {
        starPath(cr, c.w / 2, c.h / 2 + 2, r, r * 0.5);
        fillOutline(cr, pal::pink, 3);
    } else {
        circlePath(cr, c.w / 2, c.h / 2, r);
        fillOutline(cr, hex(0x9cff6a), 3);
        sparkle(cr, c.w / 2, c.h / 2, r * 0.6);
    }
    gloss(cr, c.w / 2 - r, c.h / 2 - r, 2 * r, 2 * r, 0.4);
}

void drawHouseArt(Canvas& c) { drawHouse(c.cr, c.w / 2, c.h / 2, c.w - 8, c.h - 8); }

void drawSign(Canvas& c) {
    // Hangs from above the screen on two ropes; the question is written on the plank.
    cairo_t* cr = c.cr;
    // The plank is measured from the bottom edge and ends 6 pixels above it. A taller picture
    // therefore only lengthens the ropes.
    double plankTop = c.h - 92, plankH = 86;
    for (int side = 0; side < 2; ++side) {
        double x = side ? c.w - 50 : 50;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, plankTop + 10);
        setColor(cr, pal::woodDark);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        // The slanted ticks that make the rope look twisted are gathered into one path and stroked
        // together after the loop.
        for (double y = 14; y < plankTop; y += 26) {
            cairo_move_to(cr, x - 4, y);
            cairo_line_to(cr, x + 4, y + 8);
        }
        setColor(cr, pal::wood);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    roundRect(cr, 8, plankTop, c.w - 16, plankH, 18);
    fillOutline(cr, pal::wood, 5);
    roundRect(cr, 20, plankTop + 10, c.w - 40, plankH - 20, 12);
    fillOutline(cr, pal::cream, 3, pal::woodDark);
    // A second loop is needed because the pegs must lie on top of the plank, while the ropes,
    // whose ends reach 10 pixels into it, must lie beneath.
    for (int side = 0; side < 2; ++side) {
        circlePath(cr, side ? c.w - 50 : 50, plankTop + 6, 7);
        fillOutline(cr, pal::grey, 3);
    }
}

void drawFishArt(Canvas& c) { drawFish(c.cr, c.w / 2, c.h / 2, c.w - 8, c.h - 8, c.color("color", pal::orange)); }

// Only the exact value "1" opens the chest; anything else draws it closed.
void drawChestArt(Canvas& c) { drawChest(c.cr, c.w / 2, c.h / 2, c.w - 8, c.h - 8, c.p("open") == "1"); }

// Explosion frames: a burst grows, flashes and fades into smoke puffs.
void drawBlastFrame(Canvas& c) {
    cairo_t* cr = c.cr;
    // The sprite keeps its last frame until the next blast, over the character's
    // face: that frame is left empty.
    if (c.e.num("empty", 0)) return;
    int f = c.n();
    double cx = c.w / 2, cy = c.h / 2, R = c.w / 2 - 6;
    // The burst grows by a fifth of its size per frame and is full at frame 5. It stays opaque up
    // to frame 6, then fades to about 0.87 and 0.73 in frames 7 and 8, after which it is no longer
    // drawn.
    double grow = std::min(1.0, f / 5.0);
    double fade = f <= 6 ? 1.0 : std::max(0.1, 1.0 - (f - 6) / 7.5);
    if (f <= 8) {
        // The outer star and the inner one turn in opposite directions from frame to frame, which
        // makes the burst flicker.
        starPath(cr, cx, cy, R * grow, R * grow * 0.55, 10, f * 9);
        setColor(cr, pal::orange, fade);
        // The fill keeps the path so the stroke can follow the same star; a plain fill would leave
        // nothing to outline.
        cairo_fill_preserve(cr);
        setColor(cr, pal::outline, fade);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        starPath(cr, cx, cy, R * grow * 0.7, R * grow * 0.4, 8, -f * 7);
        setColor(cr, pal::sun, fade);
        cairo_fill(cr);
        circlePath(cr, cx, cy, R * grow * 0.3);
        setColor(cr, pal::white, fade);
        cairo_fill(cr);
    }
    // Frames 5 to 8 show burst and smoke together, so one passes into the other without a gap.
    if (f >= 5) {  // smoke puffs drifting outwards
        // Runs from about 0.11 in frame 5 to 1 in frame 13. Over that time the seven puffs move
        // from about 0.31 R to 0.8 R, turn paler and lose opacity, down to 0.3 in frame 13. The
        // floor of 0.25 matters only in later frames.
        double t = (f - 4) / 9.0;
        for (int i = 0; i < 7; ++i) {
            double a = i * 2 * M_PI / 7 + 0.4;
            double d = R * (0.25 + 0.55 * t);
            double a1 = std::max(0.25, 1.0 - t * 0.7);
            circlePath(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, R * (0.2 + 0.12 * t) * (1.1 - 0.4 * t));
            setColor(cr, mix(hex(0x9a94b0), pal::white, t * 0.6), a1);
            cairo_fill_preserve(cr);
            setColor(cr, pal::outline, a1 * 0.8);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    }
}

void drawFlash(Canvas& c) {
    cairo_t* cr = c.cr;
    // The gradient ends fully transparent at the same radius as the star's tips, so the rays melt
    // away instead of ending in a hard edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(c.w / 2, c.h / 2, 0, c.w / 2, c.h / 2, c.w / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 0.9, 0.4, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.6, 0.2, 0);
    starPath(cr, c.w / 2, c.h / 2, c.w / 2, c.w * 0.22, 12);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the source, so this gives up only the one taken at
    // creation.
    cairo_pattern_destroy(p);
}

void drawPointer(Canvas& c) {
    // A cartoon hand; `dir` up points the finger at the top edge, down at the bottom.
    cairo_t* cr = c.cr;
    bool down = c.p("dir") == "down";
    cairo_save(cr);
    if (down) {
        // Moving the origin to the far corner and turning by half a circle sends (x, y) to (w - x,
        // h - y). The fingertip at y = 4 then lies 4 pixels above the bottom edge, and one set of
        // drawing code serves both directions.
        cairo_translate(cr, c.w, c.h);
        cairo_rotate(cr, M_PI);
    }
    // One unit is a seventieth of the width. The cuff ends at 88 units, so the picture must be at
    // least 88/70 as high as it is wide, or the hand is cut off.
    double s = c.w / 70.0;
    roundRect(cr, c.w / 2 - 9 * s, 4, 18 * s, 50 * s, 9 * s);  // finger
    fillOutline(cr, pal::white, 4);
    // The fist starts at 38 units, above the finger's lower end, and hides the joint because it is
    // painted later.
    roundRect(cr, c.w / 2 - 26 * s, 38 * s, 52 * s, 44 * s, 18 * s);  // fist
    fillOutline(cr, pal::white, 4);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, c.w / 2 - 4 * s + i * 11 * s, 48 * s);
        cairo_line_to(cr, c.w / 2 - 4 * s + i * 11 * s, 60 * s);
    }
    setColor(cr, pal::outline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundRect(cr, c.w / 2 - 22 * s, 76 * s, 44 * s, 12 * s, 5 * s);
    fillOutline(cr, pal::blue, 3);
    cairo_restore(cr);
}

void drawAppIcon(Canvas& c) {
    cairo_t* cr = c.cr;
    roundRect(cr, 4, 4, c.w - 8, c.h - 8, c.w * 0.22);
    fillGradient(cr, 0, hex(0x7fd3ff), c.h, hex(0x4f9dff));
    roundRect(cr, 4, 4, c.w - 8, c.h - 8, c.w * 0.22);
    setColor(cr, pal::outline);
    // The outline scales with the icon but never drops below 2 pixels, so it stays visible on
    // icons less than about 67 pixels wide.
    cairo_set_line_width(cr, std::max(2.0, c.w * 0.03));
    cairo_stroke(cr);
    // The final false leaves out body and arms, and -1 keeps the face; -2 would leave only the
    // eyes.
    drawKid(cr, 1, c.w / 2, c.h * 0.5, c.w / 130.0, Eyes::Open, -1, false);
    text(cr, "+", c.w * 0.8, c.h * 0.2, c.w * 0.3, pal::sun, pal::outline, c.w * 0.04);
}

// Decorations of the operator map.
void drawMapWood(Canvas& c) {
    cairo_t* cr = c.cr;
    ellipsePath(cr, c.w / 2, c.h * 0.55, c.w / 2 - 6, c.h * 0.4);
    fillOutline(cr, hex(0x8fd45a), 4, pal::grassDark);
    for (int i = 0; i < 5; ++i) {
        // Five planks, each 0.12 of the width at steps of 0.13, run from 0.18 to 0.82, which
        // centres them with narrow gaps between.
        roundRect(cr, c.w * 0.18 + i * c.w * 0.13, c.h * 0.35, c.w * 0.12, c.h * 0.4, 8);
        fillOutline(cr, i % 2 ? pal::wood : lighter(pal::wood, 0.15), 3, pal::woodDark);
    }
}

void drawMapTree(Canvas& c) {
    drawTree(c.cr, c.w / 2, c.h - 4, c.h - 8, c.color("color", pal::grassDark));
}

void drawMapLine(Canvas& c) {
    // The path joining the five operators; the points are their places on the map.
    cairo_t* cr = c.cr;
    double ox = c.e.num("origin_x"), oy = c.e.num("origin_y");
    // The same table stands in drawMapShadow; moving an operator means changing both, or its light
    // pool is left behind.
    double pts[5][2] = {{460, 313}, {229, 441}, {280, 685}, {686, 700}, {900, 501}};
    // The points are map positions with y growing upwards, and the origin is the map position of
    // the picture's top left corner. With an origin of (200, 720) the point (229, 441) lands at
    // (29, 279).
    auto X = [&](int i) { return pts[i][0] - ox; };
    auto Y = [&](int i) { return oy - pts[i][1]; };
    cairo_new_path(cr);
    cairo_move_to(cr, X(0), Y(0));
    for (int i = 1; i < 5; ++i) {
        double mx = (X(i - 1) + X(i)) / 2, my = (Y(i - 1) + Y(i)) / 2;
        // The sign changes from one leg to the next, so the path swings to alternate sides instead
        // of running straight between the operators.
        double bend = (i % 2) ? 60 : -60;
        cairo_curve_to(cr, mx + bend, my - bend, mx - bend * 0.3, my + bend * 0.3, X(i), Y(i));
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, hex(0xd9a35f));
    cairo_set_line_width(cr, 34);
    // One path is stroked three times, from wide to narrow, and the preserving strokes keep it
    // alive in between. The difference between 34 and 24 leaves a darker rim of 5 pixels on each
    // side.
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xf5d49a));
    cairo_set_line_width(cr, 24);
    cairo_stroke_preserve(cr);
    // The round caps add 4 pixels to both ends of a dash, so 14 on and 22 off looks like 22 on and
    // 14 off.
    double dash[] = {14, 22};
    cairo_set_dash(cr, dash, 2, 0);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
}

void drawMapShadow(Canvas& c) {
    // Soft light pools under the operators; drawn 1.4 times wider, so x is pre-squeezed.
    cairo_t* cr = c.cr;
    double pts[5][2] = {{460, 313}, {229, 441}, {280, 685}, {686, 700}, {900, 501}};
    double sx = c.e.num("squeeze", 1.4), cyDesign = c.e.num("center_y", 514);
    for (auto& p : pts) {
        // Pulls x towards the middle so that the later stretch puts it back. In a picture 1024
        // wide, 900 becomes 512 + 388 / 1.4, about 789, and stretching by 1.4 around the centre
        // gives 900 again. The y is flipped, with center_y as the map height at the picture's
        // middle.
        double x = c.w / 2 + (p[0] - c.w / 2) / sx, y = c.h / 2 - (p[1] - cyDesign);
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y + 40, 0, x, y + 40, 90);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.7);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
        cairo_save(cr);
        // Moving to the pool's centre, scaling and moving back squashes the pool in place; scaling
        // alone would shift it too. The source is set under the same scaling, so the gradient
        // flattens along with the circle. Once stretched, the pool is 90 by 45 in radius.
        cairo_translate(cr, x, y + 40);
        cairo_scale(cr, 1.0 / sx, 0.5);
        cairo_translate(cr, -x, -(y + 40));
        circlePath(cr, x, y + 40, 90);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_pattern_destroy(g);
    }
}

}  // namespace

// Everything is a share of h, measured up from the foot at baseY. The crown tops out at 0.92 h and
// spreads 0.4 h to each side, which is the room a caller has to allow. The trunk goes first so the
// crown covers its upper end.
void drawTree(cairo_t* cr, double cx, double baseY, double h, RGB leaves) {
    roundRect(cr, cx - h * 0.07, baseY - h * 0.45, h * 0.14, h * 0.45, h * 0.04);
    fillOutline(cr, pal::wood, 3, pal::woodDark);
    circlePath(cr, cx, baseY - h * 0.62, h * 0.3);
    circlePath(cr, cx - h * 0.2, baseY - h * 0.5, h * 0.2);
    circlePath(cr, cx + h * 0.2, baseY - h * 0.5, h * 0.2);
    fillOutline(cr, leaves, 3, darker(leaves, 0.4));
    circlePath(cr, cx - h * 0.08, baseY - h * 0.72, h * 0.08);
    setColor(cr, pal::white, 0.3);
    cairo_fill(cr);
}

// Draws from back to front around the head's centre (cx, cy), in units of s; the head has a radius
// of 38 units. waveDeg is both angle and switch: 0 or more raises the right arm by that many
// degrees, -1 gives a fixed pose, and -1.5 or less leaves only the eyes. Without body the arms go
// as well, since they hang from it.
void drawKid(cairo_t* cr, int who, double cx, double cy, double s, Eyes eyes, double waveDeg, bool body) {
    RGB skin = kidSkin(who), shirt = kidShirt(who);
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    bool drawFace = waveDeg > -1.5;  // the eye overlay draws only the eyes
    if (drawFace && body) {
        // Arms behind the body, then the body.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        double shoulderY = cy + 48 * s;
        // A negative angle points upwards because y grows downwards. A wave of 60 puts the right
        // hand about 29 units above the shoulder and 17 beyond it. The left arm ignores waveDeg
        // and always hangs down and outwards.
        double la = 200 * M_PI / 180, ra = (waveDeg >= 0 ? -waveDeg : -20) * M_PI / 180;
        double armL = 34 * s;
        double lx = cx - 24 * s + std::cos(la + 0.6) * armL, ly = shoulderY - std::sin(la + 0.6) * armL;
        double rx = cx + 24 * s + std::cos(ra) * armL, ry = shoulderY + std::sin(ra) * armL;
        for (int side = 0; side < 2; ++side) {
            double ex = side ? rx : lx, ey = side ? ry : ly;
            cairo_move_to(cr, cx + (side ? 24 : -24) * s, shoulderY);
            cairo_line_to(cr, ex, ey);
            // The edge is 6 pixels wider than the sleeve at any scale, so 3 pixels of outline show
            // on each side.
            strokeEdged(cr, pal::outline, 16 * s + 6, shirt, 16 * s);
            circlePath(cr, ex, ey, 9 * s);
            fillOutline(cr, skin, 3.5);
        }
        // The body spans 30 units to each side and the arms start at 24, so painting it now hides
        // where they begin.
        roundRect(cr, cx - 30 * s, cy + 34 * s, 60 * s, 62 * s, 22 * s);
        fillOutline(cr, shirt, 4);
        if (who == 1) text(cr, "1", cx, cy + 64 * s, 26 * s, pal::white, pal::outline, 3);
        if (who == 2) {
            starPath(cr, cx, cy + 64 * s, 12 * s, 6 * s);
            fillOutline(cr, pal::sun, 2.5);
        }
        if (who == 3) {
            circlePath(cr, cx, cy + 62 * s, 9 * s);
            fillOutline(cr, pal::sun, 2.5);
        }
    }
    if (drawFace) {
        if (who == 2) {  // pigtails
            for (int side = -1; side <= 1; side += 2) {
                // Pigtails, antennae and ears all begin inside the head's circle. They must come
                // before it, so the head covers their roots and they seem to grow from behind.
                circlePath(cr, cx + side * 40 * s, cy - 4 * s, 15 * s);
                fillOutline(cr, hex(0x7a3fb8), 4);
            }
        }
        if (who == 3) {  // antennae
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, cx + side * 14 * s, cy - 34 * s);
                cairo_line_to(cr, cx + side * 24 * s, cy - 56 * s);
                setColor(cr, pal::outline);
                cairo_set_line_width(cr, 4 * s + 2);
                cairo_stroke(cr);
                circlePath(cr, cx + side * 24 * s, cy - 58 * s, 7 * s);
                fillOutline(cr, pal::sun, 3);
            }
        }
        if (who != 3) {  // ears
            for (int side = -1; side <= 1; side += 2) {
                circlePath(cr, cx + side * 38 * s, cy + 4 * s, 8 * s);
                fillOutline(cr, skin, 3.5);
            }
        }
        circlePath(cr, cx, cy, 38 * s);
        fillOutline(cr, skin, 4);
        if (who == 1) {  // red cap with a visor
            cairo_new_path(cr);
            // The arc goes over the top of the head, and closing the path adds the straight lower
            // edge of the cap. Its highest point is 44 units above the centre, where the bobble is
            // placed.
            cairo_arc(cr, cx, cy - 6 * s, 38 * s, M_PI * 1.02, M_PI * 1.98);
            cairo_close_path(cr);
            fillOutline(cr, pal::red, 4);
            roundRect(cr, cx + 4 * s, cy - 14 * s, 46 * s, 11 * s, 5 * s);
            fillOutline(cr, darker(pal::red, 0.2), 4);
            circlePath(cr, cx, cy - 44 * s, 6 * s);
            fillOutline(cr, pal::white, 3);
        } else if (who == 2) {  // fringe and a yellow bow
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy - 4 * s, 38 * s, M_PI * 1.05, M_PI * 1.95);
            // Leads back from the right end of the arc to the left across the forehead, which
            // gives the hair a curved lower edge instead of a straight cut.
            cairo_curve_to(cr, cx + 20 * s, cy - 18 * s, cx - 20 * s, cy - 24 * s, cx - 36 * s, cy - 14 * s);
            cairo_close_path(cr);
            fillOutline(cr, hex(0x7a3fb8), 4);
            for (int side = -1; side <= 1; side += 2) {
                // Both triangles share this point, the knot of the bow, and open to opposite
                // sides.
                cairo_move_to(cr, cx + 18 * s, cy - 36 * s);
                cairo_line_to(cr, cx + 18 * s + side * 16 * s, cy - 46 * s);
                cairo_line_to(cr, cx + 18 * s + side * 16 * s, cy - 26 * s);
                cairo_close_path(cr);
                fillOutline(cr, pal::sun, 3);
            }
        } else {  // a little spot pattern on the alien's head
            circlePath(cr, cx - 18 * s, cy - 20 * s, 5 * s);
            circlePath(cr, cx + 22 * s, cy - 16 * s, 4 * s);
            setColor(cr, darker(skin, 0.15));
            cairo_fill(cr);
        }
        for (int side = -1; side <= 1; side += 2) {  // rosy cheeks
            circlePath(cr, cx + side * 24 * s, cy + 14 * s, 6 * s);
            setColor(cr, pal::pink, 0.6);
            cairo_fill(cr);
        }
        cairo_new_path(cr);  // a big smile
        cairo_arc(cr, cx, cy + 10 * s, 13 * s, 0.12 * M_PI, 0.88 * M_PI);
        // Closing the lower arc with a straight line makes an open mouth that can be filled,
        // rather than a thin curve.
        cairo_close_path(cr);
        fillOutline(cr, hex(0xb8323f), 3);
    }
    // The eyes lie over everything else. Eyes::None leaves the places empty for a separate eye
    // picture drawn with the same centre and scale.
    if (eyes != Eyes::None) {
        for (int side = -1; side <= 1; side += 2) {
            double ex = cx + side * 14 * s, ey = cy - 2 * s;
            if (eyes == Eyes::Open) {
                ellipsePath(cr, ex, ey, 8.5 * s, 10.5 * s);
                fillOutline(cr, pal::white, 3);
                // Pupil and glint are shifted the same way for both eyes, so the kid looks
                // slightly to the right instead of squinting.
                circlePath(cr, ex + 2 * s, ey + 1 * s, 5 * s);
                setColor(cr, pal::outline);
                cairo_fill(cr);
                circlePath(cr, ex + 3.5 * s, ey - 1.5 * s, 1.8 * s);
                setColor(cr, pal::white);
                cairo_fill(cr);
            } else {
                // A patch of skin colour of the same size as the open eye forms the closed lid;
                // the curve drawn on it is the lash line.
                ellipsePath(cr, ex, ey, 8.5 * s, 10.5 * s);
                setColor(cr, skin);
                cairo_fill(cr);
                cairo_new_path(cr);
                cairo_arc(cr, ex, ey - 1 * s, 7 * s, 0.1 * M_PI, 0.9 * M_PI);
                setColor(cr, pal::outline);
                cairo_set_line_width(cr, 3.5 * s);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
            }
        }
    }
    // Ends the save at the top, so the round joins and caps set here do not reach the caller's
    // later strokes.
    cairo_restore(cr);
}

// Sizes are in units of s around the middle, and the vehicles face right. Number 3 is a separate
// shape with its own exit, which needs its own restore. Any number but 1 and 3 gives the blue car,
// but only 2 has a windscreen.
void drawVehicle(cairo_t* cr, int who, double cx, double cy, double s) {
    cairo_save(cr);
    if (who == 3) {  // a hover board with two glowing jets
        ellipsePath(cr, cx, cy, 58 * s, 16 * s);
        fillOutline(cr, pal::purple, 4);
        ellipsePath(cr, cx, cy - 4 * s, 46 * s, 7 * s);
        setColor(cr, pal::white, 0.35);
        cairo_fill(cr);
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx + side * 30 * s - 10 * s, cy + 12 * s);
            cairo_line_to(cr, cx + side * 30 * s + 10 * s, cy + 12 * s);
            cairo_line_to(cr, cx + side * 30 * s, cy + 32 * s);
            cairo_close_path(cr);
            fillOutline(cr, pal::sun, 3, pal::orange);
        }
        cairo_restore(cr);
        return;
    }
    RGB body = who == 1 ? pal::red : pal::blue;
    // Wheels first, then the body over their tops.
    for (int side = -1; side <= 1; side += 2) {
        circlePath(cr, cx + side * 58 * s, cy + 24 * s, 22 * s);
        fillOutline(cr, hex(0x3a3350), 4);
        circlePath(cr, cx + side * 58 * s, cy + 24 * s, 9 * s);
        fillOutline(cr, pal::grey, 3);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 92 * s, cy + 20 * s);
    cairo_line_to(cr, cx - 92 * s, cy - 12 * s);
    cairo_curve_to(cr, cx - 92 * s, cy - 30 * s, cx - 70 * s, cy - 32 * s, cx - 50 * s, cy - 30 * s);
    cairo_line_to(cr, cx + 40 * s, cy - 22 * s);
    cairo_curve_to(cr, cx + 80 * s, cy - 20 * s, cx + 96 * s, cy - 4 * s, cx + 96 * s, cy + 10 * s);
    cairo_line_to(cr, cx + 96 * s, cy + 20 * s);
    cairo_close_path(cr);
    fillOutline(cr, body, 4);
    roundRect(cr, cx - 80 * s, cy - 24 * s, 120 * s, 10 * s, 5 * s);
    setColor(cr, pal::white, 0.35);
    cairo_fill(cr);
    circlePath(cr, cx + 88 * s, cy - 2 * s, 7 * s);  // headlight
    fillOutline(cr, pal::sun, 3);
    if (who == 2) {  // windscreen in front of the driver
        cairo_move_to(cr, cx + 30 * s, cy - 22 * s);
        cairo_line_to(cr, cx + 44 * s, cy - 54 * s);
        cairo_line_to(cr, cx + 54 * s, cy - 54 * s);
        cairo_line_to(cr, cx + 50 * s, cy - 21 * s);
        cairo_close_path(cr);
        setColor(cr, hex(0xbfeaff), 0.8);
        cairo_fill_preserve(cr);
        setColor(cr, pal::outline);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    for (int side = -1; side <= 1; side += 2) {  // wheel arches
        cairo_new_path(cr);
        // An arc of 26 units over a wheel of 22 leaves a rim of body colour between them. It has
        // to follow the body, which covers the tops of the wheels.
        cairo_arc(cr, cx + side * 58 * s, cy + 24 * s, 26 * s, M_PI * 1.1, M_PI * 1.9);
        setColor(cr, darker(body, 0.3));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// len is the hull alone; the flame adds up to half of it on the right, so callers must keep that
// space free. The thickness follows from the length. The window flag also chooses the white hull
// over the cream one.
void drawRocket(cairo_t* cr, double cx, double cy, double len, RGB body, int flameFrame, bool window) {
    // Points left: the nose is at the left, the flame at the right.
    double h = len * 0.34, x0 = cx - len / 2, x1 = cx + len / 2;
    RGB hull = window ? pal::white : pal::cream;
    // Flame: frames change its length and colours.
    static const double flameLen[] = {0.32, 0.45, 0.38, 0.5};
    // Frames count from 1 and wrap after 4, so frame 5 looks as long as frame 1. For a length of
    // 200, frame 1 gives a flame of 64 and frame 4 one of 100.
    double fl = len * flameLen[(flameFrame - 1) % 4];
    // Both flames begin 4 pixels inside the hull, which is painted later and hides the seam.
    cairo_move_to(cr, x1 - 4, cy - h * 0.28);
    cairo_curve_to(cr, x1 + fl * 0.5, cy - h * 0.4, x1 + fl * 0.8, cy - h * 0.1, x1 + fl, cy);
    cairo_curve_to(cr, x1 + fl * 0.8, cy + h * 0.1, x1 + fl * 0.5, cy + h * 0.4, x1 - 4, cy + h * 0.28);
    cairo_close_path(cr);
    fillOutline(cr, flameFrame % 2 ? pal::orange : hex(0xff7a2e), 3);
    cairo_move_to(cr, x1 - 4, cy - h * 0.15);
    cairo_curve_to(cr, x1 + fl * 0.4, cy - h * 0.15, x1 + fl * 0.55, cy, x1 + fl * 0.6, cy);
    cairo_curve_to(cr, x1 + fl * 0.55, cy, x1 + fl * 0.4, cy + h * 0.15, x1 - 4, cy + h * 0.15);
    cairo_close_path(cr);
    setColor(cr, pal::sun);
    cairo_fill(cr);
    // Fins.
    for (int side = -1; side <= 1; side += 2) {
        // The side factor mirrors the fin across the axis. Its inner edge lies within the hull, so
        // the hull must come afterwards.
        cairo_move_to(cr, x1 - len * 0.3, cy + side * h * 0.3);
        cairo_line_to(cr, x1 - len * 0.02, cy + side * h * 0.95);
        cairo_line_to(cr, x1 - len * 0.02, cy + side * h * 0.3);
        cairo_close_path(cr);
        fillOutline(cr, body, 4);
    }
    // Hull with a coloured nose.
    cairo_new_path(cr);
    cairo_move_to(cr, x1, cy - h * 0.36);
    cairo_line_to(cr, x0 + len * 0.3, cy - h * 0.5);
    cairo_curve_to(cr, x0 + len * 0.12, cy - h * 0.5, x0, cy - h * 0.12, x0, cy);
    cairo_curve_to(cr, x0, cy + h * 0.12, x0 + len * 0.12, cy + h * 0.5, x0 + len * 0.3, cy + h * 0.5);
    cairo_line_to(cr, x1, cy + h * 0.36);
    cairo_close_path(cr);
    fillOutline(cr, hull, 4);
    cairo_save(cr);
    cairo_new_path(cr);
    // The nose repeats the hull's front curves, but the clip stops it at a fifth of the length.
    // That gives a straight colour border and hides the outline along the path's closing line at
    // 0.3. The extra 5 pixels on the left keep the tip's outline whole. A change to the hull's
    // curves has to be made here too.
    cairo_rectangle(cr, x0 - 5, cy - h, len * 0.2 + 5, 2 * h);
    cairo_clip(cr);
    cairo_move_to(cr, x0 + len * 0.3, cy - h * 0.5);
    cairo_curve_to(cr, x0 + len * 0.12, cy - h * 0.5, x0, cy - h * 0.12, x0, cy);
    cairo_curve_to(cr, x0, cy + h * 0.12, x0 + len * 0.12, cy + h * 0.5, x0 + len * 0.3, cy + h * 0.5);
    cairo_close_path(cr);
    fillOutline(cr, body, 4);
    cairo_restore(cr);
    roundRect(cr, x1 - len * 0.12, cy - h * 0.36, len * 0.08, h * 0.72, 4);
    fillOutline(cr, body, 3);
    if (window) {
        circlePath(cr, x0 + len * 0.34, cy, h * 0.26);
        fillOutline(cr, hex(0x7fd3ff), 4);
        circlePath(cr, x0 + len * 0.31, cy - h * 0.08, h * 0.08);
        setColor(cr, pal::white, 0.8);
        cairo_fill(cr);
    }
}

void drawHouse(cairo_t* cr, double cx, double cy, double w, double h) {
    double x0 = cx - w / 2, y0 = cy - h / 2;
    double wallTop = y0 + h * 0.36;
    roundRect(cr, x0 + w * 0.1, wallTop, w * 0.8, h * 0.62, 8);
    fillOutline(cr, pal::cream, 4);
    // The roof's lower edge lies 10 pixels below the wall's top, so it overlaps the wall and no
    // gap can show between them.
    cairo_move_to(cr, x0 + 2, wallTop + 10);
    cairo_line_to(cr, cx, y0 + 4);
    cairo_line_to(cr, x0 + w - 2, wallTop + 10);
    cairo_close_path(cr);
    fillOutline(cr, pal::red, 5);
    roundRect(cr, x0 + w * 0.66, y0 + h * 0.08, w * 0.1, h * 0.18, 3);  // chimney
    fillOutline(cr, pal::wood, 3);
    // The question is written on this plaque, at the house's centre.
    roundRect(cr, cx - w * 0.36, cy - h * 0.1, w * 0.72, h * 0.22, 10);
    fillOutline(cr, pal::white, 3, pal::woodDark);
    roundRect(cr, x0 + w * 0.2, y0 + h * 0.72, w * 0.18, h * 0.26, 6);  // door
    fillOutline(cr, pal::wood, 3);
    roundRect(cr, x0 + w * 0.56, y0 + h * 0.7, w * 0.22, h * 0.16, 4);  // window
    fillOutline(cr, hex(0x8fd6ff), 3);
}

void drawChest(cairo_t* cr, double cx, double cy, double w, double h, bool open) {
    double x0 = cx - w / 2, y0 = cy - h / 2;
    if (open) {
        // Lid tipped back, gold glowing inside.
        roundRect(cr, x0 + 6, y0, w - 12, h * 0.3, 12);
        fillOutline(cr, pal::woodDark, 4);
        for (int i = 0; i < 5; ++i) {
            coin(cr, x0 + w * 0.22 + i * w * 0.14, y0 + h * 0.42 - (i % 2) * 8, w * 0.09, 2.5);
        }
        sparkle(cr, x0 + w * 0.2, y0 + h * 0.28, 9);
        sparkle(cr, x0 + w * 0.82, y0 + h * 0.32, 7);
    } else {
        cairo_new_path(cr);
        cairo_move_to(cr, x0 + 4, y0 + h * 0.46);
        // The curve does not touch its control points; it rises about three quarters of the way to
        // them. With a height of 100 it starts at 46 and peaks near 14.
        cairo_curve_to(cr, x0 + 4, y0 + 4, x0 + w - 4, y0 + 4, x0 + w - 4, y0 + h * 0.46);
        cairo_close_path(cr);
        fillOutline(cr, pal::wood, 4);
    }
    roundRect(cr, x0 + 4, y0 + h * 0.44, w - 8, h * 0.54, 8);
    fillOutline(cr, pal::wood, 4);
    for (int side = 0; side < 2; ++side) {
        // On a closed chest the bands run over lid and box together; on an open one they start at
        // the box, because the lid is tipped away.
        roundRect(cr, side ? x0 + w - 26 : x0 + 12, y0 + (open ? h * 0.44 : 8), 14, open ? h * 0.54 : h * 0.9, 4);
        fillOutline(cr, pal::gold, 3);
    }
    roundRect(cr, cx - 12, y0 + h * 0.4, 24, 28, 6);
    fillOutline(cr, pal::gold, 3);
    circlePath(cr, cx, y0 + h * 0.4 + 13, 4);
    setColor(cr, pal::outline);
    cairo_fill(cr);
}

void drawFish(cairo_t* cr, double cx, double cy, double w, double h, RGB c) {
    // Faces left, towards the character.
    double rx = w * 0.36, ry = h * 0.42;
    // The tail starts inside the body's right end, so the body, painted next, covers the joint.
    cairo_move_to(cr, cx + rx * 0.7, cy);
    cairo_line_to(cr, cx + w / 2, cy - h * 0.42);
    cairo_line_to(cr, cx + w / 2, cy + h * 0.42);
    cairo_close_path(cr);
    fillOutline(cr, darker(c, 0.1), 4);
    ellipsePath(cr, cx - w * 0.08, cy, rx, ry);
    fillOutline(cr, c, 4);
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + i * rx * 0.4, cy, ry * 0.7, -0.9, 0.9);
        setColor(cr, darker(c, 0.2));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    circlePath(cr, cx - w * 0.26, cy - h * 0.1, h * 0.13);
    fillOutline(cr, pal::white, 3);
    // The pupil is set a little left of the white's centre, so the fish looks the way it swims.
    circlePath(cr, cx - w * 0.28, cy - h * 0.1, h * 0.06);
    setColor(cr, pal::outline);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx - w * 0.36, cy + h * 0.12, h * 0.08, 0.2, 2.6);
    setColor(cr, pal::outline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The draw functions above have internal linkage, so this table is the only way to reach them from
// outside; a new one has no effect until it gets a line here. Assigning to a name already in the
// table replaces its drawer, so names must be unique across everything that fills the same table.
void addWorldDrawers(DrawerTable& t) {
    t["strip_mountain"] = drawMountainStrip;
    t["strip_grass"] = drawGrassStrip;
    t["strip_ground"] = drawGroundStrip;
    t["bg_cloud"] = drawBgCloud;
    t["cloud"] = drawCloud;
    t["menu_cloud"] = drawMenuCloud;
    t["splash"] = drawSplash;
    t["main_bg"] = drawMainBg;
    t["map_bg"] = drawMapBg;
    t["level_bg"] = drawLevelBg;
    t["story_bg"] = drawStoryBg;
    t["menu_rocket"] = drawMenuRocket;
    t["rocket"] = drawObjRocket;
    t["main_character"] = drawMainCharacter;
    t["main_eye"] = drawMainEye;
    t["character"] = drawCharacter;
    t["vehicle"] = drawVehicleArt;
    t["throw"] = drawThrow;
    t["house"] = drawHouseArt;
    t["sign"] = drawSign;
    t["fish"] = drawFishArt;
    t["chest"] = drawChestArt;
    t["blast_frame"] = drawBlastFrame;
    t["flash"] = drawFlash;
    t["pointer"] = drawPointer;
    t["app_icon"] = drawAppIcon;
    t["map_wood"] = drawMapWood;
    t["map_tree"] = drawMapTree;
    t["map_line"] = drawMapLine;
    t["map_shadow"] = drawMapShadow;
}

}  // namespace assetgen
