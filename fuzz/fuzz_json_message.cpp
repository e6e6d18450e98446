// The bytes are a message from the host. Parsing, walking every part the way
// a game method reads its parameters, and writing it back must never crash,
// and what is written must parse again to the same value.

#include "engine/base/Value.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::size_t walk(const stagekit::Value& v) {
    std::size_t n = static_cast<std::size_t>(v.asBool()) + static_cast<std::size_t>(v.asInt()) +
                    static_cast<std::size_t>(v.asDouble() > 0) + v.asString().size();
    n += v["calling_method_name"].asString().size() + v[std::size_t{0}].size();
    for (const auto& item : v.asArray()) n += walk(item);
    for (const auto& [key, item] : v.asMap()) n += key.size() + walk(item);
    return n;
}

bool hasNonFinite(const stagekit::Value& v) {
    if (v.isDouble()) return !(v.asDouble() - v.asDouble() == 0.0);
    for (const auto& item : v.asArray())
        if (hasNonFinite(item)) return true;
    for (const auto& [key, item] : v.asMap())
        if (hasNonFinite(item)) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    int line = 0;
    std::optional<stagekit::Value> v = stagekit::Value::fromJson(text, &error, &line);
    if (!v) {
        if (error.empty() || line < 1) std::abort();
        return 0;
    }
    volatile std::size_t sink = walk(*v);
    (void)sink;
    std::string out = v->toJson();
    std::optional<stagekit::Value> back = stagekit::Value::fromJson(out);
    if (!back) std::abort();
    // Parsed JSON holds no NaN or infinity, so the trip is exact.
    if (!hasNonFinite(*v) && !(*back == *v)) std::abort();
    return 0;
}
