#pragma once
#include <string>
#include <string_view>

namespace tallydoo::jni {

// Java speaks "modified UTF-8" through JNI: NUL is the two bytes C0 80 and a
// character beyond U+FFFF is a surrogate pair, three bytes per half. The core
// speaks plain UTF-8. Both conversions accept any bytes: what cannot be read
// becomes U+FFFD, so the result is always valid for the other side.
std::string toModifiedUtf8(std::string_view utf8);
std::string fromModifiedUtf8(std::string_view modified);

} // namespace tallydoo::jni
