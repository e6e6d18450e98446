#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace stagekit {

// An engine value tree: what a host JSON message becomes before it reaches a
// game method, and what the automation dump is built from. Maps keep their
// keys sorted, so dumps are stable from run to run.
class Value {
public:
    enum class Type { Null, Bool, Int, Double, String, Array, Map };
    using Array = std::vector<Value>;
    using Map = std::map<std::string, Value, std::less<>>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Value(T i) : v_(toInt64(i)) {}
    Value(double d) : v_(d) {}
    Value(float f) : v_(static_cast<double>(f)) {}
    Value(const char* s) : v_(std::string(s ? s : "")) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Map m) : v_(std::move(m)) {}

    static Value array() { return Value(Array{}); }
    static Value map() { return Value(Map{}); }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInt() const { return type() == Type::Int; }
    bool isDouble() const { return type() == Type::Double; }
    bool isNumber() const { return isInt() || isDouble(); }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isMap() const { return type() == Type::Map; }

    // Scalars convert into one another: numbers and bools both ways, a string
    // reads as the number it starts with ("true"/"false" as bools). Null,
    // arrays, maps and strings that hold no number give the default.
    bool asBool(bool def = false) const;
    std::int64_t asInt(std::int64_t def = 0) const;
    double asDouble(double def = 0.0) const;
    // Numbers and bools in their shortest text ("3", "0.5", "true").
    std::string asString(const std::string& def = "") const;

    // Empty when the value is of another type.
    const Array& asArray() const;
    const Map& asMap() const;

    // Reading never inserts: an absent key, an index out of range or a value
    // that is not a map / array reads as Null.
    const Value& operator[](std::string_view key) const;
    const Value& operator[](std::size_t index) const;
    const Value* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // Elements of an array or members of a map; 0 for anything else.
    std::size_t size() const;

    // Building. A value of another type becomes an empty map / array first.
    Value& set(std::string key, Value value);
    Value& push(Value value);
    bool erase(std::string_view key);

    // Parses one JSON text (any JSON value at the top). On failure returns
    // nothing and, when asked, the reason and the line it was found on.
    static std::optional<Value> fromJson(std::string_view text, std::string* error = nullptr,
                                         int* errorLine = nullptr);
    // Compact JSON on one line. Non-finite doubles, which JSON cannot hold,
    // are written as null; text that is not valid UTF-8 has its bad bytes
    // replaced by U+FFFD.
    std::string toJson() const;

    bool operator==(const Value& other) const { return v_ == other.v_; }

private:
    template <class T>
    static std::int64_t toInt64(T i) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            constexpr auto top = static_cast<std::uint64_t>(INT64_MAX);
            return i > top ? INT64_MAX : static_cast<std::int64_t>(i);
        } else {
            return static_cast<std::int64_t>(i);
        }
    }

    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Map> v_;
};

// The text with every byte that is not part of valid UTF-8 replaced by U+FFFD,
// as toJson writes it: for pages and lines that show text from outside.
std::string validUtf8(std::string_view text);

} // namespace stagekit
