// The six mini-games: their scenes, pieces, help pictures and chooser tiles.
#include <algorithm>
#include <cmath>

#include "art.h"

namespace assetgen {

namespace {

// Paints the pictures of the six mini-games with cairo: sprites, backdrops, chooser tiles, help
// cards and particle textures. addGameDrawers at the end files each Canvas drawer in the table
// under a key; a drawer takes its size from c.w and c.h and, where it has variants, picks one by
// c.n() or a named parameter of the entry. Figures such as drawPig, drawJelly and drawBalloon take
// plain coordinates instead, so sprites, tiles and help cards can share them. Pigs pass through
// markedPig's off-screen surface, whose pixels are then edited directly. Shapes are painted back
// to front, so the order of calls decides what covers what.
RGB rainbow(int i) {
    static const RGB c[] = {pal::red,     pal::orange, pal::sun,        pal::grass,      pal::teal,     pal::blue,
                            pal::purple,  pal::pink,   hex(0x5cc8ff),   hex(0xffb03b),   hex(0x8be36a)};
    // In C++ the remainder keeps the sign of i, so 11 is added and the remainder taken again: -1
    // becomes 10, the last colour, and 11 becomes 0, red again. A colour added to the table needs
    // all three 11s changed.
    return c[((i % 11) + 11) % 11];
}

// Draws landscape content into a picture that the game shows turned by -90 degrees.
void turnForMinus90(cairo_t* cr, double portraitW) {
    // Together the two steps send a landscape point (x, y) to (portraitW - y, x), so the landscape
    // origin lands in the page's top right corner. Without the shift the whole drawing would fall
    // left of the page. The change stays on cr, so the caller wraps it in save and restore.
    cairo_translate(cr, portraitW, 0);
    cairo_rotate(cr, M_PI / 2);
}

// The dark slab ends at y + h while the face ends 8 pixels higher, and that difference is the lip
// along the bottom. The insets are fixed pixels and do not scale: a box 62 high keeps an inner
// panel of 62 - 32 = 30, so w and h must stay well above 32.
void numberBox(cairo_t* cr, double x, double y, double w, double h, RGB col) {
    roundRect(cr, x, y + 6, w, h - 6, 18);
    setColor(cr, darker(col, 0.35));
    cairo_fill(cr);
    roundRect(cr, x, y, w, h - 8, 18);
    fillOutline(cr, col, 4);
    roundRect(cr, x + 12, y + 12, w - 24, h - 32, 12);
    setColor(cr, lighter(col, 0.25));
    cairo_fill(cr);
    roundRect(cr, x + 16, y + 14, w - 32, 14, 7);
    setColor(cr, pal::white, 0.4);
    cairo_fill(cr);
}

void drawColorBox(Canvas& c) { numberBox(c.cr, 3, 3, c.w - 6, c.h - 6, pal::blue); }

}  // namespace

// The face fills the box w by h around (cx, cy), less 4 pixels a side that leave room for the
// outline. The head runs from cy - 0.8 ry to cy + ry and the ear tips reach cy - ry, so the pig as
// a whole is centred on cy. markedPig repeats these proportions for its clip.
void drawPig(cairo_t* cr, double cx, double cy, double w, double h, RGB body) {
    // A round pig face; drawn pale so the game's red and green tints show it.
    double rx = w / 2 - 4, ry = h / 2 - 4;
    // The ears go first so that the head, painted next, covers their lower corners and they seem
    // to grow from behind it.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * rx * 0.35, cy - ry * 0.75);
        cairo_line_to(cr, cx + side * rx * 0.8, cy - ry * 1.0);
        cairo_line_to(cr, cx + side * rx * 0.75, cy - ry * 0.4);
        cairo_close_path(cr);
        fillOutline(cr, darker(body, 0.1), 3.5);
    }
    roundRect(cr, cx - rx, cy - ry * 0.8, 2 * rx, ry * 1.8, ry * 0.7);
    fillOutline(cr, body, 4);
    ellipsePath(cr, cx, cy + ry * 0.25, rx * 0.36, ry * 0.26);
    fillOutline(cr, darker(body, 0.12), 3);
    for (int side = -1; side <= 1; side += 2) {
        ellipsePath(cr, cx + side * rx * 0.13, cy + ry * 0.25, rx * 0.06, ry * 0.1);
        setColor(cr, pal::outline);
        cairo_fill(cr);
        circlePath(cr, cx + side * rx * 0.4, cy - ry * 0.2, rx * 0.11);
        setColor(cr, pal::outline);
        cairo_fill(cr);
        circlePath(cr, cx + side * rx * 0.37, cy - ry * 0.25, rx * 0.04);
        setColor(cr, pal::white);
        cairo_fill(cr);
    }
}

