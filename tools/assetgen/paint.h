// Painting helpers shared by every picture: one palette, outlined rounded shapes,
// captions in the game's rounded face.
#pragma once
#include <cairo.h>

#include <string>

namespace assetgen {

struct RGB {
    double r, g, b;
};
RGB hex(unsigned v);
RGB mix(RGB a, RGB b, double t);
RGB lighter(RGB c, double t = 0.35);
RGB darker(RGB c, double t = 0.25);

namespace pal {
inline const RGB outline = {0.239, 0.169, 0.337};  // deep plum, every outline
inline const RGB white = {1, 1, 1};
inline const RGB cream = {1.0, 0.957, 0.863};
inline const RGB sky = {0.561, 0.851, 0.984};
inline const RGB skyLight = {0.831, 0.953, 1.0};
inline const RGB grass = {0.498, 0.812, 0.290};
inline const RGB grassDark = {0.306, 0.651, 0.227};
inline const RGB sun = {1.0, 0.831, 0.278};
inline const RGB orange = {1.0, 0.624, 0.180};
inline const RGB red = {1.0, 0.361, 0.361};
inline const RGB pink = {1.0, 0.561, 0.780};
inline const RGB purple = {0.651, 0.424, 0.941};
inline const RGB blue = {0.310, 0.616, 1.0};
inline const RGB teal = {0.200, 0.796, 0.718};
inline const RGB wood = {0.725, 0.467, 0.247};
inline const RGB woodDark = {0.541, 0.322, 0.161};
inline const RGB gold = {1.0, 0.784, 0.239};
inline const RGB goldDark = {0.890, 0.604, 0.071};
inline const RGB grey = {0.78, 0.80, 0.86};
inline const RGB skin = {1.0, 0.835, 0.682};
}  // namespace pal

enum class Face { Round, Sans, Reading };

// Loads the fonts once, before any thread draws.
bool initFonts(std::string& error);
cairo_font_face_t* font(Face f);
// Selects a face at a size with unhinted metrics, so text looks the same at every size and run.
void useFont(cairo_t* cr, Face f, double size);

void setColor(cairo_t* cr, RGB c, double a = 1.0);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circlePath(cairo_t* cr, double cx, double cy, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double R, double r, int points = 5, double rotDeg = 0);
void heartPath(cairo_t* cr, double cx, double cy, double s);
// A cloud as one clean outlined shape: its puffs are stroked first, then filled together.
void cloud(cairo_t* cr, double cx, double cy, double w, double h, RGB fill, double lw = 4, RGB line = pal::outline);

// Fills the current path and strokes it with the outline colour.
void fillOutline(cairo_t* cr, RGB fill, double lw = 4, RGB line = pal::outline);
// Strokes the current path twice, wide in `edge` and narrower in `core` on top: a line with a border.
void strokeEdged(cairo_t* cr, RGB edge, double edgeWidth, RGB core, double coreWidth);
// A soft white shine across the top of a shape's box.
void gloss(cairo_t* cr, double x, double y, double w, double h, double alpha = 0.35);
// A vertical gradient filling the current path.
void fillGradient(cairo_t* cr, double y0, RGB top, double y1, RGB bottom);

// What the texts of one picture did, noted by text() while the picture is drawn
// on a thread that asked for it.
struct TextCheck {
    double leastScale = 1;  // how far the tightest text had to shrink to fit its room
    std::string tightest;   // that text
    std::string missing;    // a text with a letter the face has no glyph for
};
// Starts noting on this thread (null stops).
void checkText(TextCheck* check);
// A text may step down to about two thirds of its size to fit its room (the
// longest English story caption takes 67 %); a text that needs more is too
// long for its picture, and the build says so rather than draw it tiny.
inline constexpr double kLeastTextScale = 0.65;

// Centred text (multi-line with '\n'), outlined when `lw` > 0; shrunk to `maxW` if given.
void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, RGB fill, RGB line, double lw,
          double maxW = 0, Face face = Face::Round);

// A word with each letter in its own colour, gently tilted and bouncing.
void rainbowWord(cairo_t* cr, const std::string& word, double cx, double cy, double size, double lw);

void coin(cairo_t* cr, double cx, double cy, double r, double lw = 4);
void sparkle(cairo_t* cr, double cx, double cy, double r, RGB c = pal::white);

}  // namespace assetgen
