/*
 * Builds the surroundings of a dialog test and supplies the procedure its dialogs run. SetUp
 * registers the window classes, creates a visible owner and resets the static hooks. A test then
 * sets a hook and opens a dialog with dialogProc, which calls the hook as messages arrive. The
 * hooks are static because a dialog procedure gets no test object, so without the reset they would
 * leak from one test into the next.
 */
#include "tests/platform/win/dialogs/dialog_fixture.h"

#include "platform/win32.h"

namespace kavo::test {

namespace {
constexpr char kOwnerClass[] = "KavoDialogOwner";

// A field that keeps characters and arrows, as an edit control does.
LRESULT CALLBACK fieldProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Claims characters and arrows but neither Tab nor Enter, so the dialog can still use those
    // for moving the focus and pressing buttons.
    if (message == WM_GETDLGCODE)
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    return DefWindowProc(hwnd, message, wParam, lParam);
}
} // namespace

void DialogTest::SetUp() {
    InitCommonControls();
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = kOwnerClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClass(&wc);
    WNDCLASS field{};
    field.lpfnWndProc = fieldProc;
    field.lpszClassName = "KavoField";
    field.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClass(&field);
    owner = CreateWindowEx(0, kOwnerClass, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                           480, nullptr, nullptr, nullptr, nullptr);
    s_onInit = nullptr;
    s_onCtlColor = nullptr;
    s_initCount = 0;
    desktop.pump();
}

HINSTANCE DialogTest::instance() const {
    return GetModuleHandleA(nullptr);
}

INT_PTR CALLBACK DialogTest::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        ++s_initCount;
        // Without a hook the answer is TRUE, which lets the dialog set the initial focus; a hook
        // that sets the focus itself must answer FALSE.
        return s_onInit ? s_onInit(dialog) : TRUE;
    case WM_CTLCOLORDLG:
        return s_onCtlColor ? s_onCtlColor(reinterpret_cast<HDC>(wParam)) : FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            // The button's id becomes the result of the modal call, so DialogBoxParamA returns
            // IDOK or IDCANCEL.
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

RECT DialogTest::rectInParent(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    // A RECT is mapped as its two corner points, hence the count of 2; the null source window
    // stands for the screen.
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

POINT DialogTest::centreOf(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace kavo::test
