/*
 * Builds vector shapes, outlined fills and captions on a cairo context that the caller passes in.
 * Shape helpers append to the context's current path, and paint helpers then set a colour and fill
 * or stroke it, which clears the path for the next shape. Captions use a table of font faces
 * shared by all threads, so initFonts must succeed before text, rainbowWord or useFont run. While
 * drawing, text can also note shrinking and missing glyphs in a record registered for the current
 * thread.
 */
#include "paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <sstream>
#include <vector>

namespace assetgen {

// Takes 0xRRGGBB and ignores higher bits: 0xfff1a8 becomes 255/255 = 1, 241/255 = 0.945 and
// 168/255 = 0.659.
RGB hex(unsigned v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
// A t of 0 gives a and 1 gives b. It is not clamped, so a t outside that range can leave 0..1.
RGB mix(RGB a, RGB b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
RGB lighter(RGB c, double t) { return mix(c, pal::white, t); }
// The target is a very dark blue, so shadows stay cool: white at 0.25 becomes 0.75, 0.75, 0.775.
RGB darker(RGB c, double t) { return mix(c, {0, 0, 0.1}, t); }

namespace {
FT_Library gLib = nullptr;
// Must equal the number of Face enumerators. Their values index gFaces, and the rows of kFontFiles
// follow the same order.
constexpr int kFaces = 3;
cairo_font_face_t* gFaces[kFaces] = {nullptr, nullptr, nullptr};
// Round: titles and numbers; Sans: symbols and the sheet's labels; Reading:
// the sentences a child reads, in a face made for beginning readers.
const char* kFontFiles[kFaces][3] = {
    {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
     nullptr},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", nullptr, nullptr},
    {"/usr/share/fonts/truetype/andika/Andika-Bold.ttf", nullptr, nullptr}};
}  // namespace

bool initFonts(std::string& error) {
    if (gFaces[0]) return true;
    if (FT_Init_FreeType(&gLib) != 0) {
        error = "FreeType does not start";
        return false;
    }
    for (int f = 0; f < kFaces; ++f) {
        // Each row lists candidates in order of preference and ends with a null; the loop stops at
        // the first file that opens.
        for (const char* const* p = kFontFiles[f]; *p && !gFaces[f]; ++p) {
            FT_Face face = nullptr;
            // The cairo face keeps using the FT_Face without owning it, so neither the face nor
            // the library is released here.
            if (FT_New_Face(gLib, *p, 0, &face) == 0) gFaces[f] = cairo_ft_font_face_create_for_ft_face(face, 0);
        }
        if (!gFaces[f]) {
            error = std::string("font missing: ") + kFontFiles[f][0];
            return false;
        }
    }
    return true;
}

cairo_font_face_t* font(Face f) { return gFaces[static_cast<int>(f)]; }

void useFont(cairo_t* cr, Face f, double size) {
    cairo_set_font_face(cr, font(f));
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
    cairo_set_font_size(cr, size);
}

void setColor(cairo_t* cr, RGB c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so opposite corners cannot overlap: a 100 by 20 box
    // asked for 15 gets 10 and becomes a pill.
    r = std::min(r, std::min(w, h) / 2);
    // Starts a separate subpath; otherwise cairo would draw a line from the current point to the
    // first arc. It also lets cloud gather several shapes in one path.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The scale turns a unit circle into the ellipse and is undone before any stroke, so the line
    // keeps an even width. The path survives the restore because cairo does not keep it in the
    // saved state. Neither radius may be 0, since cairo rejects a matrix it cannot invert.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double R, double r, int n, double rotDeg) {
    cairo_new_sub_path(cr);
    // Walks 2n points from the top, alternating outer and inner radius. With n = 5 the step is 36
    // degrees, which puts each inner corner midway between two tips.
    for (int i = 0; i < 2 * n; ++i) {
        double a = -M_PI / 2 + rotDeg * M_PI / 180 + i * M_PI / n;
        double rr = (i % 2) ? r : R;
        double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    // Two mirrored curves run from the bottom tip to the notch and back, making a heart slightly
    // wider than s.
    cairo_move_to(cr, cx, cy + 0.42 * s);
    cairo_curve_to(cr, cx - 0.9 * s, cy - 0.15 * s, cx - 0.45 * s, cy - 0.75 * s, cx, cy - 0.3 * s);
    cairo_curve_to(cr, cx + 0.45 * s, cy - 0.75 * s, cx + 0.9 * s, cy - 0.15 * s, cx, cy + 0.42 * s);
    cairo_close_path(cr);
}

void cloud(cairo_t* cr, double cx, double cy, double w, double h, RGB fill, double lw, RGB line) {
    // The box is inset by lw because the stroke below reaches lw beyond the path. The tallest puff
    // then touches the top exactly, as 0.52 + 0.48 of hh is the whole height. Puff radii follow
    // the height, so an inner height above about 0.65 of the inner width pushes puffs past the
    // sides.
    double x0 = cx - w / 2 + lw, x1 = cx + w / 2 - lw, y1 = cy + h / 2 - lw, top = cy - h / 2 + lw;
    double hh = y1 - top, ww = x1 - x0;
    auto puffs = [&] {
        cairo_new_path(cr);
        roundRect(cr, x0, y1 - hh * 0.5, ww, hh * 0.5, hh * 0.25);
        circlePath(cr, x0 + ww * 0.22, y1 - hh * 0.36, hh * 0.34);
        circlePath(cr, x0 + ww * 0.45, y1 - hh * 0.52, hh * 0.48);
        circlePath(cr, x0 + ww * 0.72, y1 - hh * 0.42, hh * 0.4);
    };
    puffs();
    setColor(cr, line);
    cairo_set_line_width(cr, 2 * lw);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The stroke consumed the path, so it is built again. This fill hides the inner half of the
    // stroke and the lines where puffs cross, leaving lw visible.
    puffs();
    // Overlapping puffs need the winding rule; even-odd would leave holes where two of them meet.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColor(cr, fill);
    cairo_fill(cr);
}

// The border shows (edgeWidth - coreWidth) / 2 on each side. Caps and joins are whatever the
// context has set.
void strokeEdged(cairo_t* cr, RGB edge, double edgeWidth, RGB core, double coreWidth) {
    setColor(cr, edge);
    cairo_set_line_width(cr, edgeWidth);
    cairo_stroke_preserve(cr);
    setColor(cr, core);
    cairo_set_line_width(cr, coreWidth);
    cairo_stroke(cr);
}

void fillOutline(cairo_t* cr, RGB fill, double lw, RGB line) {
    setColor(cr, fill);
    // The outline is centred on the path, so the shape grows by lw / 2 on each side. The round
    // join and cap stay set on the context afterwards.
    if (lw > 0) {
        cairo_fill_preserve(cr);
        setColor(cr, line);
        cairo_set_line_width(cr, lw);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void gloss(cairo_t* cr, double x, double y, double w, double h, double alpha) {
    cairo_save(cr);
    // The shine spans 12 to 88 % of the width and 12 to 44 % of the height. It is added to the
    // current path, so that path should be empty on entry.
    ellipsePath(cr, x + w / 2, y + h * 0.28, w * 0.38, h * 0.16);
    setColor(cr, pal::white, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

void fillGradient(cairo_t* cr, double y0, RGB top, double y1, RGB bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this one can be dropped.
    cairo_pattern_destroy(p);
}

namespace {
// One pointer per thread, so pictures drawn in parallel do not mix their notes. The record is
// borrowed and must outlive its registration.
thread_local TextCheck* currentCheck = nullptr;

// True when every character of `s` has a glyph in the face selected on `cr`.
bool allGlyphs(cairo_t* cr, const std::string& s) {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    cairo_scaled_font_t* sf = cairo_get_scaled_font(cr);
    // With a null array cairo allocates the glyphs, freed below. A failed conversion, such as
    // invalid UTF-8, counts as missing.
    if (cairo_scaled_font_text_to_glyphs(sf, 0, 0, s.c_str(), static_cast<int>(s.size()), &glyphs, &count, nullptr,
                                         nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
        return false;
    bool ok = true;
    // Index 0 is the font's placeholder for a character it lacks.
    for (int i = 0; i < count; ++i) ok = ok && glyphs[i].index != 0;
    cairo_glyph_free(glyphs);
    return ok;
}
}  // namespace

void checkText(TextCheck* check) { currentCheck = check; }

void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, RGB fill, RGB line, double lw,
          double maxW, Face face) {
    std::vector<std::string> lines;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    if (lines.empty()) return;
    cairo_save(cr);
    useFont(cr, face, size);
    if (maxW > 0) {
        double widest = 0;
        for (const auto& l : lines) {
            cairo_text_extents_t te;
            cairo_text_extents(cr, l.c_str(), &te);
            widest = std::max(widest, te.x_advance);
        }
        if (widest > maxW) {
            // All lines shrink by one factor, set by the widest: 300 wide in a room of 240 gives
            // 0.8, so size 50 becomes 40. The outline width lw does not shrink.
            size *= maxW / widest;
            cairo_set_font_size(cr, size);
            if (currentCheck && maxW / widest < currentCheck->leastScale) {
                currentCheck->leastScale = maxW / widest;
                currentCheck->tightest = s;
            }
        }
    }
    if (currentCheck && currentCheck->missing.empty())
        for (const auto& l : lines)
            if (!allGlyphs(cr, l)) currentCheck->missing = l;
    double lineH = size * 1.15;
    double top = cy - lineH * (lines.size() - 1) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        cairo_text_extents_t te;
        cairo_text_extents(cr, lines[i].c_str(), &te);
        double x = cx - te.x_advance / 2;
        // Turns the line's centre into a baseline using its ink box: a bearing of -30 and height
        // of 36 put the baseline 12 below the centre.
        double y = top + i * lineH - (te.y_bearing + te.height / 2);
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, lines[i].c_str());
        // The outline goes under the fill, so letters keep their full weight and only its outer
        // half shows.
        if (lw > 0) {
            setColor(cr, line);
            cairo_set_line_width(cr, lw);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        setColor(cr, fill);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void rainbowWord(cairo_t* cr, const std::string& word, double cx, double cy, double size, double lw) {
    static const RGB cols[] = {pal::red, pal::orange, pal::sun, pal::grass, pal::teal, pal::blue, pal::purple, pal::pink};
    cairo_save(cr);
    cairo_set_font_face(cr, font(Face::Round));
    cairo_set_font_size(cr, size);
    std::vector<double> adv;
    double total = 0;
    // Letters are taken byte by byte, so the word must consist of single-byte characters. Each
    // advance gains 4 % of the size to make room for the tilt.
    for (char ch : word) {
        char s[2] = {ch, 0};
        cairo_text_extents_t te;
        cairo_text_extents(cr, s, &te);
        adv.push_back(te.x_advance + size * 0.04);
        total += adv.back();
    }
    cairo_restore(cr);
    double x = cx - total / 2;
    for (std::size_t i = 0; i < word.size(); ++i) {
        cairo_save(cr);
        // The origin moves to the letter's centre so that it tilts around itself. Even letters sit
        // lower and lean left, odd ones higher and lean right.
        cairo_translate(cr, x + adv[i] / 2, cy + ((i % 2) ? -size * 0.06 : size * 0.06));
        cairo_rotate(cr, (i % 2) ? 0.07 : -0.07);
        text(cr, std::string(1, word[i]), 0, 0, size, cols[i % 8], pal::outline, lw);
        cairo_restore(cr);
        x += adv[i];
    }
}

void coin(cairo_t* cr, double cx, double cy, double r, double lw) {
    circlePath(cr, cx, cy, r);
    fillOutline(cr, pal::gold, lw);
    circlePath(cr, cx, cy, r * 0.7);
    setColor(cr, pal::goldDark);
    // The ring never gets thinner than 1.5 units; r * 0.09 takes over above a radius of about
    // 16.7.
    cairo_set_line_width(cr, std::max(1.5, r * 0.09));
    cairo_stroke(cr);
    starPath(cr, cx, cy, r * 0.42, r * 0.2);
    setColor(cr, hex(0xfff1a8));
    cairo_fill(cr);
    ellipsePath(cr, cx - r * 0.35, cy - r * 0.4, r * 0.22, r * 0.12);
    setColor(cr, pal::white, 0.7);
    cairo_fill(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, RGB c) {
    starPath(cr, cx, cy, r, r * 0.25, 4);
    setColor(cr, c, 0.95);
    cairo_fill(cr);
}

}  // namespace assetgen
