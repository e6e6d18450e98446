// Buttons, panels, icons, popups and the other pieces of the screens' chrome.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "art.h"

namespace assetgen {

// Paints the pieces of the user interface, from buttons and boards to icons, keys and popups, and
// supplies the Canvas lookups for colours and translated text. addUiDrawers stores the drawers in
// a table by name; a drawer then reads its settings from the canvas, falls back to defaults sized
// from the picture, and paints back to front on the shared cairo context. Canvas::color accepts
// "#" with six hex digits or a colour name, and returns the caller's default for other values.
// drawIcon, drawRoundButton and drawPill also serve callers outside, while board is the common
// base of panels, level buttons and reward pictures.
RGB Canvas::color(const std::string& k, RGB d) const {
    std::string v = e.param(k);
    // The length must be exactly seven, so a short form such as "#fff" goes on to the name lookup
    // and ends as the default.
    if (v.size() == 7 && v[0] == '#') return hex(static_cast<unsigned>(std::stoul(v.substr(1), nullptr, 16)));
    static const std::map<std::string, RGB> named = {
        {"red", pal::red},     {"orange", pal::orange}, {"yellow", pal::sun},   {"green", pal::grass},
        {"blue", pal::blue},   {"purple", pal::purple}, {"pink", pal::pink},    {"teal", pal::teal},
        {"wood", pal::wood},   {"cream", pal::cream},   {"white", pal::white},  {"grey", pal::grey},
        {"gold", pal::gold},   {"sky", pal::sky},       {"dark", pal::outline}};
    auto it = named.find(v);
    return it == named.end() ? d : it->second;
}

// Looks the English text up in the language table and hands the English back when there is no
// table or no entry. It also leaves a record on the canvas: worded says that real words were
// drawn, translated that at least one of them was found in the table.
std::string Canvas::t(const std::string& english) const {
    // Two letters in a row make a word; a digit, a sign or "X" stays as it is.
    bool word = false;
    // Writing i + 1 < size() rather than i < size() - 1 keeps the empty string out of the loop,
    // because the unsigned size would wrap around. "2 + 1" has no two letters side by side and is
    // returned unchanged; "GAMES" stops at its first pair.
    for (std::size_t i = 0; i + 1 < english.size() && !word; ++i)
        word = std::isalpha(static_cast<unsigned char>(english[i])) && std::isalpha(static_cast<unsigned char>(english[i + 1]));
    if (!word) return english;
    // Set before the lookup, so a text that is missing from the table leaves worded true and
    // translated untouched. The two flags can therefore tell untranslated words from pictures
    // without words.
    worded = true;
    const std::string* s = lang ? lang->find(english) : nullptr;
    if (!s) return english;
    translated = true;
    return *s;
}

namespace {

void iconStroke(cairo_t* cr, double lw) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeEdged(cr, pal::outline, lw + 6, pal::white, lw);
}

// Builds a right-pointing arrow around the origin and turns it by deg, clockwise on screen: -90
// moves the tip from (0.6 s, 0) to (0, -0.6 s), which is up. Cairo does not keep the path in its
// saved state, so the turned outline survives the restore and the caller can fill it.
void arrowPath(cairo_t* cr, double cx, double cy, double s, double deg) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, deg * M_PI / 180);
    cairo_new_path(cr);
    cairo_move_to(cr, -0.55 * s, -0.18 * s);
    cairo_line_to(cr, 0.05 * s, -0.18 * s);
    cairo_line_to(cr, 0.05 * s, -0.45 * s);
    cairo_line_to(cr, 0.6 * s, 0);
    cairo_line_to(cr, 0.05 * s, 0.45 * s);
    cairo_line_to(cr, 0.05 * s, 0.18 * s);
    cairo_line_to(cr, -0.55 * s, 0.18 * s);
    cairo_close_path(cr);
    cairo_restore(cr);
}

}  // namespace

