#pragma once
#include <optional>
#include <string_view>

namespace stagekit {

// A key of a desktop keyboard that a game may answer: the ten digits (the top
// row and the keypad are the same key to a game) and Delete reach
// Layer::keyPressed; the arrows, Enter, Space, P and Escape are commands
// (Layer::keyCommand) that a screen may take, and the ones it leaves move and
// press the keyboard focus (Escape left alone is the back key). The device
// back key has its own path (Layer::keyBackClicked).
enum class Key {
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Delete,
    Up, Down, Left, Right, Enter, Space, P, Escape
};

// True for the digits and Delete: the keys an answer is typed with.
bool isTypingKey(Key key);

// "0" ... "9", "Delete", "Up", "Down", "Left", "Right", "Enter", "Space", "P"
// and "Escape", as scripts and logs write them.
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);
// The digit 0-9 a key stands for, or nothing for Delete; and the other way.
std::optional<int> keyDigit(Key key);
std::optional<Key> digitKey(int digit);

} // namespace stagekit
