// IsDialogMessage and the tab order of a dialog's controls.
#include "platform/win/dialogs/dialog_navigation.h"

#include "platform/win/dialogs/dialog_state.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

constexpr WORD kClicked = 0;           // BN_CLICKED
constexpr DWORD kButtonTypeMask = 0xF; // BS_TYPEMASK
constexpr DWORD kDefPushButton = 0x1;  // BS_DEFPUSHBUTTON

// Copies the handles of the direct children in sibling order. Callers can then send messages while
// looping without following sibling links that a handler might change.
std::vector<HWND> children(HWND dialog) {
    std::vector<HWND> list;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        list.push_back(c);
    return list;
}

// Tests the control's own style bits, not whether it is on screen, so tab stops are found even
// while the dialog is still hidden.
bool isTabStop(HWND hwnd) {
    auto style = DWORD(GetWindowLongPtr(hwnd, GWL_STYLE));
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// Matches "Button" and "button" only. The short buffer is enough, because a longer class name is
// cut to 15 characters and then fails the length test.
bool isButtonClass(HWND hwnd) {
    char name[16] = {};
    GetClassName(hwnd, name, sizeof name);
    std::string_view n(name);
    return n.size() == 6 && (n[0] == 'B' || n[0] == 'b') && n.substr(1) == "utton";
}

// The dialog's child that holds `hwnd` (itself a child or a deeper descendant).
HWND directChild(HWND dialog, HWND hwnd) {
    while (hwnd && GetParent(hwnd) != dialog)
        hwnd = GetParent(hwnd);
    return hwnd;
}

// A disabled control beeps and sends nothing. A missing one still sends WM_COMMAND, with a null
// lParam, so Esc works in a dialog that has no IDCANCEL button.
void pressButton(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (control && !IsWindowEnabled(control)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(WORD(id), kClicked),
                reinterpret_cast<LPARAM>(control));
}

// A focused push button wins over the default one. Otherwise the dialog is asked through
// DM_GETDEFID, whose low word counts only if the high word is DC_HASDEFID; failing that, Enter
// means IDOK.
int enterCommand(HWND dialog, HWND focus, LRESULT code) {
    if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && focus)
        return GetDlgCtrlID(focus);
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    return HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
}

} // namespace

namespace kavo::win {

HWND findDefaultPushButton(HWND dialog) {
    for (HWND c : children(dialog)) {
        if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            return c;
        if (isButtonClass(c) &&
            (GetWindowLongPtr(c, GWL_STYLE) & kButtonTypeMask) == kDefPushButton)
            return c;
    }
    return nullptr;
}

} // namespace kavo::win

// Without a usable `control` the search starts at an end of the tab order: the last stop when
// going back, the first when going forward.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog))
        return nullptr;
    std::vector<HWND> list = children(dialog);
    std::vector<HWND> stops;
    for (HWND c : list)
        if (isTabStop(c))
            stops.push_back(c);
    if (stops.empty())
        return nullptr;
    HWND current = directChild(dialog, control);
    auto at = std::find(list.begin(), list.end(), current);
    if (!current || at == list.end())
        return previous ? stops.back() : stops.front();
    // Walk the children from the current one, wrapping around.
    std::size_t n = list.size(), i = std::size_t(at - list.begin());
    for (std::size_t step = 1; step <= n; ++step) {
        // Adding n before subtracting keeps the unsigned index from going below zero: with n = 3
        // and i = 0, one step back gives (0 + 3 - 1) % 3 = 2. The final step returns to i, so a
        // sole tab stop finds itself.
        std::size_t j = previous ? (i + n - step) % n : (i + step) % n;
        if (isTabStop(list[j]))
            return list[j];
    }
    return current;
}

// TRUE means the message has been dealt with, including its dispatch, so the caller must not
// dispatch it again.
BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
    if (!msg || !IsWindow(dialog) || !msg->hwnd ||
        (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    if (msg->message == WM_KEYDOWN) {
        HWND focus = GetFocus();
        if (focus && !IsChild(dialog, focus))
            focus = nullptr;
        LRESULT code =
            focus ? SendMessage(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg))
                  : 0;
        if (!(code & DLGC_WANTALLKEYS)) {
            switch (msg->wParam) {
            case VK_TAB:
                // This leaves only the switch; the key then reaches the control through the normal
                // dispatch below.
                if (code & DLGC_WANTTAB)
                    break;
                if (HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0))
                    SetFocus(next);
                // Returning before TranslateMessage means that a navigation key produces no
                // WM_CHAR for the control.
                return TRUE;
            case VK_RETURN:
                pressButton(dialog, enterCommand(dialog, focus, code));
                return TRUE;
            case VK_ESCAPE:
                pressButton(dialog, IDCANCEL);
                return TRUE;
            default:
                break;
            }
        }
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