// Draws one icon around (cx, cy), with nearly all measures as fractions of s, so one set of
// numbers serves every size. An unknown name draws nothing. Several branches start with
// cairo_move_to and do not clear the path, so the context should arrive with no path pending. Save
// and restore keep line caps and joins from leaking to the caller.
void drawIcon(cairo_t* cr, const std::string& icon, double cx, double cy, double s) {
    cairo_save(cr);
    if (icon == "play") {
        cairo_move_to(cr, cx - 0.3 * s, cy - 0.42 * s);
        cairo_line_to(cr, cx + 0.45 * s, cy);
        cairo_line_to(cr, cx - 0.3 * s, cy + 0.42 * s);
        cairo_close_path(cr);
        fillOutline(cr, pal::white, 5);
    } else if (icon == "back" || icon == "left") {
        arrowPath(cr, cx, cy, s, 180);
        fillOutline(cr, pal::white, 5);
    } else if (icon == "right" || icon == "next") {
        arrowPath(cr, cx, cy, s, 0);
        fillOutline(cr, pal::white, 5);
    } else if (icon == "up") {
        arrowPath(cr, cx, cy, s, -90);
        fillOutline(cr, pal::white, 5);
    } else if (icon == "down") {
        arrowPath(cr, cx, cy, s, 90);
        fillOutline(cr, pal::white, 5);
    } else if (icon == "close") {
        cairo_move_to(cr, cx - 0.3 * s, cy - 0.3 * s);
        cairo_line_to(cr, cx + 0.3 * s, cy + 0.3 * s);
        cairo_move_to(cr, cx + 0.3 * s, cy - 0.3 * s);
        cairo_line_to(cr, cx - 0.3 * s, cy + 0.3 * s);
        iconStroke(cr, 0.16 * s);
    } else if (icon == "pause") {
        // Both bars are gathered in one path and painted by one fillOutline. This relies on
        // roundRect adding to the path; if it began a new one, just the second bar would show.
        roundRect(cr, cx - 0.3 * s, cy - 0.36 * s, 0.2 * s, 0.72 * s, 0.06 * s);
        roundRect(cr, cx + 0.1 * s, cy - 0.36 * s, 0.2 * s, 0.72 * s, 0.06 * s);
        fillOutline(cr, pal::white, 4);
    } else if (icon == "gear") {
        // The inner radius is close to the outer one (0.34 against 0.45), so the eight points look
        // like blunt teeth. The hub is a grey disc laid on top, not a hole.
        starPath(cr, cx, cy, 0.45 * s, 0.34 * s, 8);
        fillOutline(cr, pal::white, 4);
        circlePath(cr, cx, cy, 0.14 * s);
        fillOutline(cr, pal::grey, 3);
    } else if (icon == "sound_on" || icon == "sound_off") {
        cairo_move_to(cr, cx - 0.42 * s, cy - 0.14 * s);
        cairo_line_to(cr, cx - 0.22 * s, cy - 0.14 * s);
        cairo_line_to(cr, cx + 0.02 * s, cy - 0.38 * s);
        cairo_line_to(cr, cx + 0.02 * s, cy + 0.38 * s);
        cairo_line_to(cr, cx - 0.22 * s, cy + 0.14 * s);
        cairo_line_to(cr, cx - 0.42 * s, cy + 0.14 * s);
        cairo_close_path(cr);
        fillOutline(cr, pal::white, 4);
        if (icon == "sound_on") {
            // cairo_arc joins itself to a current point with a straight line, so the path is
            // cleared before either wave. The arcs reach 0.9 radians, about 52 degrees, above and
            // below the horizontal.
            cairo_new_path(cr);
            cairo_arc(cr, cx + 0.05 * s, cy, 0.2 * s, -0.9, 0.9);
            iconStroke(cr, 0.07 * s);
            cairo_new_path(cr);
            cairo_arc(cr, cx + 0.05 * s, cy, 0.36 * s, -0.9, 0.9);
            iconStroke(cr, 0.07 * s);
        } else {
            cairo_move_to(cr, cx + 0.14 * s, cy - 0.16 * s);
            cairo_line_to(cr, cx + 0.44 * s, cy + 0.16 * s);
            cairo_move_to(cr, cx + 0.44 * s, cy - 0.16 * s);
            cairo_line_to(cr, cx + 0.14 * s, cy + 0.16 * s);
            // strokeEdged is called directly here to get a red line, so the round cap that
            // iconStroke would have set is set by hand.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            strokeEdged(cr, pal::outline, 0.16 * s, pal::red, 0.09 * s);
        }
    } else if (icon == "share") {
        double r = 0.11 * s;
        double px[3] = {cx - 0.26 * s, cx + 0.24 * s, cx + 0.24 * s};
        double py[3] = {cy, cy - 0.26 * s, cy + 0.26 * s};
        // One line runs from the upper dot through the left one to the lower one. It is stroked
        // before the dots so that they cover its corner and ends.
        cairo_move_to(cr, px[1], py[1]);
        cairo_line_to(cr, px[0], py[0]);
        cairo_line_to(cr, px[2], py[2]);
        iconStroke(cr, 0.07 * s);
        for (int i = 0; i < 3; ++i) {
            circlePath(cr, px[i], py[i], r);
            fillOutline(cr, pal::white, 4);
        }
    } else if (icon == "replay") {
        cairo_new_path(cr);
        // The arc sweeps 1.8 pi, or 324 degrees, and leaves a gap of 36 degrees near the top.
        cairo_arc(cr, cx, cy, 0.3 * s, -M_PI * 0.35, M_PI * 1.45);
        iconStroke(cr, 0.12 * s);
        // Must equal the start angle of the arc above, because the arrow head is placed around
        // that point of the circle.
        double a = -M_PI * 0.35;
        double tx = cx + 0.3 * s * std::cos(a), ty = cy + 0.3 * s * std::sin(a);
        cairo_move_to(cr, tx + 0.2 * s, ty - 0.02 * s);
        cairo_line_to(cr, tx - 0.05 * s, ty + 0.2 * s);
        cairo_line_to(cr, tx - 0.1 * s, ty - 0.16 * s);
        cairo_close_path(cr);
        fillOutline(cr, pal::white, 4);
    } else if (icon == "map") {
        // The picture is a house: a roof reaching 0.4 s to either side, walls set in to 0.28 s,
        // and a door added afterwards.
        cairo_move_to(cr, cx - 0.4 * s, cy - 0.02 * s);
        cairo_line_to(cr, cx, cy - 0.4 * s);
        cairo_line_to(cr, cx + 0.4 * s, cy - 0.02 * s);
        cairo_line_to(cr, cx + 0.28 * s, cy - 0.02 * s);
        cairo_line_to(cr, cx + 0.28 * s, cy + 0.36 * s);
        cairo_line_to(cr, cx - 0.28 * s, cy + 0.36 * s);
        cairo_line_to(cr, cx - 0.28 * s, cy - 0.02 * s);
        cairo_close_path(cr);
        fillOutline(cr, pal::white, 4);
        roundRect(cr, cx - 0.09 * s, cy + 0.08 * s, 0.18 * s, 0.28 * s, 0.04 * s);
        fillOutline(cr, pal::wood, 3);
    } else if (icon == "lock") {
        cairo_new_path(cr);
        // From pi to 2 pi the arc passes over the top and forms the shackle. Its ends lie on the
        // upper edge of the body, which is painted next and hides the round caps.
        cairo_arc(cr, cx, cy - 0.1 * s, 0.2 * s, M_PI, 2 * M_PI);
        iconStroke(cr, 0.08 * s);
        roundRect(cr, cx - 0.3 * s, cy - 0.1 * s, 0.6 * s, 0.45 * s, 0.08 * s);
        fillOutline(cr, pal::gold, 4);
        circlePath(cr, cx, cy + 0.1 * s, 0.06 * s);
        setColor(cr, pal::outline);
        cairo_fill(cr);
    } else if (icon == "gamepad") {
        roundRect(cr, cx - 0.46 * s, cy - 0.24 * s, 0.92 * s, 0.5 * s, 0.22 * s);
        fillOutline(cr, pal::white, 4);
        // Two crossing bars, both centred on cx - 0.23 s, make the direction pad and are filled as
        // one path.
        roundRect(cr, cx - 0.33 * s, cy - 0.03 * s, 0.2 * s, 0.06 * s, 0.02 * s);
        roundRect(cr, cx - 0.26 * s, cy - 0.1 * s, 0.06 * s, 0.2 * s, 0.02 * s);
        setColor(cr, pal::outline);
        cairo_fill(cr);
        circlePath(cr, cx + 0.2 * s, cy - 0.06 * s, 0.055 * s);
        setColor(cr, pal::red);
        cairo_fill(cr);
        circlePath(cr, cx + 0.32 * s, cy + 0.06 * s, 0.055 * s);
        setColor(cr, pal::blue);
        cairo_fill(cr);
    } else if (icon == "target") {
        // A target with a dart in its middle: practising what is hard.
        const RGB rings[] = {pal::white, pal::red, pal::white, pal::red};
        // The radii shrink from 0.42 s to 0.12 s in steps of 0.1 s. The largest must come first,
        // since a later disc paints over the middle of the one before.
        for (int i = 0; i < 4; ++i) {
            circlePath(cr, cx, cy, (0.42 - 0.1 * i) * s);
            fillOutline(cr, rings[i], 3);
        }
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + 0.36 * s, cy - 0.36 * s);
        iconStroke(cr, 0.06 * s);
        cairo_move_to(cr, cx + 0.3 * s, cy - 0.44 * s);
        cairo_line_to(cr, cx + 0.44 * s, cy - 0.3 * s);
        cairo_line_to(cr, cx + 0.46 * s, cy - 0.46 * s);
        cairo_close_path(cr);
        fillOutline(cr, pal::sun, 3);
    } else if (icon == "star") {
        starPath(cr, cx, cy, 0.45 * s, 0.2 * s);
        fillOutline(cr, pal::sun, 4);
    } else if (icon == "speak_on" || icon == "speak_off") {
        // A speech bubble with "1 2 3" in it: the voice that reads the sums.
        roundRect(cr, cx - 0.42 * s, cy - 0.34 * s, 0.84 * s, 0.56 * s, 0.2 * s);
        // The tail starts at 0.2 s, just inside the bubble's lower edge at 0.22 s (-0.34 + 0.56).
        // It is left open at the top, so it adds no line of its own across the join.
        cairo_move_to(cr, cx - 0.18 * s, cy + 0.2 * s);
        cairo_line_to(cr, cx - 0.3 * s, cy + 0.42 * s);
        cairo_line_to(cr, cx + 0.02 * s, cy + 0.2 * s);
        fillOutline(cr, pal::white, 5);
        text(cr, "123", cx, cy - 0.06 * s, 0.36 * s, pal::outline, pal::white, 0, 0.7 * s);
        if (icon == "speak_off") {
            cairo_move_to(cr, cx - 0.45 * s, cy - 0.45 * s);
            // The strike's length follows s, but its widths of 12 and 6 are fixed pixels.
            cairo_line_to(cr, cx + 0.45 * s, cy + 0.45 * s);
            strokeEdged(cr, pal::outline, 12, pal::red, 6);
        }
    } else if (icon == "language") {
        // Three letters of three alphabets' sounds: the languages.
        roundRect(cr, cx - 0.44 * s, cy - 0.36 * s, 0.88 * s, 0.72 * s, 0.16 * s);
        fillOutline(cr, pal::white, 5);
        text(cr, "A\u00e9\u00df", cx, cy, 0.34 * s, pal::outline, pal::white, 0, 0, Face::Sans);
    }
    cairo_restore(cr);
}

