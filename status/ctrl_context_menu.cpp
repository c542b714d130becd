// The right-button menu and its commands.

#include "control/kavo_player_ver20_ctrl.h"

#include "control/constants.h"
#include "control/display_layout.h"
#include "status/context_menu.h"
#include "status/context_menu_items.h"
#include "status/status_values.h"

using namespace kavo::control;
using namespace kavo::status;

namespace {

constexpr int kVolumeMenuStep = 300;
constexpr int kVolumeSliderScale = 3; // the panel's volume slider counts 0..1000

} // namespace

BEGIN_MESSAGE_MAP(CKavoPlayerVer20Ctrl, COleControl)
ON_COMMAND(kCommandPlay, OnMenuPlay)
ON_COMMAND(kCommandPause, OnMenuPause)
ON_COMMAND(kCommandStop, OnMenuStop)
ON_COMMAND(kCommandLouder, OnMenuLouder)
ON_COMMAND(kCommandSofter, OnMenuSofter)
ON_COMMAND(kCommandMute, OnMenuMute)
ON_COMMAND(kCommandAddBookmark, OnMenuAddBookmark)
ON_COMMAND(kCommandFullScreen, OnMenuFullScreen)
ON_COMMAND(kCommandLeaveFullScreen, OnMenuLeaveFullScreen)
ON_COMMAND(kCommandOwnSize, OnMenuOwnSize)
ON_COMMAND(kCommandDoubleSize, OnMenuDoubleSize)
ON_COMMAND(kCommandFillWindow, OnMenuFillWindow)
END_MESSAGE_MAP()

void CKavoPlayerVer20Ctrl::OnContextMenu(HWND, CPoint point) {
    ContextMenu menu(AfxGetResourceHandle());
    if (!menu.isLoaded())
        return;
    menu.addJumpItems(m_nMoveTime);
    menu.addBookmarks(m_strBookmark);
    menu.removeFullScreenItem(m_bFullScreen);

    const HWND window = GetSafeHwnd();
    CRect client;
    GetClientRect(window, &client);
    ClientToScreen(window, reinterpret_cast<POINT*>(&client.left));
    ClientToScreen(window, reinterpret_cast<POINT*>(&client.right));
    if (m_bFullScreen) {
        TrackPopupMenu(menu.popup(), TPM_RIGHTBUTTON, point.x, point.y, 0, window, nullptr);
    } else if (point.y < client.bottom - kPanelHeight) {
        TrackPopupMenu(menu.popup(), TPM_RIGHTBUTTON, point.x, point.y, 0, window, nullptr);
        if (IsWindow(window)) {
            HDC dc = GetDC(window);
            SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            ReleaseDC(window, dc);
        }
    }
    OnActivateInPlace(TRUE, nullptr);
}

BOOL CKavoPlayerVer20Ctrl::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == kJumpForwardCommand) {
        ForTimeSec(m_nMoveTime);
        return TRUE;
    }
    if (id == kJumpBackCommand) {
        BackTimeSec(m_nMoveTime);
        return TRUE;
    }
    if (ContextMenuItems::isRunTimeCommand(id)) {
        GoToBookmarkItem(id);
        return TRUE;
    }
    return OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

BOOL CKavoPlayerVer20Ctrl::OnCmdMsg(UINT nID, int nCode, void* pExtra,
                                    AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (ContextMenuItems::isRunTimeCommand(nID))
        return TRUE;
    return COleControl::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CKavoPlayerVer20Ctrl::GoToBookmarkItem(UINT id) {
    ContextMenu menu(AfxGetResourceHandle());
    menu.addBookmarks(m_strBookmark);
    const std::string text = menu.itemText(id);
    SetPosition(ContextMenuItems::bookmarkSeconds(text));
}

void CKavoPlayerVer20Ctrl::OnMenuPlay() {
    FilePlay();
}
void CKavoPlayerVer20Ctrl::OnMenuPause() {
    FilePause();
}
void CKavoPlayerVer20Ctrl::OnMenuStop() {
    FileStop();
}
void CKavoPlayerVer20Ctrl::OnMenuLouder() {
    StepVolume(kVolumeMenuStep);
}
void CKavoPlayerVer20Ctrl::OnMenuSofter() {
    StepVolume(-kVolumeMenuStep);
}
void CKavoPlayerVer20Ctrl::OnMenuMute() {
    SetMute();
}

void CKavoPlayerVer20Ctrl::StepVolume(int step) {
    if (m_bMute)
        return;
    const int level = m_nVolume + step;
    PanelSetVolumePosition((level - kVolumeMin) / kVolumeSliderScale);
    SetVolumeLev(level);
}

void CKavoPlayerVer20Ctrl::OnMenuAddBookmark() {
    BSTR clock = GetCurClock();
    FireEvent(Kavo::DKavoPlayerVer20Events::BookMarkEvent.id, clock);
    SysFreeString(clock);
}

void CKavoPlayerVer20Ctrl::OnMenuFullScreen() {
    SetFullMode(kFullModeOn);
}

void CKavoPlayerVer20Ctrl::OnMenuLeaveFullScreen() {
    SetFullMode(kFullModeOff);
    FireEvent(Kavo::DKavoPlayerVer20Events::ResFullScreen.id, kFullScreenRestored);
}

void CKavoPlayerVer20Ctrl::OnMenuOwnSize() {
    ApplyDisplaySizeFromMenu(kOwnSize);
}
void CKavoPlayerVer20Ctrl::OnMenuDoubleSize() {
    ApplyDisplaySizeFromMenu(kDoubleSize);
}
void CKavoPlayerVer20Ctrl::OnMenuFillWindow() {
    ApplyDisplaySizeFromMenu(kFill);
}

void CKavoPlayerVer20Ctrl::ApplyDisplaySizeFromMenu(SHORT mode) {
    if (m_bFullScreen) {
        SetFullMode(kFullModeOff);
        FireEvent(Kavo::DKavoPlayerVer20Events::ResFullScreen.id, kFullScreenRestored);
    }
    SetDisplaySize(mode);
}
