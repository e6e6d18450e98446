#include "ModifiedUtf8.h"

namespace tallydoo::jni {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Reads one sequence of 1 to 4 bytes at `i`, advancing it. Overlong forms,
// truncated sequences and values past U+10FFFF give U+FFFD (one byte eaten).
// Surrogates are returned as they are: plain UTF-8 never holds them, the
// caller decides.
char32_t decodeOne(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t c = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if (!isContinuation(b)) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // C0 80 is the one overlong form allowed: modified UTF-8's NUL.
    const bool modifiedNul = extra == 1 && c == 0;
    if ((c < min && !modifiedNul) || c > 0x10FFFF) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendModified(std::string& out, char32_t c) {
    if (c == 0) {
        out += "\xC0\x80";
    } else if (c < 0x10000) {
        appendUtf8(out, c);
    } else {
        const char32_t v = c - 0x10000;
        appendUtf8(out, 0xD800 + (v >> 10));
        appendUtf8(out, 0xDC00 + (v & 0x3FF));
    }
}

} // namespace

std::string toModifiedUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        char32_t c = decodeOne(utf8, i);
        // Plain UTF-8 has neither encoded surrogates nor the two-byte NUL.
        if (isSurrogate(c) || (c == 0 && i - start == 2)) c = kReplacement;
        appendModified(out, c);
    }
    return out;
}

std::string fromModifiedUtf8(std::string_view modified) {
    std::string out;
    out.reserve(modified.size());
    for (std::size_t i = 0; i < modified.size();) {
        char32_t c = decodeOne(modified, i);
        if (c >= 0xD800 && c <= 0xDBFF && i < modified.size()) {
            std::size_t j = i;
            const char32_t low = decodeOne(modified, j);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i = j;
            }
        }
        // A half pair on its own, or a four-byte form, is not modified UTF-8
        // from a JVM; the four-byte form is still read as the character it is.
        if (isSurrogate(c)) c = kReplacement;
        appendUtf8(out, c);
    }
    return out;
}

} // namespace tallydoo::jni