// Stacks a dark disc shifted down, a slightly smaller face shifted up, and two dark rings, so that
// a darker lip shows below the face. The lowest ring reaches about 1.08 r below cy, so callers
// have to leave more than r of room there. An empty icon name leaves the face bare for the caller
// to fill.
void drawRoundButton(cairo_t* cr, double cx, double cy, double r, RGB c, const std::string& icon) {
    circlePath(cr, cx, cy + r * 0.07, r);
    setColor(cr, darker(c, 0.35));
    cairo_fill(cr);
    circlePath(cr, cx, cy - r * 0.03, r * 0.96);
    // The inner circle of the gradient sits up and to the left of the centre, which puts the light
    // colour there and lets it fade to c at the rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r);
    RGB l = lighter(c, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c.r, c.g, c.b);
    cairo_set_source(cr, p);
    // The path is kept so that the outline below follows exactly the same circle.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this releases the one from the create
    // call, which would otherwise leak.
    cairo_pattern_destroy(p);
    setColor(cr, pal::outline);
    cairo_set_line_width(cr, std::max(3.0, r * 0.08));
    cairo_stroke(cr);
    circlePath(cr, cx, cy + r * 0.04, r * 1.0);
    setColor(cr, pal::outline);
    cairo_set_line_width(cr, std::max(3.0, r * 0.08));
    cairo_stroke(cr);
    gloss(cr, cx - r, cy - r, 2 * r, 2 * r, 0.4);
    if (!icon.empty()) drawIcon(cr, icon, cx, cy, r * 1.2);
}

