/*
 * Paints and runs a push button and a static text as plain window procedures, and registers each
 * one only when its class name is still free. Callers enter through ensureStandardControls, which
 * must run before a dialog template that names these classes is built. Each window keeps only its
 * font handle, in GWLP_USERDATA: WM_SETFONT stores it and WM_PAINT selects it. A completed click
 * leaves the button as WM_COMMAND to its parent.
 */
#include "tests/platform/win/dialogs/stand_in_controls.h"

#include "platform/win32.h"

namespace kavo::test {

namespace {

// The low four bits of the style are one number, the button type, so it is masked and compared,
// not tested as a flag. Type 3 also has bit 0x1 set, yet it is not a default button.
constexpr DWORD kTypeMask = 0xF;
constexpr DWORD kDefPush = 0x1;
constexpr WORD kClicked = 0;

void fill(HDC hdc, RECT r, int color) { FillRect(hdc, &r, GetSysColorBrush(color)); }

void paintButton(HWND hwnd, HDC hdc)
{
    RECT r;
    GetClientRect(hwnd, &r);
    fill(hdc, r, COLOR_BTNFACE);
    if ((GetWindowLongPtr(hwnd, GWL_STYLE) & kTypeMask) == kDefPush) {
        fill(hdc, {r.left, r.top, r.right, r.top + 1}, COLOR_WINDOWFRAME);
        fill(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, COLOR_WINDOWFRAME);
        fill(hdc, {r.left, r.top, r.left + 1, r.bottom}, COLOR_WINDOWFRAME);
        fill(hdc, {r.right - 1, r.top, r.right, r.bottom}, COLOR_WINDOWFRAME);
        // The bevel moves inside the default frame: a 50 by 20 button draws it from (1,1) to
        // (49,19).
        InflateRect(&r, -1, -1);
    }
    // The light edges stop one pixel short, and the dark ones are drawn at full length, so the
    // top-right and bottom-left corner pixels are dark.
    fill(hdc, {r.left, r.top, r.right - 1, r.top + 1}, COLOR_3DHILIGHT);
    fill(hdc, {r.left, r.top, r.left + 1, r.bottom - 1}, COLOR_3DHILIGHT);
    fill(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, COLOR_3DDKSHADOW);
    fill(hdc, {r.right - 1, r.top, r.right, r.bottom}, COLOR_3DDKSHADOW);
    fill(hdc, {r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, COLOR_3DSHADOW);
    fill(hdc, {r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, COLOR_3DSHADOW);
}

LRESULT CALLBACK buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFONT:
        SetWindowLongPtr(hwnd, GWLP_USERDATA, LONG_PTR(wParam));
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtr(hwnd, GWLP_USERDATA);
    case WM_GETDLGCODE:
        // The type is read from the style on each query, so a change of default button shows in
        // the next answer.
        return DLGC_BUTTON | ((GetWindowLongPtr(hwnd, GWL_STYLE) & kTypeMask) == kDefPush
                                  ? DLGC_DEFPUSHBUTTON
                                  : DLGC_UNDEFPUSHBUTTON);
    case WM_LBUTTONDOWN:
        // With the capture, the release arrives here even if the cursor has left the button by
        // then.
        SetCapture(hwnd);
        return 0;
    case WM_LBUTTONUP: {
        // The capture goes before the parent hears of the click, because SendMessage runs the
        // parent's whole handler before it returns.
        ReleaseCapture();
        RECT r;
        GetClientRect(hwnd, &r);
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // A release outside the button cancels the click. The point can be negative under capture,
        // which the signed GET_X_LPARAM and GET_Y_LPARAM preserve.
        if (PtInRect(&r, p))
            SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(hwnd)), kClicked),
                        reinterpret_cast<LPARAM>(hwnd));
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        paintButton(hwnd, hdc);
        char text[128] = {};
        GetWindowText(hwnd, text, sizeof text);
        HGDIOBJ old = SelectObject(hdc, reinterpret_cast<HFONT>(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
        RECT r;
        GetClientRect(hwnd, &r);
        DrawTextA(hdc, text, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        SelectObject(hdc, old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFONT:
        SetWindowLongPtr(hwnd, GWLP_USERDATA, LONG_PTR(wParam));
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtr(hwnd, GWLP_USERDATA);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        fill(hdc, r, COLOR_BTNFACE);
        char text[256] = {};
        GetWindowText(hwnd, text, sizeof text);
        HGDIOBJ old = SelectObject(hdc, reinterpret_cast<HFONT>(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
        SetBkMode(hdc, TRANSPARENT);
        DrawTextA(hdc, text, -1, &r, DT_LEFT | DT_WORDBREAK);
        SelectObject(hdc, old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void registerIfMissing(const char* name, WNDPROC proc)
{
    WNDCLASS existing{};
    if (GetClassInfo(nullptr, name, &existing))
        return;
    WNDCLASS wc{};
    // No CS_DBLCLKS is set, so a quick second press is another WM_LBUTTONDOWN and counts as a
    // click of its own.
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClass(&wc);
}

} // namespace

void ensureStandardControls()
{
    registerIfMissing("Button", buttonProc);
    registerIfMissing("Static", staticProc);
}

} // namespace kavo::test
