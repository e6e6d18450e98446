/*
 * Maps keys to their names and digits and back, using each Key's numeric value as its index. All
 * of it depends on the order of the Key enum.
 */
#include "engine/input/Key.h"

#include <array>

namespace stagekit {
namespace {
// Entry order must match Key: Delete is 10, after the ten digits.
constexpr std::array<std::string_view, 19> kNames = {"0",  "1",    "2",    "3",     "4",     "5",     "6",
                                                     "7",  "8",    "9",    "Delete", "Up",    "Down",  "Left",
                                                     "Right", "Enter", "Space", "P",   "Escape"};
} // namespace

std::string_view keyName(Key key) { return kNames[static_cast<std::size_t>(key)]; }

std::optional<Key> keyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

bool isTypingKey(Key key) { return key <= Key::Delete; }

std::optional<int> keyDigit(Key key) {
    if (key > Key::Digit9) return std::nullopt;
    return static_cast<int>(key) - static_cast<int>(Key::Digit0);
}

std::optional<Key> digitKey(int digit) {
    // Numbers outside 0 to 9 give nothing; 7 gives Digit7.
    if (digit < 0 || digit > 9) return std::nullopt;
    return static_cast<Key>(static_cast<int>(Key::Digit0) + digit);
}

} // namespace stagekit