void drawPill(cairo_t* cr, double x, double y, double w, double h, RGB c, const std::string& caption, double size) {
    double r = h / 2.2;
    // The dark base reaches down to y + h while the face ends at y + 0.9 h, which leaves a lip of
    // a tenth of the height. The caption is centred at 0.45 h, the middle of the face and not of
    // the whole pill.
    roundRect(cr, x, y + h * 0.08, w, h * 0.92, r);
    setColor(cr, darker(c, 0.35));
    cairo_fill(cr);
    roundRect(cr, x, y, w, h * 0.9, r);
    fillGradient(cr, y, lighter(c, 0.25), y + h * 0.9, c);
    // The face is traced again for its outline instead of counting on fillGradient to leave the
    // path in place.
    roundRect(cr, x, y, w, h * 0.9, r);
    setColor(cr, pal::outline);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    roundRect(cr, x + r * 0.5, y + h * 0.1, w - r, h * 0.25, h * 0.12);
    setColor(cr, pal::white, 0.35);
    cairo_fill(cr);
    if (!caption.empty()) text(cr, caption, x + w / 2, y + h * 0.45, size, pal::white, pal::outline, size * 0.18, w * 0.86);
}

namespace {

// A board: rounded, outlined, with a lighter inner face and a little shine.
void board(cairo_t* cr, double x, double y, double w, double h, RGB face, RGB rim, double r = 36) {
    // The dark base ends at y + h and the rim at y + h - 8, so a lip 8 deep shows along the
    // bottom. That is why the inner face below gives up 8 more in height than in width.
    roundRect(cr, x + 2, y + 8, w - 4, h - 8, r);
    setColor(cr, darker(rim, 0.35));
    cairo_fill(cr);
    roundRect(cr, x + 2, y + 2, w - 4, h - 10, r);
    fillOutline(cr, rim, 5);
    // The rim's width grows with the shorter side: a board 200 by 300 gets 200 * 0.05 + 6 = 16.
    // drawPanel and drawRewardsDay repeat this sum to find the inner face, so change them
    // together.
    double m = std::min(w, h) * 0.05 + 6;
    roundRect(cr, x + m, y + m, w - 2 * m, h - 2 * m - 8, r * 0.7);
    fillGradient(cr, y + m, lighter(face, 0.3), y + h - m, face);
    roundRect(cr, x + m, y + m, w - 2 * m, h - 2 * m - 8, r * 0.7);
    setColor(cr, pal::outline, 0.5);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// Paints a board and then the optional parts over it: header band, title, text, icon and number
// slot. The style setting is compared with "slot" alone; the colours come from face and rim.
void drawPanel(Canvas& c) {
    cairo_t* cr = c.cr;
    std::string style = c.p("style", "cream");
    RGB face = c.color("face", pal::cream), rim = c.color("rim", pal::wood);
    double r = c.e.num("radius", std::min(c.w, c.h) * 0.14);
    board(cr, 4, 4, c.w - 8, c.h - 8, face, rim, r);
    if (double band = c.e.num("header", 0); band > 0) {  // a caption band in the rim's colour
        // This is the inset used by board() plus the offset of 4 at which the board is placed,
        // hence 10 instead of 6. A panel 400 by 300 gives 292 * 0.05 + 10 = 24.6, the left and top
        // edge of the inner face.
        const double m = std::min(c.w - 8, c.h - 8) * 0.05 + 10;
        cairo_save(cr);
        roundRect(cr, m, m, c.w - 2 * m, c.h - 2 * m - 8, r * 0.7);
        cairo_clip(cr);
        // The band is a plain rectangle from the top of the picture. The clip gives it the rounded
        // corners of the inner face and hides the part above it, so the visible height is exactly
        // band.
        cairo_rectangle(cr, 0, 0, c.w, m + band);
        setColor(cr, darker(rim, 0.35));  // deep enough for the game's white caption
        cairo_fill(cr);
        cairo_restore(cr);
    }
    std::string title = c.t(c.p("title"));
    if (!title.empty()) {
        double ty = c.e.num("title_y", c.h * 0.12);
        double ts = c.e.num("title_size", 44);
        text(cr, title, c.w / 2, ty, ts, c.color("title_color", pal::orange), pal::outline, ts * 0.16, c.w * 0.8);
    }
    std::string body = c.t(c.p("text"));
    if (!body.empty()) {
        double ts = c.e.num("text_size", 30);
        text(cr, body, c.w / 2, c.e.num("text_y", c.h / 2), ts, c.color("text_color", pal::outline), pal::white, 0,
             c.w * 0.86, Face::Reading);
    }
    std::string icon = c.p("icon");
    // Just "coin" and "clock" are known here, and the names understood by drawIcon have no effect.
    // The centre at 0.46 of the height makes up for the lip at the bottom of the board.
    if (icon == "coin") coin(cr, c.e.num("icon_x", c.h * 0.5), c.h * 0.46, c.h * 0.3);
    if (icon == "clock") {
        double r0 = c.h * 0.32, cx = c.e.num("icon_x", c.h * 0.52), cy = c.h * 0.46;
        circlePath(cr, cx, cy, r0);
        fillOutline(cr, pal::white, 4);
        circlePath(cr, cx, cy, r0 * 0.82);
        setColor(cr, pal::red);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, cy);
        // The long hand points up and the short one to the right, so the clock reads three.
        cairo_line_to(cr, cx, cy - r0 * 0.6);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r0 * 0.45, cy);
        setColor(cr, pal::outline);
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    if (style == "slot") {  // an inset where the game writes a number
        // slot_x is the middle of the slot, not its left edge, as the subtraction of half the
        // width shows.
        double sx = c.e.num("slot_x", c.w * 0.55), sw = c.e.num("slot_w", c.w * 0.55);
        roundRect(cr, sx - sw / 2, c.h * 0.22, sw, c.h * 0.5, c.h * 0.2);
        setColor(cr, pal::outline, 0.55);
        cairo_fill(cr);
    }
}

// Covers the whole picture with a tint that is a little thinner in the middle: with the default
// alpha of 0.6 it goes from 0.48 at the centre to 0.6 outside. Beyond the outer circle cairo
// repeats the last stop, so corners farther away than 0.7 w keep the full value.
void drawDim(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    cairo_pattern_t* p = cairo_pattern_create_radial(c.w / 2, c.h / 2, c.h * 0.2, c.w / 2, c.h / 2, c.w * 0.7);
    double a = c.e.num("alpha", 0.6);
    RGB k = c.color("color", hex(0x1d1440));
    cairo_pattern_add_color_stop_rgba(p, 0, k.r, k.g, k.b, a * 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, k.r, k.g, k.b, a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void drawButtonRound(Canvas& c) {
    // The margin of 5 and the shift up by 1 make room for the lower lip. In a picture of 100 by
    // 100, r is 45 and the lowest ring ends near 49 + 1.08 * 45 = 97.6.
    double r = std::min(c.w, c.h) / 2 - 5;
    drawRoundButton(c.cr, c.w / 2, c.h / 2 - 1, r, c.color("color", pal::orange), c.p("icon"));
    std::string cap = c.t(c.p("caption"));
    if (!cap.empty()) text(c.cr, cap, c.w / 2, c.h * 0.8, c.h * 0.18, pal::white, pal::outline, 4, c.w * 0.8);
}

void drawButtonPill(Canvas& c) {
    double size = c.e.num("size", c.h * 0.42);
    drawPill(c.cr, 4, 4, c.w - 8, c.h - 8, c.color("color", pal::grass), c.t(c.p("caption")), size);
    std::string icon = c.p("icon");
    // The icon's place depends on the height alone, which keeps it in the left end of a pill of
    // any length. The caption stays centred on the whole pill and does not move aside for it.
    if (!icon.empty()) drawIcon(c.cr, icon, c.h * 0.55, c.h * 0.45, c.h * 0.62);
}

void drawTitle(Canvas& c) {
    cairo_t* cr = c.cr;
    // A cloud-shaped plaque behind rainbow letters.
    cloud(cr, c.w / 2, c.h * 0.52, c.w * 0.98, c.h * 0.9, pal::white, 6);
    // The word is passed on as it stands, while the line below it goes through the translation.
    rainbowWord(cr, "Tallydoo", c.w / 2, c.h * 0.55, c.h * 0.46, 12);
    sparkle(cr, c.w * 0.08, c.h * 0.25, 16, pal::sun);
    sparkle(cr, c.w * 0.93, c.h * 0.3, 20, pal::sun);
    text(cr, c.t("maths adventure"), c.w / 2, c.h * 0.88, c.h * 0.11, pal::purple, pal::white, 5);
}

void drawBadge(Canvas& c) {
    // The radius comes from the width alone, so the picture must be at least as high as it is
    // wide.
    circlePath(c.cr, c.w / 2, c.h / 2, c.w / 2 - 3);
    fillOutline(c.cr, pal::red, 3.5, pal::white);
    gloss(c.cr, 0, 0, c.w, c.h, 0.35);
}

void drawMinigames(Canvas& c) {
    cairo_t* cr = c.cr;
    double r = c.w / 2 - 5;
    // No icon is passed, because drawRoundButton would centre it and this one belongs higher up.
    drawRoundButton(cr, c.w / 2, c.h / 2, r, pal::purple, "");
    // The badge sits on the lower right, so icon and caption stay high.
    drawIcon(cr, "gamepad", c.w / 2, c.h * 0.32, r * 1.0);
    text(cr, c.t("GAMES"), c.w / 2 - c.w * 0.04, c.h * 0.58, c.h * 0.16, pal::white, pal::outline, 4, c.w * 0.6);
}

void drawScoreBoard(Canvas& c) {
    cairo_t* cr = c.cr;
    roundRect(cr, 4, 6, c.w - 8, c.h - 12, (c.h - 12) / 2);
    fillOutline(cr, hex(0x5b3f8c), 4);
    // The dark inset starts at 0.9 h, just clear of the coin, which ends at 0.5 h + 0.38 h = 0.88
    // h. It stops 0.2 h before the right edge.
    roundRect(cr, c.h * 0.9, c.h * 0.22, c.w - c.h * 1.1, c.h * 0.56, c.h * 0.28);
    setColor(cr, pal::outline, 0.45);
    cairo_fill(cr);
    coin(cr, c.h * 0.5, c.h / 2, c.h * 0.38);
}

void drawStar(Canvas& c) {
    double R = std::min(c.w, c.h) / 2 - 4;
    // The star sits slightly below the middle of the picture, by 0.06 R.
    starPath(c.cr, c.w / 2, c.h / 2 + R * 0.06, R, R * 0.5);
    // Pointed joins would stretch the outline far beyond the tips. Round ones keep it close to the
    // star.
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
    fillOutline(c.cr, c.color("color", pal::sun), std::max(3.0, R * 0.09));
    starPath(c.cr, c.w / 2 - R * 0.05, c.h / 2 - R * 0.02, R * 0.55, R * 0.26);
    setColor(c.cr, pal::white, 0.4);
    cairo_fill(c.cr);
}

void drawBlankStars(Canvas& c) {
    // The places are fixed pixels from the middle, not shares of the width. The left star reaches
    // 162 + 58 = 220 out, so the picture has to be wider than 440 to hold it.
    double xs[3] = {c.w / 2 - 162, c.w / 2 - 2, c.w / 2 + 160};
    roundRect(c.cr, 10, c.h * 0.12, c.w - 20, c.h * 0.76, c.h * 0.38);
    setColor(c.cr, pal::outline, 0.25);
    cairo_fill(c.cr);
    for (double x : xs) {
        starPath(c.cr, x, c.h / 2 + 3, 58, 29);
        cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
        fillOutline(c.cr, hex(0xd9cbb4), 5);
    }
}

void drawCoinIcon(Canvas& c) {
    double r = std::min(c.w, c.h) / 2 - 3;
    coin(c.cr, c.w / 2, c.h / 2, r, std::max(2.0, r * 0.1));
}

void drawBigCoin(Canvas& c) {  // the shop's coin: the count is written on its face
    double r = std::min(c.w, c.h) / 2 - 4;
    circlePath(c.cr, c.w / 2, c.h / 2, r);
    fillOutline(c.cr, pal::gold, 5);
    // A deep amber face: the white count written on it reads at 3:1.
    circlePath(c.cr, c.w / 2, c.h / 2, r * 0.8);
    fillOutline(c.cr, hex(0xc87800), 3, pal::goldDark);
    gloss(c.cr, c.w / 2 - r, c.h / 2 - r, 2 * r, 2 * r, 0.45);
}

void drawTargetIcon(Canvas& c) {
    double r = std::min(c.w, c.h) / 2 - 4;
    RGB ring[] = {pal::red, pal::white, pal::red, pal::white};
    for (int i = 0; i < 4; ++i) {
        // The radii are 1, 0.76, 0.52 and 0.28 of r, painted from the largest inwards so that
        // every ring stays visible. The yellow middle at 0.16 r comes last.
        circlePath(c.cr, c.w / 2, c.h / 2, r * (1 - i * 0.24));
        fillOutline(c.cr, ring[i], 3);
    }
    circlePath(c.cr, c.w / 2, c.h / 2, r * 0.16);
    fillOutline(c.cr, pal::sun, 3);
}

void drawHeart(Canvas& c) {
    double s = std::min(c.w, c.h) * 0.95;
    heartPath(c.cr, c.w / 2, c.h / 2 + s * 0.04, s);
    fillOutline(c.cr, pal::red, 4);
    // A small highlight on the upper left lobe. Its place follows the picture and its size follows
    // the heart, so the two agree best in a square picture.
    ellipsePath(c.cr, c.w * 0.33, c.h * 0.33, s * 0.1, s * 0.07);
    setColor(c.cr, pal::white, 0.7);
    cairo_fill(c.cr);
}

// The pad's keys stand 94 apart from x 48, so a key drawn across its whole
// picture would run past the window's right edge at the eleventh key. The
// key's art fills only the span x0 .. x1 of its picture (the face's picture is
// narrower and centred on the same point), and the touch box stays the picture.
void drawKeyBack(Canvas& c) {  // the key behind each face of the pad
    const double x0 = c.e.num("x0", 3), x1 = c.e.num("x1", c.w - 3);
    // The dark base ends at h - 3 and the lighter key at h - 7, which leaves a lip of 4.
    roundRect(c.cr, x0, 6, x1 - x0, c.h - 9, 20);
    setColor(c.cr, hex(0x4a3470));
    cairo_fill(c.cr);
    roundRect(c.cr, x0, 3, x1 - x0, c.h - 10, 20);
    fillOutline(c.cr, hex(0x6f52a8), 3);
}

void drawKeyFace(Canvas& c) {
    cairo_t* cr = c.cr;
    bool on = c.p("state") == "on";
    std::string label = c.p("label");
    RGB cols[] = {pal::red, pal::orange, pal::sun, pal::grass, pal::teal, pal::blue, pal::purple, pal::pink, hex(0x5cc8ff), hex(0xffb03b)};
    int n = c.n();
    // The colours repeat after ten, so key 11 is red like key 1. n has to be 1 or more, because 0
    // would give the index -1; the "X" key has its own red and does not use n for it.
    RGB col = label == "X" ? hex(0xe84545) : cols[(n - 1) % 10];
    if (on) col = lighter(col, 0.45);
    // A lit key is also pushed down: face, shine and label move by 4 while the base stays. The lip
    // between the face and the base shrinks from 8 to 4.
    double press = on ? 4 : 0;
    // All horizontal measures come from x0 and x1, so the label stays centred on the visible key
    // even when that is narrower than the picture.
    const double x0 = c.e.num("x0", 4), x1 = c.e.num("x1", c.w - 4), w = x1 - x0, mid = (x0 + x1) / 2;
    roundRect(cr, x0, 8, w, c.h - 12, 18);
    setColor(cr, darker(col, 0.4));
    cairo_fill(cr);
    roundRect(cr, x0, 4 + press, w, c.h - 16, 18);
    fillGradient(cr, 4, lighter(col, 0.3), c.h - 12, col);
    roundRect(cr, x0, 4 + press, w, c.h - 16, 18);
    setColor(cr, pal::outline);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    roundRect(cr, x0 + 10, 10 + press, w - 20, 14, 7);
    setColor(cr, pal::white, 0.4);
    cairo_fill(cr);
    text(cr, label, mid, c.h / 2 - 4 + press, c.h * 0.56, pal::white, pal::outline, 8, w - 10);
    if (on) {
        sparkle(cr, x0 + w * 0.8, c.h * 0.22, 9, pal::white);
    }
}

void drawCountdown(Canvas& c) {
    cairo_t* cr = c.cr;
    std::string label = c.t(c.p("label"));
    RGB col = c.color("color", pal::orange);
    starPath(cr, c.w / 2, c.h / 2, c.w * 0.48, c.w * 0.36, 12);
    fillOutline(cr, lighter(col, 0.55), 5);
    // The disc's radius of 0.34 w stays inside the star's inner radius of 0.36 w, so the whole
    // burst shows around it.
    circlePath(cr, c.w / 2, c.h / 2, c.w * 0.34);
    fillOutline(cr, col, 5);
    gloss(cr, c.w * 0.16, c.h * 0.16, c.w * 0.68, c.h * 0.68, 0.35);
    // size() counts bytes, so "3" gets the large size and a longer word the small one. A single
    // letter that takes two bytes in UTF-8 also counts as long.
    text(cr, label, c.w / 2, c.h / 2, label.size() > 1 ? c.h * 0.26 : c.h * 0.44, pal::white, pal::outline, 12,
         c.w * 0.62);
}

void drawLevelButton(Canvas& c) {
    cairo_t* cr = c.cr;
    int n = c.n();
    RGB cols[] = {pal::red, pal::orange, pal::sun, pal::grass, pal::teal, pal::blue, pal::purple, pal::pink, hex(0x5cc8ff), hex(0xffb03b)};
    // Ten colours in a cycle: level 11 is red again like level 1, and the printed number tells
    // them apart. Levels count from 1.
    RGB col = cols[(n - 1) % 10];
    board(cr, 4, 4, c.w - 8, c.h - 8, pal::cream, col, 30);
    text(cr, std::to_string(n), c.w / 2, c.h * 0.42, c.h * 0.44, col, pal::outline, 9);
    // Where the three stars land, an empty dent each.
    double xs[3] = {c.w / 3.8, c.w / 2, c.w / 1.38};
    for (double x : xs) {
        starPath(cr, x, c.h - c.h / 3.5, 19, 9);
        setColor(cr, pal::outline, 0.18);
        cairo_fill(cr);
    }
}

void drawOperatorButton(Canvas& c) {
    static const char* sym[] = {"+", "\u2212", "\u00d7", "\u00f7", "?"};
    RGB cols[] = {pal::grass, pal::orange, pal::blue, pal::purple, pal::pink};
    // A number outside the range takes the nearest end instead of reading past the tables, so 0
    // becomes 1 and 9 becomes 5.
    int n = std::clamp(c.n(), 1, 5);
    double r = std::min(c.w, c.h) / 2 - 6;
    drawRoundButton(c.cr, c.w / 2, c.h / 2, r, cols[n - 1], "");
    if (n == 5) {
        // The fifth button shows all four signs in two rows, at about half the size of a single
        // sign.
        text(c.cr, "+\u2212\n\u00d7\u00f7", c.w / 2, c.h / 2 - 2, r * 0.62, pal::white, pal::outline, 7);
    } else {
        text(c.cr, sym[n - 1], c.w / 2, c.h / 2 - 4, r * 1.25, pal::white, pal::outline, 10, 0, Face::Sans);
    }
}

void drawOperatorTitle(Canvas& c) {
    // These English names are also the keys for the translation lookup, so a changed spelling here
    // needs the same change in the language tables.
    static const char* names[] = {"Addition", "Subtraction", "Multiplication", "Division", "Mixed Maths"};
    RGB cols[] = {pal::grass, pal::orange, pal::blue, pal::purple, pal::pink};
    int n = std::clamp(c.n(), 1, 5);
    cairo_t* cr = c.cr;
    // A ribbon banner with folded ends.
    double y0 = c.h * 0.18, hh = c.h * 0.64;
    // The tails are painted first and 16 lower, so the band covers their inner parts. The left one
    // spans 4 to 70 and the band starts at 40, an overlap of 30. A picture less than about 100
    // high would cut off their lower edge.
    for (int side = 0; side < 2; ++side) {
        double x = side ? c.w - 70 : 4;
        cairo_move_to(cr, x, y0 + 16);
        cairo_line_to(cr, x + 66, y0 + 16);
        cairo_line_to(cr, x + 66, y0 + hh + 16);
        cairo_line_to(cr, x, y0 + hh + 16);
        cairo_line_to(cr, side ? x + 26 : x + 40, y0 + hh / 2 + 16);
        cairo_close_path(cr);
        fillOutline(cr, darker(cols[n - 1], 0.3), 4);
    }
    roundRect(cr, 40, y0, c.w - 80, hh, 18);
    fillOutline(cr, cols[n - 1], 5);
    gloss(cr, 40, y0, c.w - 80, hh, 0.3);
    text(cr, c.t(names[n - 1]), c.w / 2, y0 + hh / 2, hh * 0.58, pal::white, pal::outline, 9, c.w - 150);
}

// The lock hangs under its operator button, drawn over the button's lower
// rim: the picture's upper part stays clear so the child still sees which
// operation the coins open.
void drawLockCloud(Canvas& c) {
    cairo_t* cr = c.cr;
    // The cloud fills what is left below clear_top, less a margin of 4. With a height of 200 and
    // the default, top is 100, h is 96 and the middle is at 148. Lock, coin and price take their
    // sizes from h, so a larger clear_top shrinks them all.
    const double top = c.e.num("clear_top", c.h * 0.5), h = c.h - top - 4, cy = top + h / 2;
    cloud(cr, c.w / 2, cy, c.w - 10, h, pal::white, 5);
    drawIcon(cr, "lock", c.w * 0.2, cy + h * 0.02, h * 0.62);
    coin(cr, c.w * 0.4, cy + h * 0.08, h * 0.17, 3);
    text(cr, c.p("price"), c.w * 0.68, cy + h * 0.08, h * 0.36, pal::orange, pal::outline, 5, c.w * 0.4);
}

// A price tag on a character still to buy: a padlock whose body carries the coin.
void drawPriceLock(Canvas& c) {
    cairo_t* cr = c.cr;
    const double s = std::min(c.w, c.h);
    cairo_new_path(cr);
    // The half circle ends at 0.4 s, below the body's upper edge at 0.36 s. The body is painted
    // afterwards and hides the open ends of the shackle.
    cairo_arc(cr, c.w / 2, s * 0.4, s * 0.22, M_PI, 2 * M_PI);
    strokeEdged(cr, pal::outline, s * 0.16, hex(0xb8bfd0), s * 0.08);
    roundRect(cr, s * 0.12, s * 0.36, c.w - s * 0.24, c.h - s * 0.4, s * 0.12);
    // The lower limits keep the outlines visible on tiny tags: at s = 20, 0.07 s would be 1.4, so
    // 2 is used.
    fillOutline(cr, pal::gold, std::max(2.0, s * 0.07));
    coin(cr, c.w / 2, s * 0.66, s * 0.2, std::max(1.5, s * 0.05));
}

void drawHintBar(Canvas& c) {
    roundRect(c.cr, 4, 4, c.w - 8, c.h - 8, (c.h - 8) / 2);
    setColor(c.cr, hex(0x3b2a6b), 0.85);
    // Keeping the path lets the yellow outline follow the same shape as the see-through fill.
    cairo_fill_preserve(c.cr);
    setColor(c.cr, pal::sun);
    cairo_set_line_width(c.cr, 4);
    cairo_stroke(c.cr);
}

void drawRewardsDay(Canvas& c) {
    cairo_t* cr = c.cr;
    bool today = c.p("today") == "1";
    RGB col = today ? pal::orange : hex(0x8fa7d9);
    board(cr, 4, 4, c.w - 8, c.h - 8, today ? hex(0xfff1b0) : hex(0xe8eefc), col, 24);
    {  // the coin and the day's amount (light digits) sit on a deep band along the bottom
        // Finds the board's inner face with the same sum as drawPanel, and the clip repeats the
        // board's corner radius of 24 * 0.7. If the board call changes, these numbers must follow.
        const double m = std::min(c.w - 8, c.h - 8) * 0.05 + 10;
        cairo_save(cr);
        roundRect(cr, m, m, c.w - 2 * m, c.h - 2 * m - 8, 24 * 0.7);
        cairo_clip(cr);
        // The rectangle runs well past the bottom on purpose, as the clip ends it at the inner
        // face.
        cairo_rectangle(cr, 0, c.h * 0.68, c.w, c.h);
        setColor(cr, darker(col, 0.45));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (today) {
        sparkle(cr, c.w * 0.18, c.h * 0.14, 12, pal::white);
        sparkle(cr, c.w * 0.85, c.h * 0.2, 9, pal::white);
        // Along the top edge: the day name sits in the middle and the coins at the bottom.
        text(cr, c.t("TODAY"), c.w / 2, c.h * 0.1, c.h * 0.1, pal::red, pal::white, 4, c.w * 0.8);
    }
}

void drawRewardsPopup(Canvas& c) {
    // Shown turned by 90 degrees: the board is drawn landscape into the upright page.
    cairo_t* cr = c.cr;
    cairo_save(cr);
    // Moving to the lower left corner and turning a quarter anticlockwise sends a landscape point
    // (x, y) to (y, c.h - x) on the page. The landscape's left edge lies along the bottom, and
    // width and height change places.
    cairo_translate(cr, 0, c.h);
    cairo_rotate(cr, -M_PI / 2);
    double W = c.h, H = c.w;
    board(cr, 6, 6, W - 12, H - 12, hex(0xdff4ff), pal::blue, 50);
    // Sun rays behind the day buttons.
    cairo_save(cr);
    // This inner save holds just the clip for the rays. Its restore drops the clip before the
    // banner but keeps the rotation.
    roundRect(cr, 50, 50, W - 100, H - 108, 30);
    cairo_clip(cr);
    for (int i = 0; i < 12; ++i) {
        // Twelve rays fan over the upper half, from pi for i = 0 to 2 pi for i = 11, about 16
        // degrees apart. Each is 0.12 radians wide, roughly 7 degrees, so there are gaps between
        // them.
        double a = M_PI + i * M_PI / 11;
        cairo_move_to(cr, W / 2, H * 0.78);
        cairo_arc(cr, W / 2, H * 0.78, W * 0.48, a - 0.06, a + 0.06);
        cairo_close_path(cr);
        setColor(cr, pal::sun, 0.25);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The banner holds the whole spaced-out title.
    roundRect(cr, W * 0.025, 12, W * 0.95, H * 0.15, H * 0.075);
    fillOutline(cr, pal::orange, 4);
    cairo_restore(cr);
}

}  // namespace

// The keys are the names by which pictures ask for their drawer, so renaming one breaks the
// entries that use it. An assignment replaces a drawer already stored under the same name.
void addUiDrawers(DrawerTable& t) {
    t["panel"] = drawPanel;
    t["dim"] = drawDim;
    t["button_round"] = drawButtonRound;
    t["button_pill"] = drawButtonPill;
    t["title"] = drawTitle;
    t["badge"] = drawBadge;
    t["minigames_button"] = drawMinigames;
    t["score_board"] = drawScoreBoard;
    t["star"] = drawStar;
    t["blank_stars"] = drawBlankStars;
    t["coin"] = drawCoinIcon;
    t["big_coin"] = drawBigCoin;
    t["target"] = drawTargetIcon;
    t["heart"] = drawHeart;
    t["key_back"] = drawKeyBack;
    t["key_face"] = drawKeyFace;
    t["countdown"] = drawCountdown;
    t["level_button"] = drawLevelButton;
    t["operator_button"] = drawOperatorButton;
    t["operator_title"] = drawOperatorTitle;
    t["lock_cloud"] = drawLockCloud;
    t["price_lock"] = drawPriceLock;
    t["hint_bar"] = drawHintBar;
    t["rewards_day"] = drawRewardsDay;
    t["rewards_popup"] = drawRewardsPopup;
}

}  // namespace assetgen