// All sizes are multiples of s, with the feet 88 s apart, except the outline widths passed to
// fillOutline, which stay the same at any scale. The number in face sets both the look and the
// mouth: 1 looks ahead and smiles, 2 looks right and frowns, 3 looks left and smiles.
void drawJelly(cairo_t* cr, double cx, double cy, double s, RGB c, int face) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 44 * s, cy + 30 * s);
    cairo_curve_to(cr, cx - 50 * s, cy - 50 * s, cx + 50 * s, cy - 50 * s, cx + 44 * s, cy + 30 * s);
    // The edge runs back from right to left in four bumps of 22 s. They start at cx + 44 s and 44
    // - 4 * 22 = -44, so the last one ends where the outline began; another count needs another
    // width.
    for (int i = 0; i < 4; ++i) {  // wobbly bottom edge
        double x0 = cx + 44 * s - i * 22 * s;
        cairo_curve_to(cr, x0 - 4 * s, cy + 44 * s, x0 - 18 * s, cy + 44 * s, x0 - 22 * s, cy + 30 * s);
    }
    cairo_close_path(cr);
    fillOutline(cr, c, 4);
    ellipsePath(cr, cx - 18 * s, cy - 20 * s, 12 * s, 7 * s);
    setColor(cr, pal::white, 0.55);
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        circlePath(cr, cx + side * 15 * s, cy, 8 * s);
        fillOutline(cr, pal::white, 3);
        // face % 3 - 1 is -1, 0 or 1, which moves the pupils 2 s left, not at all or 2 s right
        // within the whites.
        circlePath(cr, cx + side * 15 * s + (face % 3 - 1) * 2 * s, cy + 1 * s, 4 * s);
        setColor(cr, pal::outline);
        cairo_fill(cr);
    }
    // cairo_arc draws a line from the current point to the arc's start when there is one, so the
    // mouth has to begin on an empty path.
    cairo_new_path(cr);
    // With y pointing down, the first arc passes through the bottom of its circle and makes a
    // smile, the second through the top and makes a frown. The frown's centre lies 8 s lower so
    // that both mouths sit at about the same height.
    if (face % 2) cairo_arc(cr, cx, cy + 14 * s, 8 * s, 0.1 * M_PI, 0.9 * M_PI);
    else cairo_arc_negative(cr, cx, cy + 22 * s, 7 * s, -0.15 * M_PI, -0.85 * M_PI);
    setColor(cr, pal::outline);
    cairo_set_line_width(cr, 3.5 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// The balloon is an ellipse of half-width r and half-height 1.15 r. The string is stroked first so
// that the body covers its top, and it ends stringLen below the body's lowest point. The knot has
// a fixed size in pixels, so it looks larger on a small balloon.
void drawBalloon(cairo_t* cr, double cx, double cy, double r, RGB c, double stringLen) {
    cairo_move_to(cr, cx, cy + r * 1.15);
    cairo_curve_to(cr, cx + r * 0.4, cy + r * 1.15 + stringLen * 0.4, cx - r * 0.4, cy + r * 1.15 + stringLen * 0.7,
                   cx + r * 0.1, cy + r * 1.15 + stringLen);
    setColor(cr, pal::outline);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    ellipsePath(cr, cx, cy, r, r * 1.15);
    fillOutline(cr, c, 4);
    cairo_move_to(cr, cx - 7, cy + r * 1.15 + 9);
    cairo_line_to(cr, cx + 7, cy + r * 1.15 + 9);
    cairo_line_to(cr, cx, cy + r * 1.1);
    cairo_close_path(cr);
    fillOutline(cr, c, 3);
    ellipsePath(cr, cx - r * 0.35, cy - r * 0.45, r * 0.2, r * 0.3);
    setColor(cr, pal::white, 0.55);
    cairo_fill(cr);
}

namespace {

// The game tints the pig pure red or pure green, so the red pig shows only the
// picture's red channel and the green pig only its green one. Each channel
// holds a pig of its own: the red one has spots, the green one stripes, so a
// child who cannot tell red from green still tells the pigs apart by their
// markings (and by brightness: pure green looks far lighter than pure red).
cairo_surface_t* markedPig(double w, double h, bool green) {
    // The new surface starts fully transparent, and its size is w and h cut down to whole pixels.
    // The caller owns the returned surface and must destroy it.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
    cairo_t* cr = cairo_create(s);
    // rx and ry repeat the formula inside drawPig for the size pw by ph, so the clip below follows
    // the head it drew; change both together. For a picture 77 by 68, pw is 71 and rx 31.5, ph is
    // 54 and ry 23.
    const double cx = w / 2, cy = h / 2 + 4, pw = w - 6, ph = h - 14, rx = pw / 2 - 4, ry = ph / 2 - 4;
    // Fall-down slide tints the same picture yellow, showing both channels at
    // once: the bodies stay near in brightness there, so its pig stays yellow
    // with soft markings.
    const RGB body = green ? hex(0xe6e6e6) : hex(0xffffff), mark = green ? hex(0x707070) : hex(0x9a9a9a);
    drawPig(cr, cx, cy, pw, ph, body);
    cairo_save(cr);
    // This is the head's shape drawn in by 3 pixels. The clip keeps the markings off the outline,
    // which the red and the green pig must have in common.
    roundRect(cr, cx - rx + 3, cy - ry * 0.8 + 3, 2 * rx - 6, ry * 1.8 - 6, ry * 0.7);
    cairo_clip(cr);
    if (green) {  // three stripes down the brow
        for (int i = -1; i <= 1; ++i) {
            // The stripes begin at cy - ry, above the top of the head, and the clip trims them to
            // its curve. They end at cy - 0.38 ry, about where the eyes begin.
            roundRect(cr, cx + i * rx * 0.42 - rx * 0.1, cy - ry, rx * 0.2, ry * 0.62, rx * 0.08);
            setColor(cr, mark);
            cairo_fill(cr);
        }
    } else {  // round spots on the cheeks and the brow
        const double spots[][3] = {{-0.7, 0.4, 0.2}, {0.7, 0.4, 0.2}, {0, -0.62, 0.2}};
        for (const auto& sp : spots) {
            circlePath(cr, cx + sp[0] * rx, cy + sp[1] * ry, sp[2] * rx);
            setColor(cr, mark);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    cairo_destroy(cr);
    // The callers read the pixels directly, so cairo has to finish any pending drawing into the
    // surface first.
    cairo_surface_flush(s);
    return s;
}

// One picture from the two pigs: red from the red pig, green from the green
// one, blue between them (the tints hide it). The two share their outline, so
// one alpha serves both.
void drawPigBlock(Canvas& c) {
    cairo_surface_t* red = markedPig(c.w, c.h, false);
    cairo_surface_t* green = markedPig(c.w, c.h, true);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(c.w), int(c.h));
    // All three surfaces have the same format and width, so one stride and one index i serve for
    // each of them.
    const int stride = cairo_image_surface_get_stride(out);
    unsigned char *r = cairo_image_surface_get_data(red), *g = cairo_image_surface_get_data(green),
                  *o = cairo_image_surface_get_data(out);
    for (int y = 0; y < int(c.h); ++y)
        for (int x = 0; x < int(c.w); ++x) {
            const int i = y * stride + x * 4;  // B G R A in memory
            // Cairo stores colours already multiplied by alpha, so no channel may be larger than
            // the alpha byte. Taking the larger alpha and holding red and green to it keeps each
            // pixel valid.
            const unsigned a = std::max(r[i + 3], g[i + 3]);
            o[i + 3] = static_cast<unsigned char>(a);
            o[i + 2] = std::min<unsigned char>(r[i + 2], a);
            o[i + 1] = std::min<unsigned char>(g[i + 1], a);
            // The pigs' bodies are grey, so their blue bytes carry the same brightness as the
            // other two. Where both show plain body the result is (255 + 230) / 2 = 242, close to
            // the red of 255 and the green of 230, which leaves the untinted pig nearly white.
            o[i + 0] = static_cast<unsigned char>((r[i] + g[i]) / 2);
        }
    // The bytes were written behind cairo's back; this tells it to drop anything it remembers of
    // the surface before it is used as a source.
    cairo_surface_mark_dirty(out);
    cairo_set_source_surface(c.cr, out, 0, 0);
    cairo_paint(c.cr);
    // Only this function's own references end here. The context holds one of its own to out for as
    // long as it is the current source.
    for (cairo_surface_t* s : {red, green, out}) cairo_surface_destroy(s);
}

// The pig as the game shows it under its tint, for the help card.
void drawTintedPig(cairo_t* cr, double cx, double cy, double w, double h, bool green) {
    cairo_surface_t* pig = markedPig(w, h, green);
    const int stride = cairo_image_surface_get_stride(pig);
    unsigned char* p = cairo_image_surface_get_data(pig);
    for (int y = 0; y < int(h); ++y)
        for (int x = 0; x < int(w); ++x) {
            // Clearing two colour channels gives what multiplying by pure red or pure green would.
            // Alpha stays as it was, and since the colours only get smaller the pixel remains
            // valid in cairo's premultiplied form.
            unsigned char* px = p + y * stride + x * 4;
            px[0] = 0;
            if (green) px[2] = 0;
            else px[1] = 0;
        }
    cairo_surface_mark_dirty(pig);
    cairo_set_source_surface(cr, pig, cx - w / 2, cy - h / 2);
    cairo_paint(cr);
    cairo_surface_destroy(pig);
}

void drawStop(Canvas& c) {
    // A cell of the slide board with walls on the sides named by the stop's type.
    cairo_t* cr = c.cr;
    // Each type has two walls that meet in a corner: 1 is bottom and right, 2 top and right, 3
    // bottom and left, 4 top and left. An entry without n counts as 1, and any other number draws
    // a cell with no walls.
    int type = c.n();
    bool top = type == 2 || type == 4, bottom = type == 1 || type == 3;
    bool left = type == 3 || type == 4, right = type == 1 || type == 2;
    roundRect(cr, 6, 6, c.w - 12, c.h - 12, 14);
    fillOutline(cr, hex(0xfff0c8), 3, hex(0xd9b27a));
    double t = 18;
    auto wall = [&](double x, double y, double w, double h) {
        roundRect(cr, x, y, w, h, 7);
        fillOutline(cr, pal::wood, 4);
        // The shine's thickness comes from the shorter side, so it is 18 * 0.3 = 5.4 pixels on
        // lying and standing walls alike. Taken from the height alone, it would cover nearly a
        // third of a standing wall.
        roundRect(cr, x + 4, y + 3, w - 8, std::min(h, w) * 0.3, 4);
        setColor(cr, pal::white, 0.3);
        cairo_fill(cr);
    };
    if (top) wall(2, 2, c.w - 4, t);
    if (bottom) wall(2, c.h - t - 2, c.w - 4, t);
    if (left) wall(2, 2, t, c.h - 4);
    if (right) wall(c.w - t - 2, 2, t, c.h - 4);
}

void drawDrum(Canvas& c) {
    cairo_t* cr = c.cr;
    double cx = c.w / 2, top = 22, bot = c.h - 16, rx = c.w / 2 - 10, ry = 14;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - rx, top);
    cairo_line_to(cr, cx - rx, bot);
    // A curve with both inner points at one depth dips three quarters of the way to them, here
    // 0.75 * 12.6, or about 9.5 pixels below bot. That stays within the 16 pixels left under it.
    cairo_curve_to(cr, cx - rx, bot + ry * 0.9, cx + rx, bot + ry * 0.9, cx + rx, bot);
    cairo_line_to(cr, cx + rx, top);
    cairo_close_path(cr);
    fillOutline(cr, pal::red, 4);
    for (int i = 0; i < 5; ++i) {  // zigzag cords
        // Each V is rx / 2.5 wide, so five of them make 2 rx and run exactly from one side of the
        // drum to the other. The drumhead is painted afterwards and hides the cord tops near the
        // middle.
        double x = cx - rx + i * rx / 2.5;
        cairo_move_to(cr, x, top + 8);
        cairo_line_to(cr, x + rx / 5, bot - 4);
        cairo_line_to(cr, x + rx / 2.5, top + 8);
    }
    setColor(cr, pal::sun);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    ellipsePath(cr, cx, top, rx, ry);
    fillOutline(cr, pal::cream, 4);
}

void drawSlideBoard(Canvas& c) {
    // The 5 x 8 board; every cell centre sits where the game expects it.
    cairo_t* cr = c.cr;
    // X and Y give cell centres, Y counted up from the picture's bottom edge: row 0 lies 605 above
    // it and row 4 lies 605 - 448 = 157 above it. With steps of 113 and 112, tiles of 104 by 102
    // leave gaps of 9 and 10 pixels.
    auto X = [](int col) { return 115.0 + 113.0 * col; };
    auto Y = [&](int row) { return c.h - (605.0 - 112.0 * row); };
    roundRect(cr, X(0) - 62, Y(0) - 62, X(7) - X(0) + 124, Y(4) - Y(0) + 124, 32);
    fillOutline(cr, pal::purple, 6);
    for (int r = 0; r < 5; ++r)
        for (int col = 0; col < 8; ++col) {
            roundRect(cr, X(col) - 52, Y(r) - 51, 104, 102, 14);
            setColor(cr, (r + col) % 2 ? hex(0xf3e8ff) : hex(0xe3d2fb));
            cairo_fill(cr);
        }
}

void drawBikeCart(Canvas& c) {
    // The rider on the bicycle frame; the wheels are separate pictures turning below it.
    cairo_t* cr = c.cr;
    // The hubs and the frame are fixed pixel positions and do not follow c.w or c.h. Moving a hub
    // here also moves it away from the separately drawn wheel that has to sit on it.
    double hubL = 39, hubR = 107, hubY = 145;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, hubL, hubY);
    cairo_line_to(cr, 62, 104);
    cairo_line_to(cr, 96, 104);
    cairo_line_to(cr, hubR, hubY);
    cairo_move_to(cr, 62, 104);
    cairo_line_to(cr, 76, hubY - 6);
    cairo_line_to(cr, 96, 104);
    cairo_move_to(cr, 96, 104);
    cairo_line_to(cr, 102, 82);
    // The whole frame is one path of several pieces, stroked in a single call. Stroked tube by
    // tube, the dark edge of a later tube would cut across an earlier one at each joint.
    strokeEdged(cr, pal::outline, 11, pal::teal, 6);
    roundRect(cr, 48, 94, 28, 9, 4);  // seat
    fillOutline(cr, pal::outline, 2);
    roundRect(cr, 94, 76, 24, 8, 4);  // handlebar
    fillOutline(cr, pal::red, 2.5);
    // Legs to the pedals, then the rider.
    cairo_move_to(cr, 64, 96);
    cairo_line_to(cr, 80, 126);
    strokeEdged(cr, pal::outline, 12, hex(0x3f6fd0), 8);
    // In the top lane the cart's upper part lies under the mini-games' top bar:
    // the rider stays low enough that the head shows there too.
    drawKid(cr, 1, 74, c.e.num("rider_y", 62), c.e.num("rider_scale", 0.46), Eyes::Open, 30);
}

void drawTyre(Canvas& c) {
    cairo_t* cr = c.cr;
    double cx = c.w / 2, cy = c.h / 2, r = c.w / 2 - 3;
    circlePath(cr, cx, cy, r);
    fillOutline(cr, hex(0x3a3350), 3);
    circlePath(cr, cx, cy, r * 0.72);
    fillOutline(cr, hex(0xdfe6f2), 3);
    // Each line is a full diameter, so four of them at 0, 45, 90 and 135 degrees make eight
    // spokes. The red hub is painted last and covers the crossing.
    for (int i = 0; i < 4; ++i) {
        double a = i * M_PI / 4;
        cairo_move_to(cr, cx - std::cos(a) * r * 0.7, cy - std::sin(a) * r * 0.7);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.7, cy + std::sin(a) * r * 0.7);
    }
    setColor(cr, pal::outline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    circlePath(cr, cx, cy, r * 0.16);
    fillOutline(cr, pal::red, 2.5);
}

void drawHurdle(Canvas& c) {
    cairo_t* cr = c.cr;
    // 1 is the barrier, 2 the cone and 3 the barrel; every other number falls through to the rock.
    // An entry without n draws the barrier.
    int n = c.n();
    double w = c.w, h = c.h;
    if (n == 1) {  // striped barrier
        for (int side = 0; side < 2; ++side) {
            roundRect(cr, side ? w - 26 : 12, h * 0.3, 14, h * 0.68, 5);
            fillOutline(cr, pal::grey, 3);
        }
        roundRect(cr, 4, h * 0.22, w - 8, h * 0.3, 8);
        fillOutline(cr, pal::white, 4);
        cairo_save(cr);
        roundRect(cr, 4, h * 0.22, w - 8, h * 0.3, 8);
        cairo_clip(cr);
        // Each slanted stripe is 18 wide and the step is 36, so red and white come out equal.
        // Starting at -20 puts part of the first stripe beyond the left end, so the pattern runs
        // on to the edge; the clip cuts off what sticks out.
        for (double x = -20; x < w; x += 36) {
            cairo_move_to(cr, x, h * 0.52);
            cairo_line_to(cr, x + 18, h * 0.22);
            cairo_line_to(cr, x + 36, h * 0.22);
            cairo_line_to(cr, x + 18, h * 0.52);
            cairo_close_path(cr);
        }
        setColor(cr, pal::red);
        cairo_fill(cr);
        cairo_restore(cr);
        // The stripes have painted over the inner part of the plank's outline, so the outline is
        // stroked once more, after the restore has lifted the clip.
        roundRect(cr, 4, h * 0.22, w - 8, h * 0.3, 8);
        setColor(cr, pal::outline);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    } else if (n == 2) {  // traffic cone
        cairo_move_to(cr, w / 2 - 12, 8);
        cairo_line_to(cr, w / 2 + 12, 8);
        cairo_line_to(cr, w / 2 + 38, h - 18);
        cairo_line_to(cr, w / 2 - 38, h - 18);
        cairo_close_path(cr);
        fillOutline(cr, pal::orange, 4);
        roundRect(cr, w / 2 - 27, h * 0.45, 54, 14, 4);
        setColor(cr, pal::white);
        cairo_fill(cr);
        roundRect(cr, 8, h - 22, w - 16, 16, 6);
        fillOutline(cr, pal::orange, 4);
    } else if (n == 3) {  // barrel
        roundRect(cr, w * 0.2, 8, w * 0.6, h - 14, 22);
        fillOutline(cr, pal::wood, 4);
        for (double y : {h * 0.28, h * 0.68}) {
            cairo_rectangle(cr, w * 0.2, y, w * 0.6, 9);
            fillOutline(cr, pal::grey, 2.5);
        }
    } else {  // a big rock
        cairo_new_path(cr);
        cairo_move_to(cr, 8, h - 8);
        cairo_curve_to(cr, 0, h * 0.4, w * 0.3, 6, w * 0.55, 12);
        cairo_curve_to(cr, w * 0.9, 14, w, h * 0.6, w - 8, h - 8);
        cairo_close_path(cr);
        fillOutline(cr, hex(0xa7a1b8), 4);
        ellipsePath(cr, w * 0.38, h * 0.35, 14, 8);
        setColor(cr, pal::white, 0.4);
        cairo_fill(cr);
    }
}

void drawWatch(Canvas& c) {  // an alarm clock: more time
    cairo_t* cr = c.cr;
    // The bells reach 1.02 r to the side and 1.17 r above the centre, farther than the clock
    // itself. The margin of 9 and the shift of 3 downwards make room for them.
    double cx = c.w / 2, cy = c.h / 2 + 3, r = c.w / 2 - 9;
    for (int side = -1; side <= 1; side += 2) {
        circlePath(cr, cx + side * r * 0.7, cy - r * 0.85, r * 0.32);
        fillOutline(cr, pal::sun, 3);
    }
    circlePath(cr, cx, cy, r);
    fillOutline(cr, pal::red, 4);
    circlePath(cr, cx, cy, r * 0.76);
    fillOutline(cr, pal::white, 3);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.5);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.38, cy + r * 0.1);
    setColor(cr, pal::outline);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void drawSpeedArrow(Canvas& c) {  // double chevron: go faster
    cairo_t* cr = c.cr;
    for (int i = 0; i < 2; ++i) {
        // Each chevron is 0.55 of the width from tail to tip but the second starts only 0.38
        // farther on, so the green one overlaps the yellow one and is painted over it.
        double x = 8 + i * c.w * 0.38;
        cairo_move_to(cr, x, 6);
        cairo_line_to(cr, x + c.w * 0.3, 6);
        cairo_line_to(cr, x + c.w * 0.55, c.h / 2);
        cairo_line_to(cr, x + c.w * 0.3, c.h - 6);
        cairo_line_to(cr, x, c.h - 6);
        cairo_line_to(cr, x + c.w * 0.25, c.h / 2);
        cairo_close_path(cr);
        fillOutline(cr, i ? pal::grass : pal::sun, 4);
    }
}

