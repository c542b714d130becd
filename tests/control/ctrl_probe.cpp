// A view into the newest control of the probing module, for the tests: state that no script
// method shows, the two flags that only the status timer sets, and the entry points of the
// control panel and of the container's message loop. Compiled only into the probing module,
// next to the control's own objects; the control knows nothing of it.

#include "control/constants.h"
#include "control/kavo_player_ver20_ctrl.h"

#include <memory>

#define PROBE extern "C" [[gnu::visibility("default")]]

namespace {

// The control's private fields the probe reads or sets. A member named in an explicit
// instantiation is exempt from access checks (a rule of the language): each instantiation below
// hands its member pointer to the free function `member` of its tag, which ordinary code may call.
template <typename Tag, typename Tag::Type Member> struct Expose {
    friend typename Tag::Type member(Tag) { return Member; }
};

#define PROBE_FIELD(TagName, FieldType, field)                                                     \
    struct TagName {                                                                               \
        using Type = FieldType CKavoPlayerVer20Ctrl::*;                                            \
        friend Type member(TagName);                                                               \
    };                                                                                             \
    template struct Expose<TagName, &CKavoPlayerVer20Ctrl::field>;

using SlotFlags = BOOL[10];
PROBE_FIELD(SegDone, SlotFlags, m_bSegDone)
PROBE_FIELD(VideoShown, BOOL, m_bVideoShown)
PROBE_FIELD(AtEnd, BOOL, m_bAtEnd)
PROBE_FIELD(MoveTime, short, m_nMoveTime)
PROBE_FIELD(Volume, int, m_nVolume)
PROBE_FIELD(Record, std::unique_ptr<PlayInfo>, m_pPlayInfo)

CKavoPlayerVer20Ctrl& newest() {
    return *kavo::control::liveControls().newest();
}

template <typename Tag> auto& field() {
    return newest().*member(Tag{});
}

HWND playerWindow() {
    const HWND control = newest().GetSafeHwnd();
    for (UINT id : {kavo::control::kWmpPlayerId, kavo::control::kMediaPlayerId})
        if (HWND player = GetDlgItem(control, static_cast<int>(id)))
            return player;
    return nullptr;
}

} // namespace

PROBE int kavoProbeControls() {
    return kavo::control::liveControls().newest() ? 1 : 0;
}
PROBE BOOL kavoProbeSegDone(int slot) {
    return field<SegDone>()[slot];
}
PROBE void kavoProbeSetVideoShown(BOOL shown) {
    field<VideoShown>() = shown;
}
PROBE void kavoProbeSetAtEnd(BOOL atEnd) {
    field<AtEnd>() = atEnd;
}
PROBE BOOL kavoProbeFullScreen() {
    return newest().IsFullScreen();
}
PROBE int kavoProbeMoveTime() {
    return field<MoveTime>();
}
PROBE int kavoProbeVolume() {
    return field<Volume>();
}
PROBE BOOL kavoProbeMute() {
    return newest().IsMuted();
}
PROBE const char* kavoProbeBookmark(int k) {
    return newest().GetBookmark(k);
}
PROBE const PlayInfo* kavoProbePlayInfo() {
    return field<Record>().get();
}
PROBE HWND kavoProbePlayerWindow() {
    return playerWindow();
}
// The hosted player's dispatch interface, without a reference (null without a player).
PROBE IDispatch* kavoProbePlayerDispatch() {
    CWnd* wrapper = CWnd::FromHandlePermanent(playerWindow());
    IUnknown* player = wrapper ? wrapper->GetControlUnknown() : nullptr;
    IDispatch* dispatch = nullptr;
    if (player &&
        SUCCEEDED(player->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        dispatch->Release();
    return dispatch;
}
PROBE BOOL kavoProbeGoToBookmark(int n) {
    return newest().GoToBookmark(n);
}
PROBE void kavoProbePanelCommand(int command) {
    newest().PanelCommand(command);
}
PROBE void kavoProbeJumpBy(int seconds, int direction) {
    newest().JumpBy(static_cast<SHORT>(seconds), direction);
}
PROBE void kavoProbeSetSpeed(double speed) {
    newest().FireSetSpeed(speed);
}
PROBE void kavoProbeChangePageSize(int mode) {
    newest().FireChangePageSize(static_cast<SHORT>(mode));
}
PROBE void kavoProbeSelectSetUp() {
    newest().FireSelectBTNSetUp();
}
PROBE void kavoProbeSelectUnit(const char* code) {
    newest().OnUnitSelected(code);
}
PROBE BOOL kavoProbePreTranslate(MSG* message) {
    return newest().PreTranslateMessage(message);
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
