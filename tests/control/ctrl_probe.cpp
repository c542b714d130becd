// A view into the newest control of the probing module, for the tests: state that no script
// method shows, and the two flags that only the status timer sets.

#include "control/constants.h"
#include "control/kavo_player_ver20_ctrl.h"

#define PROBE extern "C" [[gnu::visibility("default")]]

class CKavoPlayerVer20CtrlTestAccess {
public:
    static CKavoPlayerVer20Ctrl* newest() { return kavo::control::liveControls().newest(); }
    static BOOL segDone(int slot) { return newest()->m_bSegDone[slot]; }
    static int segTime(int slot) { return newest()->m_nSegTime[slot]; }
    static void setVideoShown(BOOL shown) { newest()->m_bVideoShown = shown; }
    static void setAtEnd(BOOL atEnd) { newest()->m_bAtEnd = atEnd; }
    static BOOL fullScreen() { return newest()->m_bFullScreen; }
    static int moveTime() { return newest()->m_nMoveTime; }
    static int volume() { return newest()->m_nVolume; }
    static BOOL mute() { return newest()->m_bMute; }
    static BOOL scanning() { return newest()->m_bScanning; }
    static const char* bookmark(int k) { return newest()->m_strBookmark[k]; }
    static const PlayInfo* playInfo() { return newest()->m_pPlayInfo.get(); }
    static HWND playerWindow() { return newest()->PlayerWindow(); }
    static IDispatch* playerDispatch() {
        kavo::control::PlayerWrapper* player = newest()->Player();
        return player ? player->dispatchForTests() : nullptr;
    }
    static BOOL goToBookmark(int n) { return newest()->GoToBookmark(n); }
    static void panelCommand(int command) { newest()->PanelCommand(command); }
    static void jumpBy(int seconds, int direction) {
        newest()->JumpBy(static_cast<SHORT>(seconds), direction);
    }
};

using Access = CKavoPlayerVer20CtrlTestAccess;

PROBE int kavoProbeControls() {
    return Access::newest() ? 1 : 0;
}
PROBE BOOL kavoProbeSegDone(int slot) {
    return Access::segDone(slot);
}
PROBE int kavoProbeSegTime(int slot) {
    return Access::segTime(slot);
}
PROBE void kavoProbeSetVideoShown(BOOL shown) {
    Access::setVideoShown(shown);
}
PROBE void kavoProbeSetAtEnd(BOOL atEnd) {
    Access::setAtEnd(atEnd);
}
PROBE BOOL kavoProbeFullScreen() {
    return Access::fullScreen();
}
PROBE int kavoProbeMoveTime() {
    return Access::moveTime();
}
PROBE int kavoProbeVolume() {
    return Access::volume();
}
PROBE BOOL kavoProbeMute() {
    return Access::mute();
}
PROBE BOOL kavoProbeScanning() {
    return Access::scanning();
}
PROBE const char* kavoProbeBookmark(int k) {
    return Access::bookmark(k);
}
PROBE const PlayInfo* kavoProbePlayInfo() {
    return Access::playInfo();
}
PROBE HWND kavoProbePlayerWindow() {
    return Access::playerWindow();
}
PROBE IDispatch* kavoProbePlayerDispatch() {
    return Access::playerDispatch();
}
PROBE BOOL kavoProbeGoToBookmark(int n) {
    return Access::goToBookmark(n);
}
PROBE void kavoProbePanelCommand(int command) {
    Access::panelCommand(command);
}
PROBE void kavoProbeJumpBy(int seconds, int direction) {
    Access::jumpBy(seconds, direction);
}
PROBE int kavoProbePlayerKind() {
    return PlayerKind;
}
PROBE HWND kavoProbeCtrlWnd() {
    return g_hCtrlWnd;
}
PROBE HHOOK kavoProbeHook() {
    return g_hFullScreenHook;
}
PROBE int kavoProbeDisplaySize() {
    return g_nDisplaySize;
}

PROBE int kavoProbeReadProfile() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return static_cast<int>(AfxGetApp()->GetProfileInt(kavo::control::kProfileSection,
                                                       kavo::control::kProfileMoveTime, -1));
}

PROBE void kavoProbeWriteProfile(int value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    AfxGetApp()->WriteProfileInt(kavo::control::kProfileSection, kavo::control::kProfileMoveTime,
                                 value);
}
