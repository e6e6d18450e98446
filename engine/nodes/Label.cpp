/*
 * Measures text when it changes and draws it from the stored result. In both labels init and the
 * setters of text, font or box store their value, then call relayout, which rebuilds the placement
 * and sets the node's content size; draw only reads what relayout left. One label hands measuring
 * to a Font object, the other breaks lines and places glyphs here. Colour, opacity and outline are
 * read at draw time, so changing them needs no new layout.
 */
#include "engine/nodes/Label.h"

#include "engine/render/BitmapFont.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace stagekit {

// --- LabelTTF ---

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, {}, TextHAlign::Center, TextVAlign::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize, Size dims,
                           TextHAlign h, TextVAlign v) {
    return makeNode<LabelTTF>(text, fontName, fontSize, dims, h, v);
}

bool LabelTTF::init(const std::string& text, const std::string& fontName, float fontSize, Size dims,
                    TextHAlign h, TextVAlign v) {
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dims_ = dims;
    h_ = h;
    v_ = v;
    // Comes last because relayout reads the fields set above.
    relayout();
    return true;
}

void LabelTTF::relayout() {
    layout_ = Font::get(fontName_, fontSize_)->layout(text_, dims_, h_, v_);
    setContentSize(layout_.size);
}

void LabelTTF::setString(const std::string& text) {
    // The same text again costs no new layout, so callers may set it every frame.
    if (text == text_) return;
    text_ = text;
    relayout();
}
void LabelTTF::setFontName(const std::string& name) { fontName_ = name; relayout(); }
void LabelTTF::setFontSize(float size) { fontSize_ = size; relayout(); }
void LabelTTF::setDimensions(Size d) { dims_ = d; relayout(); }
void LabelTTF::setHorizontalAlignment(TextHAlign h) { h_ = h; relayout(); }

void LabelTTF::setOutline(Color3B color, float width) {
    outlineColor_ = color;
    // A negative width becomes 0, which draw takes as no outline.
    outlineWidth_ = std::max(0.0f, width);
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& world) {
    if (text_.empty() || opacity_ == 0) return;
    // Name and size must match those relayout measured with, which holds because both setters lay
    // out again.
    Font& font = *Font::get(fontName_, fontSize_);
    if (outlineWidth_ > 0) {
        // The glyphs drawn again round a circle of the outline's width, under
        // the text: sixteen steps leave no gap at the corners of thick strokes.
        constexpr int kSteps = 16;
        const Color4B ring{outlineColor_.r, outlineColor_.g, outlineColor_.b, opacity_};
        for (int i = 0; i < kSteps; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / kSteps;
            // With an outline of 2, step 4 has an angle of a quarter turn and shifts the text by
            // about (0, 2).
            const AffineTransform shift{1, 0, 0, 1, outlineWidth_ * std::cos(a), outlineWidth_ * std::sin(a)};
            renderer.drawText(font, layout_, world * shift, ring);
        }
    }
    renderer.drawText(font, layout_, world, {color_.r, color_.g, color_.b, opacity_});
}

// --- LabelBMFont ---

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width, TextHAlign h) {
    return makeNode<LabelBMFont>(text, fntFile, width, h);
}

bool LabelBMFont::init(const std::string& text, const std::string& fntFile, float width, TextHAlign h) {
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    file_ = fntFile;
    width_ = width;
    h_ = h;
    // Must be set before relayout, which reads line height and glyphs through it, as do the
    // setters and draw.
    font_ = &BitmapFont::get(fntFile);
    relayout();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}
void LabelBMFont::setWidth(float width) { width_ = width; relayout(); }
void LabelBMFont::setAlignment(TextHAlign h) { h_ = h; relayout(); }

