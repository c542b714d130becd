/*
 * Maps virtual keys to ASCII characters and back. Letters and control codes are computed, while
 * digits and punctuation come from one table that both directions search. The two directions are
 * not exact inverses: several keys and key combinations can give the same character, and the
 * reverse lookup picks one without Ctrl or the numeric keypad.
 */
#include "platform/win/keyboard_layout.h"

#include "platform/base/vkeys.h"

#include <array>
#include <cstring>

namespace kavo::win {

namespace {

struct Pair {
    int vk;
    char plain;
    char shifted;
};

// In the reverse search the plain character is tested before the shifted one, so the space, equal
// in both, needs no Shift.
constexpr std::array<Pair, 22> kPunctuation{{
    {'0', '0', ')'},          {'1', '1', '!'},          {'2', '2', '@'},
    {'3', '3', '#'},          {'4', '4', '$'},          {'5', '5', '%'},
    {'6', '6', '^'},          {'7', '7', '&'},          {'8', '8', '*'},
    {'9', '9', '('},          {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},
    {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'},
    {VK_OEM_2, '/', '?'},     {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},
    {VK_SPACE, ' ', ' '},
}};

} // namespace

std::optional<char> characterOfKey(int vk, KeyModifiers m) {
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl+A to Ctrl+Z give 1 to 26, so Ctrl+C is 3; Shift and Caps Lock do not matter.
        if (m.control)
            return char(vk - 'A' + 1);
        // Shift and Caps Lock cancel each other out.
        bool upper = m.shift != m.capsLock;
        return char(upper ? vk : vk - 'A' + 'a');
    }
    switch (vk) {
    case VK_RETURN:
        return m.control ? '\n' : '\r';
    case VK_BACK:
        return m.control ? char(0x7F) : '\b';
    case VK_TAB:
        return m.control ? std::nullopt : std::optional<char>('\t');
    case VK_ESCAPE:
        return char(0x1B);
    case VK_OEM_4:
        // With Ctrl the bracket and backslash keys give control codes; otherwise they go on to the
        // table.
        if (m.control)
            return char(0x1B);
        break;
    case VK_OEM_5:
        if (m.control)
            return char(0x1C);
        break;
    case VK_OEM_6:
        if (m.control)
            return char(0x1D);
        break;
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    default:
        break;
    }
    // Tested before Ctrl, so the keypad digits ignore both modifiers.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return char('0' + vk - VK_NUMPAD0);
    // Must precede the table search, or Ctrl+1 would type a "1".
    if (m.control)
        return vk == VK_SPACE ? std::optional<char>(' ') : std::nullopt;
    for (const Pair& p : kPunctuation)
        if (p.vk == vk)
            return m.shift ? p.shifted : p.plain;
    return std::nullopt;
}

// The stroke assumes that Caps Lock is off.
std::optional<KeyStroke> keyOfCharacter(char c) {
    if (c >= 'a' && c <= 'z')
        return KeyStroke{c - 'a' + 'A', false};
    if (c >= 'A' && c <= 'Z')
        return KeyStroke{c, true};
    if (c == '\r' || c == '\n')
        return KeyStroke{VK_RETURN, false};
    if (c == '\t')
        return KeyStroke{VK_TAB, false};
    if (c == '\b')
        return KeyStroke{VK_BACK, false};
    for (const Pair& p : kPunctuation) {
        if (p.plain == c)
            return KeyStroke{p.vk, false};
        if (p.shifted == c)
            return KeyStroke{p.vk, true};
    }
    return std::nullopt;
}

} // namespace kavo::win
