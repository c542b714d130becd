// A view into the newest control of the probing module, for the tests: state that no script
// method shows, and the entry points of the control panel and of the container's message loop.
// It only reads the control's state; whatever it changes goes through the control's own entry
// points. Compiled only into the probing module, next to the control's own objects; the control
// knows nothing of it.

#include "control/constants.h"
#include "control/kavo_player_ver20_ctrl.h"
#include "tests/support/probe_table.h"

#include <memory>

namespace {

// The control's private fields the probe reads. A member named in an explicit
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

PROBE_FIELD(Viewing, kavo::status::ViewingRecord, m_record)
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

BOOL segDone(int slot) {
    return field<Viewing>().done()[size_t(slot)];
}
BOOL fullScreen() {
    return newest().IsFullScreen();
}
int moveTime() {
    return field<MoveTime>();
}
int volume() {
    return field<Volume>();
}
BOOL mute() {
    return newest().IsMuted();
}
const char* bookmark(int k) {
    return newest().GetBookmark(k);
}
const PlayInfo* playInfo() {
    return field<Record>().get();
}
IDispatch* playerDispatch() {
    CWnd* wrapper = CWnd::FromHandlePermanent(playerWindow());
    IUnknown* player = wrapper ? wrapper->GetControlUnknown() : nullptr;
    IDispatch* dispatch = nullptr;
    if (player &&
        SUCCEEDED(player->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        dispatch->Release();
    return dispatch;
}
BOOL goToBookmark(int n) {
    return newest().GoToBookmark(n);
}
void panelCommand(int command) {
    newest().PanelCommand(command);
}
void jumpBy(int seconds, int direction) {
    newest().JumpBy(static_cast<SHORT>(seconds), direction);
}
void setSpeed(double speed) {
    newest().FireSetSpeed(speed);
}
void changePageSize(int mode) {
    newest().FireChangePageSize(static_cast<SHORT>(mode));
}
void selectSetUp() {
    newest().FireSelectBTNSetUp();
}
void selectUnit(const char* code) {
    newest().OnUnitSelected(code);
}
BOOL preTranslate(MSG* message) {
    return newest().PreTranslateMessage(message);
}
int playerKind() {
    return PlayerKind;
}
HWND ctrlWnd() {
    return g_hCtrlWnd;
}
HHOOK hook() {
    return g_hFullScreenHook;
}
int displaySize() {
    return g_nDisplaySize;
}

int readProfile() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return static_cast<int>(AfxGetApp()->GetProfileInt(kavo::panel::kProfileSection,
                                                       kavo::panel::kProfileMoveTime, -1));
}

void writeProfile(int value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    AfxGetApp()->WriteProfileInt(kavo::panel::kProfileSection, kavo::panel::kProfileMoveTime,
                                 value);
}

} // namespace

extern "C" [[gnu::visibility("default")]] const kavo::test::ProbeTable* kavoProbeTable() {
    static const kavo::test::ProbeTable table{
        .segDone = segDone,
        .fullScreen = fullScreen,
        .moveTime = moveTime,
        .volume = volume,
        .mute = mute,
        .bookmark = bookmark,
        .playInfo = playInfo,
        .playerWindow = playerWindow,
        .playerDispatch = playerDispatch,
        .goToBookmark = goToBookmark,
        .panelCommand = panelCommand,
        .jumpBy = jumpBy,
        .setSpeed = setSpeed,
        .changePageSize = changePageSize,
        .selectSetUp = selectSetUp,
        .selectUnit = selectUnit,
        .preTranslate = preTranslate,
        .playerKind = playerKind,
        .ctrlWnd = ctrlWnd,
        .hook = hook,
        .displaySize = displaySize,
        .readProfile = readProfile,
        .writeProfile = writeProfile,
    };
    return &table;
}
