#pragma once
// The US keyboard layout: which character a virtual key gives with the Shift, Ctrl and Caps
// Lock states, for TranslateMessage, and which key types a character, for the test desktop.

#include <optional>

namespace kavo::win {

struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool capsLock = false;
};

// The character of WM_CHAR for the key, or nothing when the key types none.
std::optional<char> characterOfKey(int virtualKey, KeyModifiers modifiers);

struct KeyStroke {
    int virtualKey;
    bool shift;
};
// The key (and whether Shift is held) that types `c`; nothing for characters off the layout.
std::optional<KeyStroke> keyOfCharacter(char c);

} // namespace kavo::win
