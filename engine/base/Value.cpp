/*
 * Converts a variant value between its types, and to and from JSON text by way of a jansson tree.
 * Reading is lenient: a value of the wrong type yields the caller's default or a shared empty
 * object, never an error. Writing is not: set and push throw away a value of another type and
 * start a fresh container. Text is repaired to valid UTF-8 on its way out, because jansson refuses
 * anything else.
 */
#include "engine/base/Value.h"

#include <jansson.h>

#include <charconv>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <memory>

namespace stagekit {
namespace {

// The lookups return references, so a miss needs an object that outlives the call. Being null
// itself, it lets chained lookups such as v["a"]["b"] go on missing harmlessly.
const Value& nullValue() {
    static const Value v;
    return v;
}

// The pointer owns one reference to the root; dropping the last one frees the whole tree.
struct JsonDeleter {
    void operator()(json_t* j) const { json_decref(j); }
};
using JsonPtr = std::unique_ptr<json_t, JsonDeleter>;

// Leading number of a text, as a number: "12" → 12, "2.5x" → 2.5, "abc" → none.
std::optional<double> leadingNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    // from_chars accepts a minus sign but not a plus, so the plus is stepped over by hand.
    if (i < s.size() && s[i] == '+') ++i;
    double d = 0;
    auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), d);
    // A number out of range for a double fails here too, so "1e999" counts as no number. The words
    // "nan" and "inf" do parse, which is why callers test for them.
    if (ec != std::errc()) return std::nullopt;
    return d;
}

// Gives nothing for "2.5" or for digits too large for 64 bits; asInt then falls back to
// leadingNumber, which gives 2 for the first and the largest integer for the second. "12abc" is
// still 12.
std::optional<std::int64_t> leadingInteger(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    if (i < s.size() && s[i] == '+') ++i;
    std::int64_t n = 0;
    const char* first = s.data() + i;
    const char* last = s.data() + s.size();
    auto [end, ec] = std::from_chars(first, last, n);
    // "2.5" or "1e3" is a real number; read it as one rather than stop at the dot.
    if (ec == std::errc() && (end == last || (*end != '.' && *end != 'e' && *end != 'E'))) return n;
    return std::nullopt;
}

std::int64_t saturatingInt(double d, std::int64_t def) {
    if (std::isnan(d)) return def;
    // As a double this constant rounds up to 2^63, one past the largest integer, so the test must
    // be >= and not >. Casting such a value would be undefined behaviour.
    if (d >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

std::string shortest(double d) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    // Bytes 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong
    // ones, so they all get 0.
    std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    // The length test comes before the loop below, which would otherwise read past the end of a
    // sequence cut short.
    if (n == 0 || c > 0xF4 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    unsigned char c1 = byte(i + 1);
    if (c == 0xE0 && c1 < 0xA0) return 0;  // overlong
    if (c == 0xED && c1 > 0x9F) return 0;  // surrogate
    if (c == 0xF0 && c1 < 0x90) return 0;  // overlong
    if (c == 0xF4 && c1 > 0x8F) return 0;  // beyond U+10FFFF
    return n;
}

json_t* jsonString(const std::string& s) {
    // A null result is taken as bad UTF-8, so the repairing copy is made only for strings that
    // need it.
    json_t* j = json_stringn(s.data(), s.size());
    if (j) return j;
    std::string fixed = validUtf8(s);
    return json_stringn(fixed.data(), fixed.size());
}

// The caller owns the returned reference. The "_new" calls below take over the reference of each
// child, so nothing is released here.
json_t* toJansson(const Value& v) {
    switch (v.type()) {
    case Value::Type::Null: return json_null();
    case Value::Type::Bool: return json_boolean(v.asBool());
    case Value::Type::Int: return json_integer(v.asInt());
    case Value::Type::Double: {
        double d = v.asDouble();
        // JSON has no way to write NaN or infinity; they become null.
        return std::isfinite(d) ? json_real(d) : json_null();
    }
    case Value::Type::String: return jsonString(v.asString());
    case Value::Type::Array: {
        json_t* a = json_array();
        for (const Value& item : v.asArray()) json_array_append_new(a, toJansson(item));
        return a;
    }
    case Value::Type::Map: {
        json_t* o = json_object();
        for (const auto& [key, item] : v.asMap()) {
            // Two different broken keys can become the same text once repaired; the one visited
            // later then replaces the earlier.
            std::string k = validUtf8(key);
            json_object_setn_new(o, k.data(), k.size(), toJansson(item));
        }
        return o;
    }
    }
    return json_null();
}

Value fromJansson(const json_t* j) {
    switch (json_typeof(j)) {
    case JSON_NULL: return Value();
    case JSON_TRUE: return Value(true);
    case JSON_FALSE: return Value(false);
    case JSON_INTEGER: return Value(static_cast<std::int64_t>(json_integer_value(j)));
    case JSON_REAL: return Value(json_real_value(j));
    // The length is passed along because the text may hold NUL characters, at which a plain C
    // string would end.
    case JSON_STRING: return Value(std::string(json_string_value(j), json_string_length(j)));
    case JSON_ARRAY: {
        Value::Array a;
        a.reserve(json_array_size(j));
        for (std::size_t i = 0; i < json_array_size(j); ++i) a.push_back(fromJansson(json_array_get(j, i)));
        return Value(std::move(a));
    }
    case JSON_OBJECT: {
        Value::Map m;
        const char* key;
        std::size_t keyLength;
        json_t* item;
        json_object_keylen_foreach(const_cast<json_t*>(j), key, keyLength, item) {
            m.insert_or_assign(std::string(key, keyLength), fromJansson(item));
        }
        return Value(std::move(m));
    }
    }
    return Value();
}

} // namespace

std::string validUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = utf8Length(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Moves on by one byte only, so a good character right after a broken sequence is
            // kept: E2 82 41 becomes two replacement marks and "A".
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

bool Value::asBool(bool def) const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_);
    case Type::Int: return std::get<std::int64_t>(v_) != 0;
    case Type::Double: {
        double d = std::get<double>(v_);
        return !std::isnan(d) && d != 0.0;
    }
    case Type::String: {
        const std::string& s = std::get<std::string>(v_);
        if (s == "true") return true;
        if (s == "false") return false;
        auto d = leadingNumber(s);
        // "0" is false, "2" and "2.5x" are true, and "yes" gives the default.
        return d ? (!std::isnan(*d) && *d != 0.0) : def;
    }
    default: return def;
    }
}