// Bow pieces are drawn along the aim of a bow at rest: 25 degrees above the horizontal.
void aimFrame(cairo_t* cr, double cx, double cy) {
    // Afterwards the origin is the picture's centre and x runs along the arrow's flight. A
    // negative angle turns anticlockwise on the page, since y points down. Nothing is restored
    // here, so each caller puts save and restore around it; bow, rope and arrow share this frame
    // and so keep one angle.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -25 * M_PI / 180);
}

void drawBow(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_save(cr);
    aimFrame(cr, c.w / 2, c.h / 2);
    cairo_new_path(cr);
    cairo_move_to(cr, -14, -56);
    // The middle of this curve lies at x = (-14 + 90 + 90 - 14) / 8 = 19, which is where the red
    // grip, from 6 to 20, is laid over it. The tips at y = -56 and 56 match the ends of the string
    // in drawRope.
    cairo_curve_to(cr, 30, -40, 30, 40, -14, 56);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokeEdged(cr, pal::outline, 15, pal::wood, 9);
    roundRect(cr, 6, -12, 14, 24, 5);
    fillOutline(cr, pal::red, 3);
    cairo_restore(cr);
}

void drawRope(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_save(cr);
    aimFrame(cr, c.w / 2, c.h / 2);
    cairo_move_to(cr, -4, -56);
    cairo_line_to(cr, -4, 56);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawArrow(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_save(cr);
    aimFrame(cr, c.w / 2, c.h / 2);
    double L = c.w * 0.44;
    cairo_move_to(cr, -L, 0);
    // The shaft stops 16 short of L, and the head, painted later from L - 20 to L + 4, hides its
    // round end.
    cairo_line_to(cr, L - 16, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokeEdged(cr, pal::outline, 9, pal::wood, 5);
    cairo_move_to(cr, L + 4, 0);
    cairo_line_to(cr, L - 20, -11);
    cairo_line_to(cr, L - 20, 11);
    cairo_close_path(cr);
    fillOutline(cr, pal::grey, 3);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, -L + 2, 0);
        cairo_line_to(cr, -L - 6, side * 12);
        cairo_line_to(cr, -L + 16, side * 12);
        cairo_line_to(cr, -L + 22, 0);
        cairo_close_path(cr);
        fillOutline(cr, pal::red, 2.5);
    }
    cairo_restore(cr);
}

