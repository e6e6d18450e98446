/*
 * Loads TrueType faces through FreeType and uses them to measure and place text. Font::get turns a
 * name and size into a cached Font, advance gives the width of one codepoint, and layout decodes
 * UTF-8, breaks it into lines and emits a pen position for each glyph. When no face can be read,
 * the metrics become fixed fractions of the size, so layout works the same way.
 */
#include "engine/render/Font.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <cmath>

namespace stagekit {
namespace {
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) log("FreeType could not start; text is measured roughly");
        return l;
    }();
    return lib;
}

const char* const kFallbackFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
};
} // namespace

std::vector<std::uint32_t> decodeUtf8(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A bad lead byte or a sequence cut off by the end of the string gives one U+FFFD, and
        // decoding resumes at the very next byte.
        if (n == 0 || i + n > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length bits. For the bytes C3 A9, n is 2, C3 & 1F is 3, and (3 << 6)
        // | 29 gives E9.
        std::uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

Font* Font::get(const std::string& name, float size) {
    static std::map<std::pair<std::string, int>, std::unique_ptr<Font>> cache;
    // Sizes are whole pixels of at least 1, so 17.4 and 16.6 share the Font for 17.
    const int px = std::max(1, static_cast<int>(std::lround(size)));
    auto key = std::make_pair(name, px);
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();

    std::unique_ptr<Font> f(new Font);
    f->name_ = name;
    f->size_ = static_cast<float>(px);
    std::string path = FileUtils::instance().findAsset("fonts/" + name + ".ttf");
    // The name may also be an asset path of its own.
    if (path.empty()) path = FileUtils::instance().findAsset(name);
    if (path.empty()) {
        log("font \"%s\" not found; using the default font", name.c_str());
        for (const char* p : kFallbackFonts)
            if (FileUtils::instance().isFile(p)) {
                path = p;
                break;
            }
    }
    FT_Face face = nullptr;
    // If the face opens but the size is refused, face is not null and the else branch has to free
    // it.
    if (!path.empty() && library() && FT_New_Face(library(), path.c_str(), 0, &face) == 0 &&
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) == 0) {
        f->face_ = face;
        f->path_ = path;
        // FreeType gives these metrics in 64ths of a pixel: 1216 means 19.
        f->lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;
        f->ascender_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    } else {
        if (face) FT_Done_Face(face);
        log("font \"%s\" could not be read; text is measured roughly", name.c_str());
        f->lineHeight_ = f->size_ * 1.2f;
        f->ascender_ = f->size_ * 0.9f;
    }
    // The cache owns the Font and never evicts it, so the pointer stays good and callers must not
    // delete it.
    Font* raw = f.get();
    cache.emplace(key, std::move(f));
    return raw;
}

Font::~Font() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

// Loading a character overwrites the face's single glyph slot, so code that reads the slot through
// face() must not expect it to survive this call. Estimated widths are cached like real ones.
float Font::advance(std::uint32_t cp) {
    if (auto it = advances_.find(cp); it != advances_.end()) return it->second;
    float a = size_ * 0.6f;
    if (auto* face = static_cast<FT_Face>(face_); face && FT_Load_Char(face, cp, FT_LOAD_DEFAULT) == 0)
        a = static_cast<float>(face->glyph->advance.x) / 64.0f;
    advances_.emplace(cp, a);
    return a;
}

TextLayout Font::layout(const std::string& utf8, Size dims, TextHAlign h, TextVAlign v) {
    // Break into lines of codepoints.
    std::vector<std::vector<std::uint32_t>> lines(1);
    std::vector<float> widths(1, 0.0f);
    const auto cps = decodeUtf8(utf8);
    // Index of the latest space in the current line, or SIZE_MAX when there is none to break at.
    std::size_t lastSpace = SIZE_MAX;
    for (std::uint32_t cp : cps) {
        if (cp == '\n') {
            lines.emplace_back();
            widths.push_back(0);
            lastSpace = SIZE_MAX;
            continue;
        }
        auto& line = lines.back();
        line.push_back(cp);
        widths.back() += advance(cp);
        if (cp == ' ') lastSpace = line.size() - 1;
        // Breaks at the latest space, which is dropped, and carries the rest to a new line. With a
        // width of 50 and advances of 10, "abc def" overflows at 'e': the line becomes "abc" and
        // "de" moves down, to be joined by 'f'. A word with no space before it stays whole and
        // overhangs, and a space at index 0 is passed over because it would leave an empty line.
        if (dims.width > 0 && widths.back() > dims.width && lastSpace != SIZE_MAX && lastSpace > 0) {
            std::vector<std::uint32_t> rest(line.begin() + static_cast<std::ptrdiff_t>(lastSpace) + 1, line.end());
            line.resize(lastSpace);
            float w = 0;
            for (auto c : line) w += advance(c);
            widths.back() = w;
            float rw = 0;
            for (auto c : rest) rw += advance(c);
            lines.push_back(std::move(rest));
            widths.push_back(rw);
            // What was carried over follows the latest space, so it holds none itself.
            lastSpace = SIZE_MAX;
        }
    }
    float textW = 0;
    for (float w : widths) textW = std::max(textW, w);
    const float textH = lineHeight_ * static_cast<float>(lines.size());
    TextLayout out;
    out.size = Size(dims.width > 0 ? dims.width : std::ceil(textW), dims.height > 0 ? dims.height : std::ceil(textH));
    // y grows upwards, and top is the upper edge of the first line. Text 40 high centred in a box
    // of 100 starts at 70 and ends at 30.
    float top = out.size.height;
    if (v == TextVAlign::Center) top = (out.size.height + textH) / 2;
    else if (v == TextVAlign::Bottom) top = textH;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float x = 0;
        if (h == TextHAlign::Center) x = (out.size.width - widths[i]) / 2;
        else if (h == TextHAlign::Right) x = out.size.width - widths[i];
        // The baseline lies one ascender below the line's upper edge: with top 70, line height 20
        // and ascender 15, the first two are 55 and 35.
        const float baseline = top - lineHeight_ * static_cast<float>(i) - ascender_;
        for (std::uint32_t cp : lines[i]) {
            out.glyphs.push_back({cp, x, baseline});
            x += advance(cp);
        }
    }
    return out;
}

} // namespace stagekit
