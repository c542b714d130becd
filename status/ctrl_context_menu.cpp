// The right-button menu and its commands.

#include "control/kavo_player_ver20_ctrl.h"

#include "control/constants.h"
#include "control/display_layout.h"
#include "control/transport_math.h"
#include "status/context_menu.h"
#include "status/context_menu_items.h"
#include "status/status_values.h"

using namespace kavo::control;
using namespace kavo::status;

namespace {

constexpr int kVolumeMenuStep = 300;

} // namespace

// Takes the point in screen coordinates. Outside full screen a click in the bottom kPanelHeight
// pixels opens no menu, though the control is still activated in place. The chosen command is
// posted to this window as WM_COMMAND, so OnCommand runs after this menu object is gone.
void CKavoPlayerVer20Ctrl::OnContextMenu(CWnd*, CPoint point) {
    ContextMenu menu(AfxGetResourceHandle());
    if (!menu.isLoaded())
        return;
    menu.addJumpItems(m_nMoveTime);
    menu.addBookmarks(m_strBookmark);
    menu.removeFullScreenItem(m_bFullScreen);

    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    if (m_bFullScreen) {
        TrackPopupMenu(menu.popup(), TPM_RIGHTBUTTON, point.x, point.y, 0, GetSafeHwnd(), nullptr);
    } else if (point.y < client.bottom - kPanelHeight) {
        TrackPopupMenu(menu.popup(), TPM_RIGHTBUTTON, point.x, point.y, 0, GetSafeHwnd(), nullptr);
        if (CDC* dc = GetSafeHwnd() ? GetDC() : nullptr) {
            SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc->m_hDC));
            ReleaseDC(dc);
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
    if (context_menu_items::isRunTimeCommand(id)) {
        GoToBookmarkItem(id);
        return TRUE;
    }
    return COleControl::OnCommand(wParam, lParam);
}

void CKavoPlayerVer20Ctrl::GoToBookmarkItem(UINT id) {
    ContextMenu menu(AfxGetResourceHandle());
    menu.addBookmarks(m_strBookmark);
    const std::string text = menu.itemText(id);
    SetPosition(context_menu_items::bookmarkSeconds(text));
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
    PanelSetVolumePosition(volumeSliderPosition(level));
    SetVolumeLev(level);
}

// Only reports the current clock text to the container; no bookmark is stored here.
void CKavoPlayerVer20Ctrl::OnMenuAddBookmark() {
    FireEvent(Kavo::DKavoPlayerVer20Events::BookMarkEvent.id, CurClockText().c_str());
}

void CKavoPlayerVer20Ctrl::OnMenuFullScreen() {
    SetFullMode(kFullModeOn);
}

// The event follows the mode change, so the container hears of it once SetFullMode has returned.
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

// A size command also ends full screen. The container is told of that before the new size is
// applied.
void CKavoPlayerVer20Ctrl::ApplyDisplaySizeFromMenu(SHORT mode) {
    if (m_bFullScreen) {
        SetFullMode(kFullModeOff);
        FireEvent(Kavo::DKavoPlayerVer20Events::ResFullScreen.id, kFullScreenRestored);
    }
    SetDisplaySize(mode);
}
