// Dialog base units and the conversion of dialog units to pixels.
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/win/dialogs/dialog_state.h"

namespace kavo::win {

SIZE dialogBaseUnits(HDC hdc) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{0, 0};
    GetTextExtentPoint32A(hdc, kLetters, 52, &extent);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    // Dividing by 26 gives twice the average width, and (n + 1) / 2 halves it with rounding: an
    // extent of 390 gives 15, then 8, for an average of 7.5.
    return {(extent.cx / 26 + 1) / 2, tm.tmHeight};
}

SIZE systemBaseUnits() {
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    SIZE units = dialogBaseUnits(hdc);
    // The DC's first font goes back in before the DC is deleted.
    SelectObject(hdc, old);
    DeleteDC(hdc);
    return units;
}

} // namespace kavo::win

LONG GetDialogBaseUnits() {
    SIZE units = kavo::win::systemBaseUnits();
    return LONG(MAKELONG(WORD(units.cx), WORD(units.cy)));
}

// A base unit is 4 dialog units wide and 8 high: with base units 6 by 12, x = 50 becomes 75 and y
// = 14 becomes 21. All four edges are scaled as coordinates, and the state's baseUnits must
// already be set.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    kavo::win::DialogState* state = kavo::win::findDialogState(dialog);
    if (!state || !rect || !IsWindow(dialog))
        return FALSE;
    SIZE units = state->baseUnits;
    rect->left = MulDiv(rect->left, units.cx, 4);
    rect->right = MulDiv(rect->right, units.cx, 4);
    rect->top = MulDiv(rect->top, units.cy, 8);
    rect->bottom = MulDiv(rect->bottom, units.cy, 8);
    return TRUE;
}
