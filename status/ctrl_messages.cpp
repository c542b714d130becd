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

CPoint pointOf(LPARAM lParam) {
    return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

} // namespace

LRESULT CKavoPlayerVer20Ctrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_SIZE:
        OnSize(UINT(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam));
        return 0;
    case WM_RBUTTONDOWN:
        OnRButtonDown(UINT(wParam), pointOf(lParam));
        return 0;
    case WM_CONTEXTMENU:
        OnContextMenu(reinterpret_cast<HWND>(wParam), pointOf(lParam));
        return 0;
    case WM_COMMAND:
        if (OnCommand(wParam, lParam))
            return 0;
        break;
    case WM_PLAYER_RCLICK:
        return OnPlayerRClick(wParam, lParam);
    case WM_FULLSCREEN_DBLCLK:
        return OnFullScreenDblClk(wParam, lParam);
    case WM_PLAYER_DBLCLK:
        return OnPlayerDblClk(wParam, lParam);
    case WM_FULLSCREEN_RCLICK:
        return OnFullScreenRClick(wParam, lParam);
    case WM_FULLSCREEN_KEYDOWN:
        return OnFullScreenKeyDown(wParam, lParam);
    default:
        break;
    }
    return COleControl::WindowProc(message, wParam, lParam);
}

void CKavoPlayerVer20Ctrl::OnSize(UINT nType, int cx, int cy) {
    COleControl::WindowProc(WM_SIZE, nType, MAKELPARAM(cx, cy));
    g_nCtrlWidth = cx;
    g_nCtrlHeight = cy;
    PanelDock(cx, cy);
    SetDisplaySize(static_cast<SHORT>(g_nDisplaySize));
}

void CKavoPlayerVer20Ctrl::OnActivate(UINT nState) {
    COleControl::WindowProc(WM_ACTIVATE, nState, 0);
    if (m_bFullScreen)
        SetFullMode(kFullModeOff);
}

void CKavoPlayerVer20Ctrl::OnRButtonDown(UINT nFlags, CPoint point) {
    if (PlayerKind == kPlayer64 && point.x <= g_nCtrlWidth && point.y <= g_nCtrlHeight) {
        POINT origin{0, 0};
        ClientToScreen(GetSafeHwnd(), &origin);
        OnContextMenu(GetSafeHwnd(), CPoint(point.x + origin.x, point.y + origin.y));
    }
    COleControl::WindowProc(WM_RBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
}

LRESULT CKavoPlayerVer20Ctrl::OnPlayerRClick(WPARAM wParam, LPARAM lParam) {
    OnContextMenu(GetSafeHwnd(), CPoint(int(wParam), int(lParam)));
    return 0;
}

LRESULT CKavoPlayerVer20Ctrl::OnFullScreenDblClk(WPARAM, LPARAM) {
    SetFullMode(kFullModeOff);
    MessageBoxA(GetSafeHwnd(), kavo::utf8ToCp949(kReleasedText).c_str(), nullptr, MB_OK);
    return 0;
}

LRESULT CKavoPlayerVer20Ctrl::OnPlayerDblClk(WPARAM wParam, LPARAM) {
    SetFullMode(wParam == kEnterFullScreen ? kFullModeOn : kFullModeOff);
    return 0;
}

LRESULT CKavoPlayerVer20Ctrl::OnFullScreenRClick(WPARAM, LPARAM) {
    POINT cursor{};
    GetCursorPos(&cursor);
    OnContextMenu(GetSafeHwnd(), CPoint(cursor.x, cursor.y));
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
        m_dSpeed = SpeedLadder::up(m_dSpeed);
        FireEvent(Kavo::DKavoPlayerVer20Events::SetSpeed.id, m_dSpeed);
        break;
    case VK_OEM_MINUS:
    case VK_SUBTRACT:
        m_dSpeed = SpeedLadder::down(m_dSpeed);
        FireEvent(Kavo::DKavoPlayerVer20Events::SetSpeed.id, m_dSpeed);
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

BOOL CKavoPlayerVer20Ctrl::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message != WM_KEYDOWN)
        return FALSE;
    if (pMsg->wParam == VK_ESCAPE) {
        if (m_bFullScreen) {
            SetFullMode(kFullModeOff);
            SetDisplaySize(static_cast<SHORT>(g_nDisplaySize));
            FireEvent(Kavo::DKavoPlayerVer20Events::ResFullScreen.id, kFullScreenRestored);
        }
        return TRUE;
    }
    if ((pMsg->wParam == VK_LEFT || pMsg->wParam == VK_RIGHT) && !m_bFullScreen)
        MoveJumpEditCaret(pMsg->wParam == VK_LEFT ? kCaretStepLeft : kCaretStepRight);
    return FALSE;
}

void CKavoPlayerVer20Ctrl::MoveJumpEditCaret(int step) {
    const HWND edit = GetFocus();
    if (!edit || GetDlgCtrlID(edit) != kJumpEditId)
        return;
    const HWND panel = GetParent(edit);
    if (!panel || GetParent(panel) != GetSafeHwnd())
        return;
    DWORD start = 0;
    DWORD end = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    SendMessage(edit, EM_SETSEL, WPARAM(int(start) + step), LPARAM(int(end) + step));
    SendMessage(edit, EM_SCROLLCARET, 0, 0);
}
