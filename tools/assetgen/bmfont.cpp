/*
 * Draws a font's glyphs onto one image page and writes the text description that says where each
 * one sits. One loop does both jobs: it measures a glyph, finds it a place in rows from left to
 * right, paints it there and records the same numbers as a char line. Those lines are held back
 * until the end, because the header before them needs the final count. Page and description must
 * come from the same run, or the offsets no longer match the pixels.
 */
#include "bmfont.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "art.h"
#include "paint.h"

namespace assetgen {

namespace {

// The printable ASCII letters, then (unless the font only shows numbers,
// letters=ascii) the accented ones French, German, Spanish,
// Portuguese and Italian write with, laid out after them so the ASCII glyphs
// keep their places on the page.
std::vector<unsigned> glyphSet(bool accents) {
    std::vector<unsigned> set;
    for (unsigned ch = 32; ch <= 126; ++ch) set.push_back(ch);
    if (!accents) return set;
    for (unsigned ch : {0xA1u, 0xBFu, 0xC0u, 0xC1u, 0xC2u, 0xC3u, 0xC4u, 0xC7u, 0xC8u, 0xC9u, 0xCAu, 0xCDu, 0xD1u,
                        0xD3u, 0xD4u, 0xD5u, 0xD6u, 0xDAu, 0xDCu, 0xDFu, 0xE0u, 0xE1u, 0xE2u, 0xE3u, 0xE4u, 0xE7u,
                        0xE8u, 0xE9u, 0xEAu, 0xEBu, 0xECu, 0xEDu, 0xEEu, 0xEFu, 0xF1u, 0xF2u, 0xF3u, 0xF4u, 0xF5u,
                        0xF6u, 0xF9u, 0xFAu, 0xFBu, 0xFCu})
        set.push_back(ch);
    return set;
}

// Handles one or two byte sequences only, so code points must stay below 0x800. For example 0xE9
// becomes 0xC3 0xA9.
std::string utf8(unsigned cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

}  // namespace

// On success the caller owns the returned surface. On failure it gets null, with the reason in
// error. An empty fntPath skips the description but still draws the page.
cairo_surface_t* renderBitmapFont(const Entry& e, const std::string& fntPath, std::string& error) {
    const int W = e.width, H = e.height;
    const double size = e.num("size", 48), lw = e.num("outline", 6);
    // A stroke is centred on the path, so half its width falls outside the glyph. An outline of 6
    // gives 3 + 2 = 5 pixels on each side.
    const int pad = static_cast<int>(std::ceil(lw / 2)) + 2;
    Canvas c{nullptr, double(W), double(H), e};
    RGB fill = c.color("fill", pal::white), line = c.color("line", pal::outline);
    RGB fill2 = c.color("fill2", fill);
    std::string page = e.param("page");
    if (page.empty()) {
        error = e.name + ": needs page=";
        return nullptr;
    }
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(surf);
    useFont(cr, Face::Round, size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const int base = static_cast<int>(std::ceil(fe.ascent)) + pad;
    const int lineHeight = static_cast<int>(std::ceil(fe.ascent + fe.descent)) + 2 * pad;
    std::ostringstream chars;
    int count = 0, x = 1, y = 1, rowH = 0;
    for (unsigned ch : glyphSet(e.param("letters") != "ascii")) {
        const std::string glyph = utf8(ch);
        const char* s = glyph.c_str();
        cairo_text_extents_t te;
        cairo_text_extents(cr, s, &te);
        int gw = ch == 32 ? 0 : static_cast<int>(std::ceil(te.width)) + 2 * pad;
        int gh = ch == 32 ? 0 : static_cast<int>(std::ceil(te.height)) + 2 * pad;
        int bx = static_cast<int>(std::floor(te.x_bearing)), by = static_cast<int>(std::floor(te.y_bearing));
        // With these values the xoffset and yoffset sums below both cancel to 0.
        if (gw == 0) bx = pad, by = pad - base;  // the space draws nothing: offsets 0
        if (x + gw + 1 > W) {
            x = 1;
            y += rowH + 1;
            rowH = 0;
        }
        if (y + gh + 1 > H) {
            error = e.name + ": glyphs do not fit on a " + std::to_string(W) + "x" + std::to_string(H) + " page";
            cairo_destroy(cr);
            cairo_surface_destroy(surf);
            return nullptr;
        }
        if (gw > 0) {
            // Undoes the bearing so the ink starts pad pixels inside the box: with x=1, bx=2 and
            // pad=5, ox is 4 and the ink begins near 6.
            double ox = x - bx + pad, oy = y - by + pad;
            cairo_new_path(cr);
            cairo_move_to(cr, ox, oy);
            cairo_text_path(cr, s);
            if (lw > 0) {
                setColor(cr, line);
                cairo_set_line_width(cr, lw);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                // Preserve keeps the path for the fill, which then covers the inner half of the
                // stroke.
                cairo_stroke_preserve(cr);
            }
            // The gradient spans this glyph's own box, so short and tall glyphs both run from fill
            // to fill2.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + gh);
            cairo_pattern_add_color_stop_rgb(p, 0, fill.r, fill.g, fill.b);
            cairo_pattern_add_color_stop_rgb(p, 1, fill2.r, fill2.g, fill2.b);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        // The offsets take pad back off, so the padding doesn't shift the ink; the advance leaves
        // the outline out.
        chars << "char id=" << ch << " x=" << x << " y=" << y << " width=" << gw << " height=" << gh
              << " xoffset=" << (bx - pad) << " yoffset=" << (base + by - pad)
              << " xadvance=" << static_cast<int>(std::lround(te.x_advance)) << " page=0 chnl=15\n";
        ++count;
        x += gw + 1;
        rowH = std::max(rowH, gh);
    }
    cairo_destroy(cr);
    if (!fntPath.empty()) {
        std::ofstream out(fntPath, std::ios::binary);
        out << "info face=\"" << e.param("face", "Tallydoo Round") << "\" size=" << static_cast<int>(size)
            << " bold=1 italic=0 charset=\"\" unicode=0 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n"
            << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << W << " scaleH=" << H
            << " pages=1 packed=0\n"
            << "page id=0 file=\"" << page << "\"\n"
            << "chars count=" << count << "\n"
            << chars.str();
        if (!out) {
            error = "cannot write " + fntPath;
            cairo_surface_destroy(surf);
            return nullptr;
        }
    }
    return surf;
}

}  // namespace assetgen
