// The control window's messages beyond creation, painting and destruction: the status
// timer, size, activation, the right button, commands, key pre-translation, and the five
// private messages of the player window and the full-screen hook.

#include "control/kavo_player_ver20_ctrl.h"

#include "control/constants.h"
#include "platform/base/codepage.h"
#include "status/speed_ladder.h"
#include "status/status_values.h"

using namespace kavo::control;
using namespace kavo::status;

namespace {

// The panel's jump-seconds edit, a child of the panel, which is a child of the control.
constexpr int kJumpEditId = 207;
constexpr int kCaretStepLeft = -1;
constexpr int kCaretStepRight = 1;
constexpr double kScanBackwardRate = -10.0;
constexpr double kScanForwardRate = 10.0;
constexpr WPARAM kEnterFullScreen = 1;
constexpr char kReleasedText[] = "해제 22";
constexpr UINT kVirtualKeyMask = 0xFF; // the key of a hook's key event is its low byte

} // namespace

// The new size is stored and the panel docked before the current display mode is applied again.
// With no panel window yet, the docking is skipped and the rest still runs.
void CKavoPlayerVer20Ctrl::OnSize(UINT nType, int cx, int cy) {
    COleControl::OnSize(nType, cx, cy);
    g_nCtrlWidth = cx;
    g_nCtrlHeight = cy;
    PanelDock(cx, cy);
    SetDisplaySize(static_cast<SHORT>(g_nDisplaySize));
}

// The state is not tested, so losing activation ends full screen just as gaining it does.
void CKavoPlayerVer20Ctrl::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    COleControl::OnActivate(nState, pWndOther, bMinimized);
    if (m_bFullScreen)
        SetFullMode(kFullModeOff);
}

// The point is relative to the client area, but OnContextMenu expects screen coordinates, hence
// the conversion. For other player kinds the click goes straight to the base class.
void CKavoPlayerVer20Ctrl::OnRButtonDown(UINT nFlags, CPoint point) {
    if (PlayerKind == kPlayer64 && point.x <= g_nCtrlWidth && point.y <= g_nCtrlHeight) {
        CPoint screen = point;
        ClientToScreen(&screen);
        OnContextMenu(this, screen);
    }
    COleControl::OnRButtonDown(nFlags, point);
}

// The parameters are used as they come, so the sender must pass the x and y of a screen point.
LRESULT CKavoPlayerVer20Ctrl::OnPlayerRClick(WPARAM wParam, LPARAM lParam) {
    OnContextMenu(this, CPoint(int(wParam), int(lParam)));
    return 0;
}

// The message box is modal and holds this handler until it is closed, so full screen is left
// first.
LRESULT CKavoPlayerVer20Ctrl::OnFullScreenDblClk(WPARAM, LPARAM) {
    SetFullMode(kFullModeOff);
    MessageBox(kavo::utf8ToCp949(kReleasedText).c_str(), nullptr, MB_OK);
    return 0;
}

LRESULT CKavoPlayerVer20Ctrl::OnPlayerDblClk(WPARAM wParam, LPARAM) {
    SetFullMode(wParam == kEnterFullScreen ? kFullModeOn : kFullModeOff);
    return 0;
}

// This message brings no position, so the menu opens where the cursor is now.
LRESULT CKavoPlayerVer20Ctrl::OnFullScreenRClick(WPARAM, LPARAM) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    OnContextMenu(this, cursor);
    return 0;
}

LRESULT CKavoPlayerVer20Ctrl::OnFullScreenKeyDown(WPARAM, LPARAM lParam) {
    switch (UINT(lParam) & kVirtualKeyMask) {
    case VK_SPACE:
        FilePause();
        break;
    case VK_RETURN:
        FilePlay();
        break;
    case VK_RIGHT:
        ForTimeSec(m_nMoveTime);
        break;
    case VK_LEFT:
        BackTimeSec(m_nMoveTime);
        break;
    case VK_ESCAPE:
        SetFullMode(kFullModeOff);
        break;
    case VK_OEM_PLUS:
    case VK_ADD:
        m_dSpeed = speed_ladder::up(m_dSpeed);
        FireEvent(Kavo::DKavoPlayerVer20Events::SetSpeed.id, m_dSpeed);
        PlayAtChosenSpeed();
        break;
    case VK_OEM_MINUS:
    case VK_SUBTRACT:
        m_dSpeed = speed_ladder::down(m_dSpeed);
        FireEvent(Kavo::DKavoPlayerVer20Events::SetSpeed.id, m_dSpeed);
        PlayAtChosenSpeed();
        break;
    case 'M':
        if (HasPlayer())
            Player()->setRate(kScanBackwardRate);
        break;
    case VK_OEM_2:
        if (HasPlayer())
            Player()->setRate(kScanForwardRate);
        break;
    case VK_OEM_COMMA:
        SeekBackWard();
        break;
    case VK_OEM_PERIOD:
        SeekForward();
        break;
    default:
        break;
    }
    return 0;
}

// Returning TRUE consumes the message and FALSE lets it go on to its window. Only Escape is
// consumed.
BOOL CKavoPlayerVer20Ctrl::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message != WM_KEYDOWN)
        return FALSE;
    if (pMsg->wParam == VK_ESCAPE) {
        if (m_bFullScreen) {
            SetFullMode(kFullModeOff);
            SetDisplaySize(static_cast<SHORT>(g_nDisplaySize));
            FireEvent(Kavo::DKavoPlayerVer20Events::ResFullScreen.id, kFullScreenRestored);
        }
        // Escape is swallowed outside full screen too, so it reaches no child window.
        return TRUE;
    }
    if ((pMsg->wParam == VK_LEFT || pMsg->wParam == VK_RIGHT) && !m_bFullScreen)
        MoveJumpEditCaret(pMsg->wParam == VK_LEFT ? kCaretStepLeft : kCaretStepRight);
    return FALSE;
}

// Acts only when the focused window has the edit's id and its grandparent is this control, because
// the id alone could match a window elsewhere. Both ends of the selection move by the same step,
// so its length is kept: 2 to 4 becomes 1 to 3 on a step left.
void CKavoPlayerVer20Ctrl::MoveJumpEditCaret(int step) {
    const HWND edit = ::GetFocus();
    if (!edit || ::GetDlgCtrlID(edit) != kJumpEditId)
        return;
    const HWND panel = ::GetParent(edit);
    if (!panel || ::GetParent(panel) != GetSafeHwnd())
        return;
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                  reinterpret_cast<LPARAM>(&end));
    ::SendMessage(edit, EM_SETSEL, WPARAM(int(start) + step), LPARAM(int(end) + step));
    ::SendMessage(edit, EM_SCROLLCARET, 0, 0);
}