std::int64_t Value::asInt(std::int64_t def) const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Type::Int: return std::get<std::int64_t>(v_);
    case Type::Double: return saturatingInt(std::get<double>(v_), def);
    case Type::String: {
        const std::string& s = std::get<std::string>(v_);
        // Tried before the double, which holds only 53 bits exactly: "9007199254740993" would come
        // out one too small.
        if (auto n = leadingInteger(s)) return *n;
        auto d = leadingNumber(s);
        return d ? saturatingInt(*d, def) : def;
    }
    default: return def;
    }
}

double Value::asDouble(double def) const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
    case Type::Int: return static_cast<double>(std::get<std::int64_t>(v_));
    case Type::Double: return std::get<double>(v_);
    case Type::String: return leadingNumber(std::get<std::string>(v_)).value_or(def);
    default: return def;
    }
}

std::string Value::asString(const std::string& def) const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_) ? "true" : "false";
    case Type::Int: return std::to_string(std::get<std::int64_t>(v_));
    case Type::Double: return shortest(std::get<double>(v_));
    case Type::String: return std::get<std::string>(v_);
    default: return def;
    }
}

const Value::Array& Value::asArray() const {
    static const Array empty;
    return isArray() ? std::get<Array>(v_) : empty;
}

const Value::Map& Value::asMap() const {
    static const Map empty;
    return isMap() ? std::get<Map>(v_) : empty;
}

const Value* Value::find(std::string_view key) const {
    if (!isMap()) return nullptr;
    const Map& m = std::get<Map>(v_);
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

const Value& Value::operator[](std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : nullValue();
}

const Value& Value::operator[](std::size_t index) const {
    const Array& a = asArray();
    return index < a.size() ? a[index] : nullValue();
}

std::size_t Value::size() const {
    if (isArray()) return std::get<Array>(v_).size();
    if (isMap()) return std::get<Map>(v_).size();
    return 0;
}

Value& Value::set(std::string key, Value value) {
    // Whatever a non-map value held is lost here, so set also works on a null value.
    if (!isMap()) v_ = Map{};
    return std::get<Map>(v_).insert_or_assign(std::move(key), std::move(value)).first->second;
}

Value& Value::push(Value value) {
    if (!isArray()) v_ = Array{};
    // The returned reference may stop being valid at the next push, when the array can move its
    // items.
    return std::get<Array>(v_).emplace_back(std::move(value));
}

bool Value::erase(std::string_view key) {
    if (!isMap()) return false;
    Map& m = std::get<Map>(v_);
    auto it = m.find(key);
    if (it == m.end()) return false;
    m.erase(it);
    return true;
}

std::optional<Value> Value::fromJson(std::string_view text, std::string* error, int* errorLine) {
    json_error_t err;
    JsonPtr root(json_loadb(text.data(), text.size(), JSON_DECODE_ANY | JSON_ALLOW_NUL, &err));
    if (!root) {
        if (error) *error = err.text;
        if (errorLine) *errorLine = err.line > 0 ? err.line : 1;
        return std::nullopt;
    }
    return fromJansson(root.get());
}

std::string Value::toJson() const {
    JsonPtr root(toJansson(*this));
    if (!root) return "null";
    char* text = json_dumps(root.get(), JSON_COMPACT | JSON_ENCODE_ANY);
    if (!text) return "null";
    std::string out(text);
    // json_dumps hands over a malloc'ed buffer, so it is freed once copied.
    std::free(text);
    return out;
}

} // namespace stagekit
