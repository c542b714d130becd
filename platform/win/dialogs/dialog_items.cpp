// Dialog items by id: text, numbers and messages.
#include "platform/win/dialogs/dialogs.h"

#include <cerrno>
#include <cstdlib>
#include <string>

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowText(item, text) : FALSE;
}

// When the item is missing, the buffer still becomes an empty string, so the caller does not read
// old contents. A null or zero-sized buffer is left alone.
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int maxCount) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        if (buffer && maxCount > 0)
            buffer[0] = '\0';
        return 0;
    }
    return UINT(GetWindowText(item, buffer, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The same bits print differently by `isSigned`: 0xFFFFFFFF gives "-1" when signed and
    // "4294967295" when not.
    std::string text = isSigned ? std::to_string(int(value)) : std::to_string(value);
    return SetDlgItemTextA(dialog, id, text.c_str());
}

// Parses the item's whole text as a decimal number. `translated` starts FALSE and turns TRUE only
// at the end, which lets a caller tell a real 0 from the 0 returned for a failure.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated)
        *translated = FALSE;
    char text[64] = {};
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return 0;
    GetWindowText(item, text, sizeof text);
    const char* p = text;
    while (*p == ' ')
        ++p;
    if (!*p || (!isSigned && *p == '-'))
        return 0;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(p, &end, 10);
    // Trailing spaces are accepted: "42 " gives 42, but "42x" leaves `end` at the x and fails the
    // next test.
    while (end && *end == ' ')
        ++end;
    if (end == p || (end && *end) || errno == ERANGE)
        return 0;
    // The 64-bit parse makes this range test possible: 4294967295 passes as unsigned and fails as
    // signed.
    if (isSigned ? (value < INT32_MIN || value > INT32_MAX) : (value > UINT32_MAX))
        return 0;
    if (translated)
        *translated = TRUE;
    return UINT(value);
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}