void drawBalloonArt(Canvas& c) {
    // The round part sits up and left of the picture's centre, over the game's hit mark.
    RGB cols[] = {pal::red, pal::blue, pal::sun};
    double bx = c.w / 2 - 53.3, by = c.h / 2 - 30;
    // n counts from 1, so 1, 2 and 3 give red, blue and yellow and 4 is red again. The string
    // takes up the height left under the balloon and ends 8 pixels above the picture's bottom
    // edge.
    drawBalloon(c.cr, bx, by, 44, cols[(c.n() - 1) % 3], c.h - (by + 44 * 1.15) - 8);
}

void drawMarker(Canvas& c) {
    circlePath(c.cr, c.w / 2, c.h / 2, c.w / 2 - 3);
    fillOutline(c.cr, pal::white, 3);
    drawIcon(c.cr, "close", c.w / 2, c.h / 2, c.w * 0.6);
}

// At a width of 104 the scale is 1 and the 88 wide base leaves 8 pixels on either side. The colour
// counts from n - 1 but the face from n, and they repeat at different rates: n = 12 is red like n
// = 1, yet it frowns where 1 smiles.
void drawJellyArt(Canvas& c) { drawJelly(c.cr, c.w / 2, c.h / 2, c.w / 104.0, rainbow(c.n() - 1), c.n()); }

