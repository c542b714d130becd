// Display size, full screen, and the input that the player window and the full-screen hook
// pass on to the control window.

#include "control/kavo_player_ver20_ctrl.h"

#include "control/constants.h"
#include "control/display_layout.h"
#include "module/key_help_dlg.h"

#include <cstdlib>

using namespace kavo::control;

namespace {

// Journal records carry raw button presses only, so the hook makes double-clicks from two
// presses close in time and place, as the window system does.
class DoubleClickDetector {
public:
    // Compares a press with the one before it and returns true when the two make a double-click.
    bool press(const EVENTMSG& event) {
        int dx = std::abs(static_cast<int>(event.paramL) - m_x);
        int dy = std::abs(static_cast<int>(event.paramH) - m_y);
        // The unsigned time difference stays right when the tick count wraps to 0. Half the
        // system's width and height is allowed to either side: a width of 4 accepts 2 pixels left
        // or right.
        bool twice = m_pressed && event.time - m_time <= GetDoubleClickTime() &&
                     dx <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                     dy <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // A completed pair clears the flag, so a quick third press starts a new pair instead of
        // making a second double-click.
        m_pressed = !twice;
        m_time = event.time;
        m_x = static_cast<int>(event.paramL);
        m_y = static_cast<int>(event.paramH);
        return twice;
    }

private:
    bool m_pressed = false;
    DWORD m_time = 0;
    int m_x = 0;
    int m_y = 0;
};

// One detector serves the static hook procedure, which has no control object to keep it in.
DoubleClickDetector& fullScreenClicks() {
    static DoubleClickDetector detector;
    return detector;
}

void movePlayer(CWnd& player, const CRect& rect) {
    player.MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
}

} // namespace

// The size is remembered even without a player, and FileOpen later applies it. In full screen the
// remembered value stays as it was.
BOOL CKavoPlayerVer20Ctrl::SetDisplaySize(SHORT i_nSize) {
    if (!m_bFullScreen)
        g_nDisplaySize = i_nSize;
    if (!HasPlayer())
        return FALSE;
    CRect client;
    GetClientRect(&client);
    // The panel keeps the bottom 163 pixels: a client height of 600 leaves 437 for the picture.
    SIZE area{client.right, client.bottom - kPanelHeight};
    PlayerWrapper* player = Player();
    SIZE picture = player->pictureSize();
    if (!m_bVideoShown) {
        // An empty rectangle takes the player window out of sight while no video shows. If
        // playerRect gives no rectangle, the window stays where it is.
        movePlayer(*player, CRect(0, 0, 0, 0));
    } else if (std::optional<CRect> rect = playerRect(i_nSize, area, picture)) {
        player->beforeLayout(i_nSize);
        movePlayer(*player, *rect);
        player->afterLayout(i_nSize);
    }
    ShowWindow(SW_SHOW);
    UpdateWindow();
    SetForegroundWindow();
    return TRUE;
}

// Only 1 enters full screen; another value leaves it. Both need a player and a shown video.
BOOL CKavoPlayerVer20Ctrl::SetFullMode(SHORT i_nValue) {
    if (!HasPlayer() || !m_bVideoShown)
        return FALSE;
    if (i_nValue != 1) {
        LeaveFullScreen();
        return TRUE;
    }
    PlayerWrapper* player = Player();
    if (!player->allowsFullScreen(player->playState()))
        return FALSE;
    CKeyHelpDlg help(this);
    // The help box is modal, so the hook and the player's switch wait until it closes.
    help.DoModal();
    m_bFullScreen = TRUE;
    if (g_hFullScreenHook)
        UnhookWindowsHookEx(g_hFullScreenHook);
    // Forgets a press left from an earlier session, which could otherwise pair with the first one
    // now.
    fullScreenClicks() = DoubleClickDetector{};
    g_hFullScreenHook =
        SetWindowsHookEx(WH_JOURNALRECORD, &FullScreenHookProc, GetModuleHandle(nullptr), 0);
    player->setFullScreen(TRUE, static_cast<short>(g_nDisplaySize));
    return TRUE;
}

void CKavoPlayerVer20Ctrl::LeaveFullScreen() {
    if (!m_bFullScreen)
        return;
    Player()->setFullScreen(FALSE, static_cast<short>(g_nDisplaySize));
    RemoveHook();
    ::SetFocus(PlayerWindow());
    // Still in full screen: the panel only shows the speed (when it has a button for it).
    PanelSelectSpeed(m_dSpeed);
    m_bFullScreen = FALSE;
}

// Clearing the handle makes a repeated call do nothing.
void CKavoPlayerVer20Ctrl::RemoveHook() {
    if (!g_hFullScreenHook)
        return;
    UnhookWindowsHookEx(g_hFullScreenHook);
    g_hFullScreenHook = nullptr;
}

// A double-click is sent, so the control has handled it before this returns. A right press is
// posted with the cursor's screen coordinates and handled later.
LRESULT CALLBACK CKavoPlayerVer20Ctrl::PlayerWndProc(HWND hwnd, UINT message, WPARAM wParam,
                                                     LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDBLCLK:
        if (g_hCtrlWnd)
            ::SendMessage(g_hCtrlWnd, WM_PLAYER_DBLCLK, 1, 0);
        return 1;
    case WM_RBUTTONDOWN: {
        POINT cursor{};
        GetCursorPos(&cursor);
        if (g_hCtrlWnd)
            ::PostMessage(g_hCtrlWnd, WM_PLAYER_RCLICK, static_cast<WPARAM>(cursor.x),
                          static_cast<LPARAM>(cursor.y));
        return 0;
    }
    default:
        break;
    }
    // The procedure saved for this window comes first, then the shared one, then the system
    // default.
    WNDPROC original = savedPlayerWndProc(hwnd);
    if (!original)
        original = g_pfnPlayerWndProc;
    return original ? CallWindowProc(original, hwnd, message, wParam, lParam)
                    : ::DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK CKavoPlayerVer20Ctrl::FullScreenHookProc(int code, WPARAM wParam, LPARAM lParam) {
    const auto* event = reinterpret_cast<const EVENTMSG*>(lParam);
    if (code == HC_ACTION && event && g_hCtrlWnd) {
        switch (event->message) {
        case WM_LBUTTONDOWN:
            // A single press breaks out and goes on to the next hook; the second of a pair falls
            // through and is reported.
            if (!fullScreenClicks().press(*event))
                break;
            [[fallthrough]];
        case WM_LBUTTONDBLCLK:
            ::SendMessage(g_hCtrlWnd, WM_FULLSCREEN_DBLCLK, 0, 0);
            return 1;
        // lParam points to the hook's event record, which the receiver can read because
        // SendMessage returns before the hook does.
        case WM_RBUTTONUP:
            ::SendMessage(g_hCtrlWnd, WM_FULLSCREEN_RCLICK, wParam, lParam);
            return 1;
        case WM_KEYDOWN:
            ::SendMessage(g_hCtrlWnd, WM_FULLSCREEN_KEYDOWN, event->paramH, event->paramL);
            return 1;
        default:
            break;
        }
    }
    return CallNextHookEx(g_hFullScreenHook, code, wParam, lParam);
}
