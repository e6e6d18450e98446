#pragma once
#include "engine/nodes/Node.h"
#include "engine/render/Font.h"

namespace stagekit {

// A forward declaration is enough because the label holds just a pointer to the font.
struct BitmapFont;

// Text in a TrueType font, measured with FreeType so its box is right without a GPU.
class LabelTTF : public Node {
public:
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            Size dimensions, TextHAlign h, TextVAlign v = TextVAlign::Top);
    bool init(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
              TextHAlign h, TextVAlign v);
    const char* typeName() const override { return "LabelTTF"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& name);
    void setFontSize(float size);
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }
    void setDimensions(Size d);
    void setHorizontalAlignment(TextHAlign h);
    // A ring of `width` points in `color` drawn round the glyphs under the text,
    // so light text reads on light and busy backgrounds; 0 draws none. The
    // label's own colour and its box stay as they are. The ring is the text
    // drawn again in several passes, so on a half-transparent label it shows
    // more solid than the text.
    void setOutline(Color3B color, float width);
    float outlineWidth() const { return outlineWidth_; }
    Color3B outlineColor() const { return outlineColor_; }

    void draw(Renderer& renderer, const AffineTransform& world) override;
    std::string labelText() const override { return text_; }
    void dumpFields(Value& node) const override { node.set("text", text_); }
    const TextLayout& layout() const { return layout_; }

private:
    void relayout();
    std::string text_, fontName_;
    float fontSize_ = 12;
    Size dims_;
    TextHAlign h_ = TextHAlign::Center;
    TextVAlign v_ = TextVAlign::Top;
    TextLayout layout_;
    Color3B outlineColor_{};
    float outlineWidth_ = 0;
};

// Text drawn from a bitmap font (".fnt" with its page pictures).
class LabelBMFont : public Node {
public:
    // A width of 0 or less turns wrapping off, leaving '\n' as the only line break.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                               TextHAlign h = TextHAlign::Left);
    bool init(const std::string& text, const std::string& fntFile, float width, TextHAlign h);
    const char* typeName() const override { return "LabelBMFont"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setWidth(float width);
    void setAlignment(TextHAlign h);

    void draw(Renderer& renderer, const AffineTransform& world) override;
    std::string labelText() const override { return text_; }
    void dumpFields(Value& node) const override { node.set("text", text_); }

private:
    // Stores the codepoint rather than the glyph, so draw() looks up the picture rectangle again.
    struct Placed {
        std::uint32_t cp;
        float x, y;  // glyph rectangle's lower-left corner in node space
    };
    void relayout();
    std::string text_, file_;
    float width_ = 0;
    TextHAlign h_ = TextHAlign::Left;
    // Not owned, and null until init(); relayout() uses it unchecked, so the setters that lay out
    // again need a successful init() first.
    const BitmapFont* font_ = nullptr;
    // Leaves out newlines, spaces dropped at a wrap and codepoints the font lacks, so it can be
    // empty while text_ is not.
    std::vector<Placed> placed_;
};

} // namespace stagekit
