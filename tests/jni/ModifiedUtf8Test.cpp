#include "ModifiedUtf8.h"

#include <gtest/gtest.h>

#include <string>

using tallydoo::jni::fromModifiedUtf8;
using tallydoo::jni::toModifiedUtf8;

namespace {

using namespace std::string_literals;

struct Case {
    const char* what;
    std::string utf8;      // what the core holds
    std::string modified;  // what the JVM reads and writes
};

// Texts that survive the trip both ways unchanged.
const Case kRoundTrips[] = {
    {"plain ASCII", "Image_Save.png", "Image_Save.png"},
    {"empty", "", ""},
    {"two and three bytes", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
    {"NUL inside", "a\0b"s, "a\xC0\x80" "b"},
    {"beyond the basic plane", "\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xB8\x80"},
    {"last code point", "\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},
};

TEST(ModifiedUtf8, RoundTripsEveryCharacterKind) {
    for (const Case& c : kRoundTrips) {
        EXPECT_EQ(toModifiedUtf8(c.utf8), c.modified) << c.what;
        EXPECT_EQ(fromModifiedUtf8(c.modified), c.utf8) << c.what;
    }
}

// Bytes that are not text on one side become U+FFFD, so the other side never
// sees malformed input (a JVM aborts on it under CheckJNI).
TEST(ModifiedUtf8, ReplacesWhatCannotBeRead) {
    const std::string fffd = "\xEF\xBF\xBD";
    const std::pair<const char*, std::string> core[] = {
        {"lone continuation", "\x80"},
        {"truncated sequence", "\xE2\x82"},
        {"overlong slash", "\xC0\xAF"},
        {"two-byte NUL is not plain UTF-8", "\xC0\x80"},
        {"encoded surrogate", "\xED\xA0\xBD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"invalid lead byte", "\xFF"},
    };
    for (const auto& [what, bytes] : core) EXPECT_EQ(toModifiedUtf8(bytes).substr(0, 3), fffd) << what;

    EXPECT_EQ(fromModifiedUtf8("\xED\xA0\xBD" "x"), fffd + "x") << "high half alone";
    EXPECT_EQ(fromModifiedUtf8("\xED\xB8\x80"), fffd) << "low half alone";
    EXPECT_EQ(fromModifiedUtf8("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80") << "four-byte form read as it is";
}

} // namespace
