#pragma once
#include <optional>
#include <string_view>

namespace stagekit {

// A key of a desktop keyboard that a game may answer: the ten digits (the top
// row and the keypad are the same key to a game) and Delete. The device back
// key has its own path (Layer::keyBackClicked).
enum class Key { Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Delete };

// "0" ... "9" and "Delete", as scripts and logs write them.
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);
// The digit 0-9 a key stands for, or nothing for Delete; and the other way.
std::optional<int> keyDigit(Key key);
std::optional<Key> digitKey(int digit);

} // namespace stagekit