void drawShooterPart(Canvas& c) {
    cairo_t* cr = c.cr;
    // One drawer serves four separate pictures, and a name that matches none of them leaves the
    // picture empty. On the head, the eyes and cheeks sit at fixed pixel distances from the
    // middle, so only their height follows the picture's size.
    std::string part = c.p("part");
    RGB body = hex(0x5cc8ff);
    if (part == "body") {
        ellipsePath(cr, c.w / 2, c.h / 2, c.w / 2 - 5, c.h / 2 - 5);
        fillOutline(cr, body, 4);
        ellipsePath(cr, c.w / 2, c.h * 0.6, c.w * 0.3, c.h * 0.28);
        setColor(cr, pal::white, 0.8);
        cairo_fill(cr);
    } else if (part == "head") {
        circlePath(cr, c.w / 2, c.h / 2, std::min(c.w, c.h) / 2 - 5);
        fillOutline(cr, lighter(body, 0.2), 4);
        for (int side = -1; side <= 1; side += 2) {
            circlePath(cr, c.w / 2 + side * 17, c.h * 0.42, 10);
            fillOutline(cr, pal::white, 3);
            circlePath(cr, c.w / 2 + side * 17, c.h * 0.4, 5);
            setColor(cr, pal::outline);
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        cairo_arc(cr, c.w / 2, c.h * 0.6, 12, 0.15 * M_PI, 0.85 * M_PI);
        setColor(cr, pal::outline);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        for (int side = -1; side <= 1; side += 2) {
            circlePath(cr, c.w / 2 + side * 30, c.h * 0.6, 7);
            setColor(cr, pal::pink, 0.6);
            cairo_fill(cr);
        }
    } else if (part == "hand") {
        circlePath(cr, c.w / 2, c.h / 2, c.w / 2 - 4);
        fillOutline(cr, body, 4);
    } else if (part == "gun") {  // an ice cannon pointing straight up
        roundRect(cr, c.w * 0.2, 6, c.w * 0.6, c.h - 12, c.w * 0.25);
        fillOutline(cr, hex(0xd9f3ff), 4);
        roundRect(cr, c.w * 0.12, 2, c.w * 0.76, 22, 10);
        fillOutline(cr, pal::blue, 4);
        roundRect(cr, c.w * 0.1, c.h * 0.55, c.w * 0.8, c.h * 0.3, 10);
        fillOutline(cr, pal::blue, 4);
    }
}

void drawIceBall(Canvas& c) {
    circlePath(c.cr, c.w / 2, c.h / 2, c.w / 2 - 3);
    fillOutline(c.cr, hex(0xbfeaff), 3);
    sparkle(c.cr, c.w / 2, c.h / 2, c.w * 0.3);
}

// h is the height of the whole picture, not of the floor: the floor fills everything from floorY
// down to h. The edge line is centred on floorY and so covers 2.5 pixels of whatever was painted
// above it, which is why backdrops come first.
void sceneFloor(cairo_t* cr, double w, double floorY, RGB top, RGB bottom, double h) {
    cairo_rectangle(cr, 0, floorY, w, h - floorY);
    fillGradient(cr, floorY, top, h, bottom);
    cairo_move_to(cr, 0, floorY);
    cairo_line_to(cr, w, floorY);
    setColor(cr, pal::outline);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void drawScene(Canvas& c) {
    cairo_t* cr = c.cr;
    // Each branch fills the page with its background, then adds details and ground on top. A name
    // that matches none draws nothing. Ground lines are measured up from c.h, so they keep their
    // distance from the bottom edge if the picture's height changes.
    std::string s = c.p("scene");
    if (s == "sumon") {  // a toy room; the floor line is the pit's floor
        cairo_rectangle(cr, 0, 0, c.w, c.h);
        fillGradient(cr, 0, hex(0xfff0d6), c.h, hex(0xffd9a8));
        for (int i = 0; i < 9; ++i) {
            cairo_rectangle(cr, i * 128, 0, 64, c.h);
            setColor(cr, pal::white, 0.25);
            cairo_fill(cr);
        }
        sceneFloor(cr, c.w, c.h - 90, hex(0xc98a4a), hex(0x8a5229), c.h);
        for (double x = 0; x < c.w; x += 96) {
            cairo_move_to(cr, x, c.h - 90);
            cairo_line_to(cr, x, c.h);
        }
        setColor(cr, pal::woodDark);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    } else if (s == "pigpen") {  // a sunny sky over a pen; the fence posts are its walls
        cairo_rectangle(cr, 0, 0, c.w, c.h);
        fillGradient(cr, 0, hex(0x7fd3ff), c.h, hex(0xe6f8ff));
        for (int i = 0; i < 4; ++i) {
            cloud(cr, 150 + i * 250, 160 + (i % 2) * 60, 170, 70, pal::white, 4, mix(pal::outline, pal::sky, 0.5));
        }
        sceneFloor(cr, c.w, c.h - 100, hex(0xa0734a), hex(0x7b4a2e), c.h);
        for (int side = 0; side < 2; ++side) {
            // The posts cover x from 4 to 20 and from 999 to 1015, so the space between them runs
            // from 20 to 999. They start at 120 and end at c.h - 100, exactly on the floor line.
            roundRect(cr, side ? 1003 - 4 : 4, 120, 16, c.h - 220, 6);
            fillOutline(cr, pal::wood, 3, pal::woodDark);
        }
    } else if (s == "slide") {  // shown turned by -90, so drawn landscape into a portrait page
        cairo_save(cr);
        turnForMinus90(cr, c.w);
        // Inside the turned frame the page is as wide as the picture is high, so W and H are
        // swapped and everything up to the restore is drawn as landscape.
        double W = c.h, H = c.w;
        cairo_rectangle(cr, 0, 0, W, H);
        fillGradient(cr, 0, hex(0x4a3a9a), H, hex(0x9b7fe0));
        // Multiplying i by a fixed number and wrapping at the page's size scatters the stars
        // without a random source, so the picture is the same on each run. Sizes go from 4 to 9.
        for (int i = 0; i < 70; ++i) sparkle(cr, (i * 151) % 1024, (i * 83) % 768, 4 + i % 6, pal::white);
        circlePath(cr, 900, 110, 60);
        fillOutline(cr, hex(0xfff3b0), 4);
        cairo_restore(cr);
    } else if (s == "bicycle") {  // three lanes; mirrored copies join seamlessly
        // Heights in this scene are given as distances above the bottom edge. The road lies
        // between 240 and 665, and the dashes at 380 and 530 divide it into lanes 140, 150 and 135
        // high.
        auto Y = [&](double design) { return c.h - design; };
        cairo_rectangle(cr, 0, 0, c.w, c.h);
        fillGradient(cr, 0, hex(0x7fd3ff), Y(660), hex(0xdff6ff));
        // The base line given to the trees lies 13 pixels below the road's upper edge, and the
        // road, painted next, covers whatever reaches below that edge. Trees drawn after it would
        // stand on the road.
        for (int i = 0; i < 8; ++i) drawTree(cr, 60 + i * 130, Y(660) + 8, 70 + (i % 3) * 12, pal::grassDark);
        cairo_rectangle(cr, 0, Y(665), c.w, Y(240) - Y(665));
        setColor(cr, hex(0x8c8aa6));
        cairo_fill(cr);
        for (double d : {380.0, 530.0}) {
            for (double x = 20; x < c.w; x += 120) {
                roundRect(cr, x, Y(d) - 5, 70, 10, 5);
                setColor(cr, pal::white, 0.85);
                cairo_fill(cr);
            }
        }
        for (double d : {665.0, 240.0}) {
            // The kerb is 12 high and centred on its line, so the lower one ends at Y(234),
            // exactly where the grass begins.
            cairo_rectangle(cr, 0, Y(d) - 6, c.w, 12);
            fillOutline(cr, pal::white, 3);
        }
        sceneFloor(cr, c.w, Y(234), pal::grass, pal::grassDark, c.h);
    } else if (s == "balloon") {
        cairo_rectangle(cr, 0, 0, c.w, c.h);
        fillGradient(cr, 0, hex(0x6fcfff), c.h, hex(0xfff1d6));
        for (int i = 0; i < 5; ++i) {
            cloud(cr, 100 + i * 220, 120 + (i % 2) * 90, 160, 64, pal::white, 4, mix(pal::outline, pal::sky, 0.5));
        }
        double a[] = {20, 10};
        cairo_new_path(cr);
        cairo_move_to(cr, 0, c.h);
        // The two waves add up to at most 30, so the hilltops stay between 90 and 150 above the
        // bottom edge. The path starts and ends in the bottom corners so that it closes into a
        // fillable shape.
        for (double x = 0; x <= c.w; x += 8) cairo_line_to(cr, x, c.h - 120 - a[0] * std::sin(x / 120) - a[1] * std::sin(x / 47));
        cairo_line_to(cr, c.w, c.h);
        cairo_close_path(cr);
        fillOutline(cr, pal::grass, 4, pal::grassDark);
    } else if (s == "jelly") {  // a candy sky; the ground's edge is the line jellies must not reach
        cairo_rectangle(cr, 0, 0, c.w, c.h);
        fillGradient(cr, 0, hex(0xffc6e6), c.h, hex(0xfff1d6));
        for (int i = 0; i < 40; ++i) sparkle(cr, (i * 193) % 1024, (i * 71) % 480, 5 + i % 4, pal::white);
        double lineY = c.h - 250;
        sceneFloor(cr, c.w, lineY, hex(0xa8e6ff), hex(0x5cc8ff), c.h);
        // The white dots are centred on the ground's edge and painted after it, half above and
        // half below. Each is 32 wide in a step of 64, so the line shows between them.
        for (double x = 0; x < c.w; x += 64) {
            circlePath(cr, x + 32, lineY, 16);
            setColor(cr, pal::white, 0.9);
            cairo_fill(cr);
        }
    }
}

void drawTile(Canvas& c) {
    // A chooser button: the game's picture above its name.
    cairo_t* cr = c.cr;
    std::string g = c.p("game");
    RGB col = c.color("color", pal::blue);
    roundRect(cr, 4, 10, c.w - 8, c.h - 14, 30);
    setColor(cr, darker(col, 0.35));
    cairo_fill(cr);
    roundRect(cr, 4, 4, c.w - 8, c.h - 14, 30);
    fillOutline(cr, col, 5);
    // The cream panel holds the picture, and cy is the middle of that panel rather than of the
    // tile. An unknown game leaves the panel empty but still gets its caption.
    roundRect(cr, 18, 16, c.w - 36, c.h * 0.6, 20);
    fillOutline(cr, hex(0xfff7e6), 3);
    double cx = c.w / 2, cy = 16 + c.h * 0.3;
    if (g == "slide") {
        roundRect(cr, cx - 60, cy - 34, 52, 52, 10);
        fillOutline(cr, pal::sun, 3.5);
        starPath(cr, cx + 44, cy - 6, 26, 12);
        fillOutline(cr, pal::sun, 3);
        drawIcon(cr, "right", cx + 2, cy + 36, 36);
    } else if (g == "pig") {
        // The surfaces overlap by 3 pixels, since the centres are 74 apart and each is 77 wide,
        // but only in their transparent margins.
        drawTintedPig(cr, cx - 40, cy + 8, 77, 68, false);  // the game's two pigs
        drawTintedPig(cr, cx + 34, cy + 8, 77, 68, true);
    } else if (g == "cycle") {
        for (int side = -1; side <= 1; side += 2) {
            circlePath(cr, cx + side * 40, cy + 22, 24);
            fillOutline(cr, hex(0x3a3350), 3);
        }
        drawKid(cr, 1, cx, cy - 24, 0.5, Eyes::Open, 30);
    } else if (g == "balloon") {
        drawBalloon(cr, cx - 36, cy - 6, 26, pal::red, 30);
        drawBalloon(cr, cx + 30, cy - 14, 24, pal::blue, 36);
    } else if (g == "sumon") {
        numberBox(cr, cx - 80, cy - 30, 56, 62, pal::blue);
        numberBox(cr, cx + 24, cy - 30, 56, 62, pal::blue);  // blue like the game's boxes
        text(cr, "3", cx - 52, cy, 34, pal::white, pal::outline, 6);
        text(cr, "+", cx, cy, 34, pal::outline, pal::white, 0);
        text(cr, "4", cx + 52, cy, 34, pal::white, pal::outline, 6);
    } else if (g == "jelly") {
        drawJelly(cr, cx - 38, cy - 4, 0.55, pal::pink, 1);
        drawJelly(cr, cx + 36, cy + 4, 0.55, pal::grass, 2);
    }
    // The caption goes through c.t and so appears in the picture's language, while the digits
    // above are passed to text as they are.
    text(cr, c.t(c.p("caption")), c.w / 2, c.h * 0.82, c.h * 0.15, pal::white, pal::outline, 6, c.w * 0.86);
}

void drawHint(Canvas& c) {
    // A help card: a picture of the game and what to do, in a few words.
    cairo_t* cr = c.cr;
    roundRect(cr, 6, 6, c.w - 12, c.h - 12, 40);
    fillOutline(cr, pal::cream, 6, pal::wood);
    text(cr, c.t(c.p("title")), c.w / 2, 58, 48, pal::orange, pal::outline, 8, c.w * 0.8);
    double cx = c.w / 2, cy = c.h * 0.44;
    std::string g = c.p("game");
    // The panel runs from cy - 130 to cy + 120 and from cx - 260 to cx + 260. The offsets in the
    // branches below are fixed pixels within it and do not scale with the card.
    roundRect(cr, cx - 260, cy - 130, 520, 250, 26);
    fillOutline(cr, hex(0xdff4ff), 4);
    if (g == "sumon") {
        roundRect(cr, cx - 70, cy - 120, 140, 56, 16);
        fillOutline(cr, pal::purple, 4);
        text(cr, "7", cx, cy - 92, 40, pal::white, pal::outline, 7);
        const char* nums[] = {"3", "4", "5"};
        for (int i = 0; i < 3; ++i) {  // the game's boxes are all blue
            // The boxes are 110 wide in steps of 130, and cx - 190 plus half a box gives the cx -
            // 135 used for the digits. Moving or widening the boxes means changing both.
            numberBox(cr, cx - 190 + i * 130, cy - 40, 110, 120, pal::blue);
            text(cr, nums[i], cx - 135 + i * 130, cy + 14, 56, pal::white, pal::outline, 8);
        }
        text(cr, "3 + 4 = 7", cx, cy + 100, 30, pal::outline, pal::white, 0);
        drawIcon(cr, "star", cx + 220, cy - 90, 60);
    } else if (g == "pig") {
        // i >= 3 makes the row three red pigs followed by two green ones, which shows the three in
        // a row that the words above it speak of.
        for (int i = 0; i < 5; ++i) drawTintedPig(cr, cx - 200 + i * 100, cy + 30, 99, 88, i >= 3);
        text(cr, c.t("3 in a row: pop!"), cx, cy - 80, 34, pal::red, pal::white, 6);
    } else if (g == "slide") {
        roundRect(cr, cx - 200, cy - 30, 70, 70, 12);
        fillOutline(cr, pal::sun, 4);
        drawIcon(cr, "right", cx - 30, cy + 5, 90);
        starPath(cr, cx + 150, cy + 5, 50, 24);
        fillOutline(cr, pal::sun, 4);
        text(cr, c.t("swipe"), cx - 30, cy - 70, 34, pal::purple, pal::white, 6);
    } else if (g == "cycle") {
        drawRoundButton(cr, cx - 180, cy + 10, 50, pal::grass, "up");
        drawRoundButton(cr, cx - 60, cy + 10, 50, pal::grass, "down");
        for (int side = -1; side <= 1; side += 2) {
            circlePath(cr, cx + 140 + side * 44, cy + 46, 28);
            fillOutline(cr, hex(0x3a3350), 3);
        }
        drawKid(cr, 1, cx + 140, cy - 40, 0.6, Eyes::Open, 30);
    } else if (g == "balloon") {
        drawBalloon(cr, cx + 60, cy - 40, 40, pal::red, 40);
        drawBalloon(cr, cx + 170, cy - 20, 36, pal::sun, 40);
        drawIcon(cr, "right", cx - 120, cy + 40, 90);
    } else if (g == "jelly") {
        drawJelly(cr, cx - 120, cy - 40, 0.8, pal::pink, 1);
        drawJelly(cr, cx + 120, cy - 60, 0.8, pal::grass, 2);
        circlePath(cr, cx, cy + 10, 18);
        fillOutline(cr, hex(0xbfeaff), 3);
        drawIcon(cr, "up", cx, cy + 70, 70);
    }
    text(cr, c.t(c.p("text")), c.w / 2, c.h * 0.79, 34, pal::outline, pal::white, 0, c.w * 0.9, Face::Reading);
    text(cr, c.t("tap to start"), c.w / 2, c.h - 42, 30, pal::grassDark, pal::white, 0, 0, Face::Reading);
}

void drawTargetBoard(Canvas& c) {
    cairo_t* cr = c.cr;
    roundRect(cr, 4, 4, c.w - 8, c.h - 12, 30);
    fillOutline(cr, pal::purple, 5);
    text(cr, c.t("make"), c.w * 0.2, c.h * 0.45, 30, pal::white, pal::outline, 5);
    // The dark slot is centred at 0.625 of the width, to the right of the word, and is left
    // without a number here. On a board 400 wide it runs from 188 to 312.
    double sx = c.w / 1.6;
    roundRect(cr, sx - 62, 16, 124, c.h - 40, 20);
    setColor(cr, pal::outline, 0.5);
    cairo_fill(cr);
}

void drawParticleTexture(Canvas& c) {
    cairo_t* cr = c.cr;
    std::string k = c.p("shape");
    double cx = c.w / 2, cy = c.h / 2, r = c.w / 2 - 2;
    if (k == "soft") {
        // The white stays constant and only the alpha falls, from 1 in the middle through 0.6
        // halfway to 0 at the rim, so the disc fades out without a visible edge. The context keeps
        // its own reference to the pattern, so this one must be released after the fill.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.6);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        circlePath(cr, cx, cy, r);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    } else if (k == "flake") {
        // Three full diameters 60 degrees apart give the flake its six arms.
        for (int i = 0; i < 3; ++i) {
            double a = i * M_PI / 3;
            cairo_move_to(cr, cx - std::cos(a) * r, cy - std::sin(a) * r);
            cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        }
        setColor(cr, pal::white);
        cairo_set_line_width(cr, c.w * 0.1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    } else if (k == "plus" || k == "minus" || k == "equal") {
        // The minus is the real minus sign rather than a hyphen, which in most typefaces is
        // shorter and sits lower than the plus.
        std::string s = k == "plus" ? "+" : k == "minus" ? "\u2212" : "=";
        text(cr, s, cx, cy, c.w * 0.9, pal::white, pal::outline, 3, 0, Face::Sans);
    } else if (k == "leaf") {
        cairo_move_to(cr, 4, cy);
        cairo_curve_to(cr, c.w * 0.3, 2, c.w * 0.7, 2, c.w - 4, cy);
        cairo_curve_to(cr, c.w * 0.7, c.h - 2, c.w * 0.3, c.h - 2, 4, cy);
        setColor(cr, pal::white);
        cairo_fill(cr);
        cairo_move_to(cr, 6, cy);
        cairo_line_to(cr, c.w - 6, cy);
        setColor(cr, hex(0xb0b0b0));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (k == "sparkle") {
        starPath(cr, cx, cy, r, r * 0.22, 4);
        setColor(cr, pal::white);
        cairo_fill(cr);
    } else if (k == "star") {
        starPath(cr, cx, cy, r, r * 0.45);
        setColor(cr, pal::white);
        cairo_fill(cr);
    } else if (k == "coin") {
        coin(cr, cx, cy, r, 2);
    } else if (k == "ice") {
        starPath(cr, cx, cy, r, r * 0.35, 6);
        setColor(cr, pal::white, 0.95);
        cairo_fill(cr);
    }
}

}  // namespace

void addGameDrawers(DrawerTable& t) {
    // Assigning through [] replaces an entry that already has the key, so a key also used by
    // another add function would go to whichever runs last. The table takes only functions of a
    // single Canvas, so the jelly and the balloon are entered through their Art wrappers and the
    // pig through drawPigBlock.
    t["color_box"] = drawColorBox;
    t["pig_block"] = drawPigBlock;
    t["stop"] = drawStop;
    t["drum"] = drawDrum;
    t["slide_board"] = drawSlideBoard;
    t["bike_cart"] = drawBikeCart;
    t["tyre"] = drawTyre;
    t["hurdle"] = drawHurdle;
    t["watch"] = drawWatch;
    t["speed_arrow"] = drawSpeedArrow;
    t["bow"] = drawBow;
    t["rope"] = drawRope;
    t["arrow"] = drawArrow;
    t["balloon"] = drawBalloonArt;
    t["marker"] = drawMarker;
    t["jelly"] = drawJellyArt;
    t["shooter"] = drawShooterPart;
    t["ice_ball"] = drawIceBall;
    t["scene"] = drawScene;
    t["tile"] = drawTile;
    t["hint"] = drawHint;
    t["target_board"] = drawTargetBoard;
    t["particle"] = drawParticleTexture;
}

}  // namespace assetgen