// Breaks the text into lines with pen positions from 0, then aligns each line and turns pens into
// glyph corners.
void LabelBMFont::relayout() {
    placed_.clear();
    const float lh = static_cast<float>(font_->lineHeight > 0 ? font_->lineHeight : 16);
    // Lines of (codepoint, pen x) from the top, breaking at '\n' and at spaces past `width_`.
    struct Line { std::vector<std::pair<std::uint32_t, float>> g; float w = 0; };
    // Starts with one line, so empty text still gets a box one line high.
    std::vector<Line> lines(1);
    auto adv = [&](std::uint32_t cp) {
        auto it = font_->glyphs.find(cp);
        // A character the font lacks moves the pen half a line height and is skipped when placing,
        // so it leaves a gap.
        return it == font_->glyphs.end() ? lh / 2 : static_cast<float>(it->second.xadvance);
    };
    for (std::uint32_t cp : decodeUtf8(text_)) {
        if (cp == '\n') { lines.emplace_back(); continue; }
        Line& l = lines.back();
        // A space never starts a break, so it may hang past the width; a width of 0 turns wrapping
        // off.
        if (width_ > 0 && cp != ' ' && l.w + adv(cp) > width_ && !l.g.empty()) {
            // Move the unfinished word to a new line.
            std::size_t cut = l.g.size();
            while (cut > 0 && l.g[cut - 1].first != ' ') --cut;
            // With width 50 and advances of 10, "ab cdef" overflows at 'e': cut is 3, "cd" moves
            // down with pens 0 and 10, and "ab" keeps width 20. Without a space cut is 0 and the
            // word runs on.
            if (cut > 0) {
                Line next;
                for (std::size_t i = cut; i < l.g.size(); ++i) {
                    next.g.push_back({l.g[i].first, next.w});
                    next.w += adv(l.g[i].first);
                }
                // Drops the space at the break too, so it doesn't count in the alignment.
                l.g.resize(cut - 1);
                l.w = l.g.empty() ? 0 : l.g.back().second + adv(l.g.back().first);
                lines.push_back(std::move(next));
            }
        }
        // Fetched afresh, since the push_back above may have moved the lines and left `l`
        // dangling.
        Line& cur = lines.back();
        cur.g.push_back({cp, cur.w});
        cur.w += adv(cp);
    }
    float maxW = 0;
    for (auto& l : lines) maxW = std::max(maxW, l.w);
    const float boxW = width_ > 0 ? width_ : maxW;
    const float boxH = lh * static_cast<float>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A line of 20 in a box of 50 shifts by 15 when centred, 30 when right-aligned.
        float shift = h_ == TextHAlign::Center ? (boxW - lines[i].w) / 2 : h_ == TextHAlign::Right ? boxW - lines[i].w : 0;
        // y runs up, so the first line has the highest top: two lines of 16 start at 32 and 16.
        const float top = boxH - lh * static_cast<float>(i);
        for (auto [cp, x] : lines[i].g) {
            auto it = font_->glyphs.find(cp);
            if (it == font_->glyphs.end()) continue;
            const BitmapGlyph& g = it->second;
            placed_.push_back({cp, std::round(x + shift + static_cast<float>(g.xoffset)),
                               top - static_cast<float>(g.yoffset + g.height)});
        }
    }
    setContentSize({std::ceil(boxW), boxH});
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& world) {
    if (placed_.empty() || opacity_ == 0) return;
    const Color4B c{color_.r, color_.g, color_.b, opacity_};
    for (const Placed& p : placed_) {
        // The lookup can't fail: relayout places only glyphs found in this font.
        const BitmapGlyph& g = font_->glyphs.at(p.cp);
        if (g.page < 0 || static_cast<std::size_t>(g.page) >= font_->pages.size()) continue;
        Texture2D* page = TextureCache::instance().addImage(font_->pages[g.page]);
        Size ts = page->getContentSize();
        if (ts.width <= 0 || ts.height <= 0) continue;
        const float u0 = g.x / ts.width, u1 = (g.x + g.width) / ts.width;
        // v0 is the glyph's top edge in the page picture, so the quad's lower corners take v1.
        const float v0 = g.y / ts.height, v1 = (g.y + g.height) / ts.height;
        auto vert = [&](float x, float y, float u, float v) {
            Vec2 q = world.apply({x, y});
            return Vertex{q.x, q.y, u, v, c};
        };
        const float w = static_cast<float>(g.width), h = static_cast<float>(g.height);
        Quad q{vert(p.x, p.y, u0, v1), vert(p.x + w, p.y, u1, v1), vert(p.x, p.y + h, u0, v0),
               vert(p.x + w, p.y + h, u1, v0)};
        renderer.drawQuads(page, &q, 1, Blend::Normal);
    }
}

} // namespace stagekit
