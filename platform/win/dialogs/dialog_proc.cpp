// The default dialog procedure: the dialog procedure's answer and DWLP_MSGRESULT, the
// background from WM_CTLCOLORDLG, the font, the default push button, the focus kept across
// activation, and EndDialog.
#include "platform/gdi/gdi.h"
#include "platform/win/dialogs/dialog_navigation.h"
#include "platform/win/dialogs/dialog_state.h"
#include "platform/win/state.h"

using namespace kavo::win;

namespace {

constexpr WORD kClicked = 0; // BN_CLICKED

DLGPROC dialogProcOf(HWND dialog) {
    return reinterpret_cast<DLGPROC>(GetWindowLongPtr(dialog, DWLP_DLGPROC));
}

// Messages whose answer is the dialog procedure's return value itself, not DWLP_MSGRESULT.
bool answersDirectly(UINT message) {
    // The range test relies on the WM_CTLCOLOR messages having consecutive numbers. Their answer
    // is a brush handle, which the dialog procedure returns directly.
    return message == WM_INITDIALOG ||
           (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

// The question is sent to the dialog itself, so its dialog procedure can choose the brush before
// the button face colour is used.
HBRUSH backgroundBrush(HWND dialog, HDC hdc) {
    auto brush = reinterpret_cast<HBRUSH>(SendMessage(
        dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(dialog)));
    return brush ? brush : GetSysColorBrush(COLOR_BTNFACE);
}

void restoreFocus(HWND dialog, DialogState& state) {
    HWND target = state.lastFocus;
    // The remembered control may have been destroyed or moved to another parent since; then the
    // first tab stop takes the focus.
    if (!target || !IsWindow(target) || !IsChild(dialog, target))
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target)
        SetFocus(target);
}

LRESULT defaultAnswer(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: {
        auto hdc = reinterpret_cast<HDC>(wParam);
        RECT client;
        GetClientRect(dialog, &client);
        FillRect(hdc, &client, backgroundBrush(dialog, hdc));
        return 1;
    }
    case WM_SETFONT:
        dialogState(dialog).font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT: {
        // Looks the state up without creating it, so a mere query leaves no new entry behind.
        DialogState* state = findDialogState(dialog);
        return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    }
    case DM_GETDEFID: {
        DialogState* state = findDialogState(dialog);
        // An id set by DM_SETDEFID wins over a search of the children; 0 means that none was set.
        // For id 1 the answer is 0x534B0001.
        if (state && state->defaultId)
            return MAKELRESULT(state->defaultId, DC_HASDEFID);
        if (HWND button = findDefaultPushButton(dialog))
            return MAKELRESULT(WORD(GetDlgCtrlID(button)), DC_HASDEFID);
        return 0;
    }
    case DM_SETDEFID:
        dialogState(dialog).defaultId = WORD(wParam);
        return TRUE;
    // Closing becomes a posted IDCANCEL command, and the dialog procedure decides what happens;
    // nothing is destroyed here. A disabled IDCANCEL control blocks closing, a missing one does
    // not.
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, kClicked),
                        reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    // Remembers the focused control on deactivation, for WM_SETFOCUS to restore through
    // restoreFocus.
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(dialog, focus))
                dialogState(dialog).lastFocus = focus;
        }
        return DefWindowProc(dialog, message, wParam, lParam);
    case WM_SETFOCUS:
        restoreFocus(dialog, dialogState(dialog));
        return 0;
    // With a nonzero lParam, wParam is the handle of the control to focus; otherwise wParam is a
    // direction, nonzero meaning the previous tab stop.
    case WM_NEXTDLGCTL: {
        HWND target = lParam ? reinterpret_cast<HWND>(wParam)
                             : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (target)
            SetFocus(target);
        return 0;
    }
    case WM_NCDESTROY:
        forgetDialogState(dialog);
        return DefWindowProc(dialog, message, wParam, lParam);
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}

} // namespace

namespace kavo::win {

void registerDialogClass() {
    WindowSystem& system = ws();
    if (system.classes.find(DIALOG_CLASSA, nullptr))
        return;
    WNDCLASSEX wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProcA;
    // Reserves the bytes behind DWLP_MSGRESULT, DWLP_DLGPROC and DWLP_USER, which DefDlgProcA and
    // the dialog procedures read and write.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = DIALOG_CLASSA;
    system.classes.add(wc, true);
}

} // namespace kavo::win

// Offers each message to the dialog procedure first and falls back to defaultAnswer when that
// returns 0. No procedure is set while the window is being created, so early messages go straight
// to the default.
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(dialog))
        return 0;
    if (DLGPROC proc = dialogProcOf(dialog)) {
        // Clears the answer left by an earlier message. A message sent to the dialog from inside
        // its procedure clears it too, so a procedure should set DWLP_MSGRESULT last, just before
        // it returns TRUE.
        SetWindowLongPtr(dialog, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(dialog, message, wParam, lParam);
        // The procedure may have destroyed the window. The default handling must then be skipped,
        // since dialogState would make a new entry for a dead handle.
        if (handled || !IsWindow(dialog)) {
            if (answersDirectly(message))
                return handled;
            return IsWindow(dialog) ? GetWindowLongPtr(dialog, DWLP_MSGRESULT) : 0;
        }
    }
    return defaultAnswer(dialog, message, wParam, lParam);
}

// Does not destroy the window: it records the result, marks the dialog as ended and hides it.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* state = findDialogState(dialog);
    if (!state || !IsWindow(dialog))
        return FALSE;
    state->ended = true;
    state->result = result;
    if (HWND owner = state->disabledOwner) {
        // Cleared before the call, so a second EndDialog does not enable the owner again. Enabling
        // comes before hiding because a disabled window cannot take over the activation.
        state->disabledOwner = nullptr;
        if (IsWindow(owner))
            EnableWindow(owner, TRUE);
    }
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}
