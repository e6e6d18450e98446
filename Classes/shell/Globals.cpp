/*
 * Expands the list from the header twice: first into the variables themselves, then into table
 * rows that hold functions to reset, read and write one variable. The dump and the reset walk the
 * whole table, while access by name looks up one row and calls its function. Writes go through the
 * fromValue overload for the variable's type, which assigns only after its checks have passed. The
 * key helpers at the end build strings and touch no state.
 */
#include "shell/Globals.h"

#include "shell/GameDate.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

#define TALLYDOO_DEFINE_GLOBAL(type, name, initial) type name = initial;
TALLYDOO_GLOBALS(TALLYDOO_DEFINE_GLOBAL)
#undef TALLYDOO_DEFINE_GLOBAL

stagekit::Store& coin_def = stagekit::Store::shared();

namespace tallydoo {

namespace {

using stagekit::Value;

// The table picks toValue and fromValue by the type of the global, so a type new to the list needs
// its overloads here before the table compiles.
Value toValue(int v) { return v; }
Value toValue(float v) { return v; }
Value toValue(bool v) { return v; }
Value toValue(const OverlayRef& ref) {
    if (stagekit::Layer* layer = ref.get()) return Value(layer->className());
    return Value();
}

// Text set by name (a command line's "key=value") reads as the scalar it spells.
std::optional<Value> scalar(const Value& v) {
    if (!v.isString()) return v;
    std::optional<Value> parsed = Value::fromJson(v.asString());
    // "5" becomes a number and "true" a bool; text that parses to something else, such as "[1]",
    // is refused like text that does not parse.
    if (parsed && (parsed->isNumber() || parsed->isBool())) return parsed;
    return std::nullopt;
}

bool fromValue(int& var, const Value& given) {
    const std::optional<Value> v = scalar(given);
    if (!v || !v->isNumber()) return false;
    const double d = v->asDouble();
    // 3.0 passes and 3.5 does not. NaN stops here too, as it never equals itself; infinity is left
    // to the range check below.
    if (v->isDouble() && std::trunc(d) != d) return false;
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return false;
    var = static_cast<int>(v->asInt());
    return true;
}
bool fromValue(float& var, const Value& given) {
    const std::optional<Value> v = scalar(given);
    if (!v || !v->isNumber()) return false;
    var = static_cast<float>(v->asDouble());
    return true;
}
bool fromValue(bool& var, const Value& given) {
    const std::optional<Value> v = scalar(given);
    if (!v || !(v->isBool() || (v->isInt() && (v->asInt() == 0 || v->asInt() == 1)))) return false;
    var = v->asBool();
    return true;
}
bool fromValue(OverlayRef&, const Value&) { return false; }

struct Entry {
    const char* name;
    void (*reset)();
    Value (*get)();
    bool (*set)(const Value&);
};

// The lambdas capture nothing, which lets them convert to the plain function pointers of Entry.
#define TALLYDOO_GLOBAL_ENTRY(type, name, initial)                                   \
    Entry{#name, [] { ::name = initial; }, [] { return toValue(::name); },          \
          [](const Value& v) { return fromValue(::name, v); }},

const Entry kEntries[] = {
    TALLYDOO_GLOBALS(TALLYDOO_GLOBAL_ENTRY)
    // Not globals of this list, but part of the state a fresh process starts from.
    Entry{"coin_def", [] {}, [] { return Value("shared store"); }, [](const Value&) { return false; }},
    Entry{"timezoneOffset", [] { GameDate::timezoneOffset = GameDate::kUnknownOffset; },
          [] { return toValue(GameDate::timezoneOffset); },
          [](const Value& v) { return fromValue(GameDate::timezoneOffset, v); }},
};

#undef TALLYDOO_GLOBAL_ENTRY

const Entry* find(std::string_view name) {
    for (const Entry& e : kEntries)
        if (name == e.name) return &e;
    return nullptr;
}

} // namespace

Value globalsValue() {
    Value g = Value::map();
    for (const Entry& e : kEntries) g.set(e.name, e.get());
    return g;
}

// Changes memory only: Coin_earned goes back to 0 whatever the store holds under Keys::Coin_store.
void resetGlobals() {
    for (const Entry& e : kEntries) e.reset();
}

// A null result does not prove the name unknown, since an overlay that is gone reads as null too.
Value getGlobal(const std::string& name) {
    const Entry* e = find(name);
    return e ? e->get() : Value();
}

bool setGlobal(const std::string& name, const Value& value) {
    const Entry* e = find(name);
    return e && e->set(value);
}

} // namespace tallydoo

namespace Keys {

namespace {

// The longest pattern here has 24 characters before its number and an int takes at most 11, so 48
// bytes hold the text with its terminator.
std::string format(const char* pattern, int n) {
    char text[48];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

} // namespace

std::string RemainingMiniGameToPlay_(int n) { return format("RemainingMiniGameToPlay_%d", n); }
std::string isRewardsOpenToday(int day) { return format("isRewardsOpenToday%d", day); }
std::string isEnabled(int day) { return format("isEnabled%d", day); }
// The numbers are joined without a separator, so Level(1, 10) gives "Level110". Keys stay distinct
// because op is a single digit.
std::string Level(int op, int level) {
    char text[48];
    std::snprintf(text, sizeof text, "Level%d%d", op, level);
    return text;
}
std::string Misc_Score(int level) { return format("Misc_Score%d", level); }
std::string SpineDataFlag_(const std::string& name) { return "SpineDataFlag_" + name; }
std::string Number(int i) { return format("%d", i); }

} // namespace Keys
