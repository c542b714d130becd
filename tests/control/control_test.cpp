// The control as a page's container meets it: registration, the player it hosts, transport
// and clocks, display size and full screen, bookmarks, names, safety answers and the profile.

#include "tests/support/control_fixture.h"

#include "platform/afx/rect.h"
#include "platform/ole/com.h"
#include "platform/ole/connection.h"
#include "platform/ole/typelib.h"

#include "KavoPlayerVer20_interface.h"

using kavo::ole::ComPtr;
using kavo::ole::Variant;
using namespace kavo::test;

namespace Lib = kavo::idl::KAVOPLAYERVER20Lib;

namespace {

// Title expected on the control's own message boxes, checked both for the failed player creation
// and for the bookmark notice.
constexpr char kCaption[] = "NORVELLE - Player";
// Dispatch id of the newer player's sub-object that holds the volume. It goes to playerLong as the
// second argument, so kVolume is looked up on that object and not on the player itself.
constexpr DISPID kSettings = 5;
constexpr DISPID kVolume = 107;

// BMarkList is called with ten texts, one per slot. Starting from ten empty ones lets a test fill
// only the slots it is about; an empty text leaves its bookmark empty.
std::vector<ScriptValue> emptyBookmarks() {
    return std::vector<ScriptValue>(10, std::string());
}

// Gives a window's rectangle in the parent's client coordinates. GetWindowRect answers in screen
// coordinates, and mapping from a null window means from the screen. The RECT is passed as two
// POINTs, so the count must be 2 for both corners to be moved.
CRect windowRectIn(HWND window, HWND parent) {
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return CRect(rect);
}

} // namespace

// Registers the real module instead of the probing one, uses it, and then searches the whole
// registry text for leftovers. The fixture has already registered the probing module, whose file
// name also begins with KAVOPLAYERVER20, so it has to go first or the search at the end would find
// it.
TEST_F(ControlTest, RegisterCreateByProgIdAndUnregisterLeavesNothing) {
    m_container.unregisterModule(kProbeModule);
    ASSERT_EQ(m_container.registerModule(kRealModule), S_OK);
    std::string registry = m_container.registryText();
    EXPECT_NE(registry.find(kProgId), std::string::npos) << registry;
    EXPECT_NE(registry.find("Apartment"), std::string::npos);
    EXPECT_NE(registry.find("KavoPlayerVer20 Control"), std::string::npos);
    EXPECT_NE(registry.find("KavoPlayerVer20 Property Page"), std::string::npos) << registry;
    // The registry text holds the flags in decimal: 0x20191 is 131072 + 401 = 131473.
    EXPECT_NE(registry.find("131473"), std::string::npos) << "misc status 0x20191\n" << registry;
    // Without the Insertable key, containers do not list the control among the objects a user can
    // insert into a document.
    EXPECT_EQ(registry.find("Insertable"), std::string::npos);
    EXPECT_NE(registry.find("KAVOPLAYERVER20.OCX, 1"), std::string::npos)
        << "toolbox picture: bitmap 1";
    EXPECT_NE(registry.find("ToolboxBitmap32"), std::string::npos);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"KAVOPLAYERVER20.KavoPlayerVer20Ctrl.1", &clsid), S_OK);
    EXPECT_EQ(clsid, Lib::KavoPlayerVer20::kClsid);
    ComPtr<ITypeLib> library;
    EXPECT_EQ(LoadRegTypeLib(Lib::kLibId, 1, 0, 0, library.put()), S_OK);
    // Drops the reference taken above, because the same pointer receives the result of the second
    // LoadRegTypeLib after unregistration.
    library.reset();
    {
        // The inner scope makes sure that the control and the property page are released before
        // the module is unregistered.
        m_container.registerMediaPlayers();
        HRESULT hr = E_FAIL;
        auto control = m_container.create(kProgId, kWidth, kHeight, &hr);
        ASSERT_EQ(hr, S_OK);
        EXPECT_TRUE(isTrue(control->call("SetDisplaySize", {0})));
        control->destroy();
        ComPtr<IUnknown> page;
        // The property page is a COM class of its own with its own registration, so creating the
        // control does not prove that the page can be created.
        EXPECT_EQ(CoCreateInstance(Lib::KavoPlayerVer20PropPage::kClsid, nullptr,
                                   CLSCTX_INPROC_SERVER, IID_IUnknown, page.putVoid()),
                  S_OK);
    }
    ASSERT_EQ(m_container.unregisterModule(kRealModule), S_OK);
    registry = m_container.registryText();
    // Each fragment is looked for in the full text, so a key, a value or a reference left under
    // some other entry is caught as well. The media players stay registered and are not part of
    // this check.
    for (const char* gone :
         {"KAVOPLAYERVER20", "9C651540", "6F9AD5B4", "2C991CED", "E069B614", "B3AA7EA2"})
        EXPECT_EQ(registry.find(gone), std::string::npos) << gone << "\n" << registry;
    EXPECT_EQ(LoadRegTypeLib(Lib::kLibId, 1, 0, 0, library.put()), TYPE_E_LIBNOTREGISTERED);
    ASSERT_EQ(m_container.registerModule(kProbeModule), S_OK);
}

// Pins the dispatch ids as well as the names, since a client bound to the type library calls by
// number. Methods are asked of the live control, events of the type library: the control calls the
// event interface on its listeners and does not implement it.
TEST_F(ControlTest, EveryMethodAndEventIsFoundByName) {
    registerPlayers(Players::Both);
    auto control = create();
    struct Member {
        const char* name;
        DISPID id;
    } methods[] = {
        {"FilePause", 1},      {"FilePlay", 2},      {"FileStop", 3},        {"GetAllPlayClock", 4},
        {"GetBuffering", 5},   {"GetCurClock", 6},   {"GetPosition", 7},     {"GetWinVer", 8},
        {"GetAllPlayTime", 9}, {"SetVolumeLev", 10}, {"SetPosition", 11},    {"SetMute", 12},
        {"SeekForward", 13},   {"SeekBackWard", 14}, {"SetDisplaySize", 15}, {"SetFullMode", 16},
        {"BackTimeSec", 17},   {"ForTimeSec", 18},   {"BMAddResult", 19},    {"BMarkList", 20},
        {"GetBandWidth", 21},  {"SetMainTitle", 22}, {"SetLectureInfo", 23}, {"SetDanWonList", 24},
        {"ResultData", 25},    {"InitPlayInfo", 26}, {"SetCtrlName", 27},    {"FileOpen", 28},
        {"AboutBox", -552}};
    for (const Member& m : methods)
        EXPECT_EQ(control->idOf(m.name), m.id) << m.name;

    ComPtr<ITypeLib> library;
    ASSERT_EQ(LoadRegTypeLib(Lib::kLibId, 1, 0, 0, library.put()), S_OK);
    ComPtr<ITypeInfo> events;
    ASSERT_EQ(library->GetTypeInfoOfGuid(Lib::DKavoPlayerVer20Events::kIid, events.put()), S_OK);
    Member eventList[] = {{"ResFullScreen", 1},    {"BookMarkEvent", 2},  {"ChangePageSize", 3},
                          {"SelectDanwonList", 4}, {"SelectBTNSetUp", 5}, {"SetSpeed", 6},
                          {"ChangeStatus", 7}};
    for (const Member& e : eventList) {
        // Widens the name one char at a time, which is correct only because the event names are
        // plain ASCII. The string must outlive the names array, which points into it.
        std::u16string wide(e.name, e.name + std::strlen(e.name));
        // GetIDsOfNames takes an array of non-const strings although it only reads them, hence the
        // casts.
        LPOLESTR names[] = {const_cast<LPOLESTR>(reinterpret_cast<LPCOLESTR>(wide.c_str()))};
        MEMBERID id = 0;
        EXPECT_EQ(events->GetIDsOfNames(names, 1, &id), S_OK) << e.name;
        EXPECT_EQ(id, e.id) << e.name;
    }
}

// With both players registered the control must choose kind 9; kind 6 is only the fallback. The
// player window exists and counts as visible from the start, but it has an empty rectangle until
// playback shows the video.
TEST_F(ControlTest, HostsTheNewerPlayerFirst) {
    registerPlayers(Players::Both);
    auto control = create();
    EXPECT_EQ(m_probe->playerKind(), 9);
    HWND player = m_probe->playerWindow();
    ASSERT_TRUE(player);
    EXPECT_EQ(GetDlgCtrlID(player), 1000);
    EXPECT_TRUE(IsWindowVisible(player));
    EXPECT_EQ(windowRectIn(player, control->window()), CRect(0, 0, 0, 0));
    EXPECT_EQ(m_probe->ctrlWnd(), control->window());
    EXPECT_TRUE(m_container.messageBoxTexts().empty());
    constexpr DISPID kEnableContextMenu = 22;
    constexpr DISPID kUiMode = 23;
    static constexpr BYTE kNone[] = VTS_NONE;
    std::string uiMode;
    // Calls invokeHelper directly because playerLong can only fetch 32-bit numbers, and this
    // property is a text.
    kavo::ole::invokeHelper(m_probe->playerDispatch(), kUiMode, DISPATCH_PROPERTYGET, VT_BSTR,
                            &uiMode, kNone);
    EXPECT_EQ(uiMode, "none");
    EXPECT_EQ(playerLong(kEnableContextMenu), 0) << "the player's own menu is off";
}

// Only the older player is registered, so creation has to end with kind 6 and its own child window
// id. The nine settings are the one number compared exactly plus the eight flags in the table.
TEST_F(ControlTest, FallsBackToTheOlderPlayerWithItsNineSettings) {
    registerPlayers(Players::Only64);
    auto control = create();
    EXPECT_EQ(m_probe->playerKind(), 6);
    HWND player = m_probe->playerWindow();
    ASSERT_TRUE(player);
    EXPECT_EQ(GetDlgCtrlID(player), 100);
    EXPECT_EQ(playerLong(37), 0x707476);
    struct Flag {
        DISPID id;
        LONG value;
    } flags[] = {{23, 0},   {1017, 0}, {1021, 0}, {1045, 0},
                 {1025, 0}, {1013, 1}, {1014, 1}, {1108, 0}};
    // Both sides are reduced to true or false, because a true VARIANT_BOOL becomes -1, not 1, when
    // read as a number.
    for (const Flag& flag : flags)
        EXPECT_EQ(playerLong(flag.id) != 0, flag.value != 0) << flag.id;
    EXPECT_TRUE(m_container.messageBoxTexts().empty());
}

// With no player at all the control is still created, shows one error box and answers every call
// with a fixed value. The message box count is followed through the test: one after creation, two
// after FilePlay, four after FileOpen.
TEST_F(ControlTest, WithoutAPlayerOneErrorBoxAndEveryMethodGivesItsNoPlayerAnswer) {
    registerPlayers(Players::None);
    auto control = create();
    ASSERT_TRUE(control) << "OnCreate still succeeds";
    EXPECT_EQ(m_probe->playerKind(), 0);
    ASSERT_EQ(m_container.messageBoxTexts().size(), 1u);
    // rfind with position 0 is a starts-with test, so the message may go on after the text given
    // here.
    EXPECT_EQ(fromAnsi(m_container.messageBoxTexts()[0])
                  .rfind("플레이어 생성 중 에러가 발생했습니다. \r\n\r\n본 서비스는 "
                         "Windows Media Player가 설치되어 있어야 이용가능합니다 ",
                         0),
              0u)
        << fromAnsi(m_container.messageBoxTexts()[0]);
    EXPECT_EQ(desktop().modalEvents()[0].caption, kCaption);

    for (const char* name : {"FilePause", "FileStop", "SetMute", "SeekForward", "SeekBackWard"})
        EXPECT_TRUE(isFalse(control->call(name))) << name;
    EXPECT_TRUE(isFalse(control->call("SetVolumeLev", {-100})));
    EXPECT_TRUE(isFalse(control->call("SetPosition", {10})));
    EXPECT_TRUE(isFalse(control->call("SetDisplaySize", {0})));
    EXPECT_TRUE(isFalse(control->call("SetFullMode", {1})));
    // The jump methods differ from the other transport calls: they report success and store the
    // new step even though there is nothing to move.
    EXPECT_TRUE(isTrue(control->call("BackTimeSec", {12})));
    EXPECT_EQ(m_probe->moveTime(), 12);
    EXPECT_TRUE(isTrue(control->call("ForTimeSec", {7})));
    EXPECT_EQ(m_probe->moveTime(), 7);
    EXPECT_EQ(textOf(control->call("GetCurClock")), "00:00:00");
    EXPECT_EQ(textOf(control->call("GetAllPlayClock")), "00:00:00");
    // -1 is the control's own answer. The fixture's number() gives -12345 for a type it does not
    // know, so a wrong result type cannot pass for it.
    EXPECT_EQ(number(control->call("GetPosition")), -1);
    EXPECT_EQ(number(control->call("GetAllPlayTime")), -1);
    EXPECT_EQ(number(control->call("GetBuffering")), 0);
    EXPECT_EQ(number(control->call("GetBandWidth")), 0);
    EXPECT_EQ(number(control->call("GetWinVer")), 6);
    EXPECT_FALSE(m_probe->goToBookmark(1));

    EXPECT_TRUE(isFalse(control->call("FilePlay")));
    ASSERT_EQ(m_container.messageBoxTexts().size(), 2u);
    EXPECT_EQ(fromAnsi(m_container.messageBoxTexts()[1]), "초기화가 되지 않아 시작할 수 없습니다");

    // FileOpen tries to create the player again, which adds the third box, and then reports its
    // own failure in the fourth. By then it has already filled the play record, as the unit code
    // below shows.
    EXPECT_TRUE(isFalse(control->call("FileOpen", {"sim:a", "U", 1, "t"})));
    auto texts = m_container.messageBoxTexts();
    ASSERT_EQ(texts.size(), 4u) << "a second creation attempt, then the failure";
    EXPECT_EQ(fromAnsi(texts[3]), "초기화에 실패하였습니다");
    EXPECT_STREQ(m_probe->playInfo()->szUnitCode, "U")
        << "the record made for FileOpen keeps the unit";
}

// The step is read from the profile on creation and written back on destruction, so each stage
// needs a complete create and destroy. The probe is made by the first create() and goes on reading
// the profile after the control is gone.
TEST_F(ControlTest, JumpStepRoundTripsThroughTheProfile) {
    registerPlayers(Players::Both);
    auto control = create();
    EXPECT_EQ(m_probe->moveTime(), 30) << "no entry gives 30";
    control->destroy();
    EXPECT_EQ(m_probe->readProfile(), 30);

    // A stored 0 counts as no entry. A step of 0 would make the jumps stand still.
    m_probe->writeProfile(0);
    control = create();
    EXPECT_EQ(m_probe->moveTime(), 30) << "0 gives 30";
    control->destroy();

    m_probe->writeProfile(15);
    control = create();
    EXPECT_EQ(m_probe->moveTime(), 15);
    EXPECT_TRUE(isTrue(control->call("BackTimeSec", {20})));
    control->destroy();
    EXPECT_EQ(m_probe->readProfile(), 20);
}

// The two players reach the same hh:mm:ss form by different ways, so both are run in one test. For
// the newer one, 65,000 ms is 65 s, or 00:01:05.
TEST_F(ControlTest, ClockTextsOfBothPlayers) {
    registerPlayers(Players::Both);
    auto control = create();
    openSim(*control, "duration=600", 65'000);
    EXPECT_EQ(textOf(control->call("GetCurClock")), "00:01:05")
        << "the player's 01:05 gets its hours";
    EXPECT_EQ(textOf(control->call("GetAllPlayClock")), "00:10:00");
    control->destroy();

    // Removing the newer player leaves only the older one for the next create().
    m_container.unregisterModule("kavoplayer7.so");
    control = create();
    ASSERT_EQ(m_probe->playerKind(), 6);
    EXPECT_EQ(textOf(control->call("GetCurClock")), "") << "position 0 before anything is loaded";
    // 3725 s is 3600 + 2 * 60 + 5, giving 01:02:05, and the length of 4000 s is 3600 + 6 * 60 +
    // 40, giving 01:06:40.
    openSim(*control, "duration=4000", 3725'000);
    EXPECT_EQ(textOf(control->call("GetCurClock")), "01:02:05");
    EXPECT_EQ(textOf(control->call("GetAllPlayClock")), "01:06:40");
}

// 12,900 ms must give 12 and not 13: the fraction is dropped, not rounded.
TEST_F(ControlTest, PositionIsTruncatedToWholeSeconds) {
    registerPlayers(Players::Both);
    auto control = create();
    openSim(*control, "duration=600", 12'900);
    EXPECT_EQ(number(control->call("GetPosition")), 12);
    EXPECT_EQ(number(control->call("GetAllPlayTime")), 600);
}

// Levels run from -3000 to 0 and the player's volume from 0 to 100. The expected values fit (level
// + 3000) / 30 in whole numbers: -1500 gives 50, and -1 gives 2999 / 30 = 99.
TEST_F(ControlTest, VolumeScaleAndItsOutOfRangeLevels) {
    registerPlayers(Players::Both);
    auto control = create();
    openSim(*control, "duration=600");
    EXPECT_EQ(playerLong(kVolume, kSettings), 100) << "FileOpen sets full volume";
    EXPECT_TRUE(isTrue(control->call("SetVolumeLev", {-1500})));
    EXPECT_EQ(playerLong(kVolume, kSettings), 50);
    EXPECT_EQ(m_probe->volume(), -1500);
    // One step beyond either end. The call still answers true, but neither the remembered level
    // nor the player's volume changes, so the return value does not tell a caller whether the
    // level was taken.
    for (int outside : {-3001, 1}) {
        EXPECT_TRUE(isTrue(control->call("SetVolumeLev", {outside}))) << outside;
        EXPECT_EQ(m_probe->volume(), -1500) << outside;
        EXPECT_EQ(playerLong(kVolume, kSettings), 50) << outside;
    }
    EXPECT_TRUE(isTrue(control->call("SetVolumeLev", {-1})));
    EXPECT_EQ(playerLong(kVolume, kSettings), 99);
    // SetMute takes no argument and toggles, so a second call undoes the first.
    EXPECT_TRUE(isTrue(control->call("SetMute")));
    EXPECT_TRUE(m_probe->mute());
    EXPECT_TRUE(isTrue(control->call("SetMute")));
    EXPECT_FALSE(m_probe->mute());
}

// The length of 1000 s makes each tenth 100 s long. Seeking to 300 marks slots 0 to 2 as done,
// seeking back to 50 clears them again, and 999 lies in the last tenth, so slot 8 before it is
// done.
TEST_F(ControlTest, SeekingClosesAndReopensTheTenths) {
    registerPlayers(Players::Both);
    auto control = create();
    openSim(*control, "duration=1000", 1000);
    EXPECT_TRUE(isTrue(control->call("SetPosition", {300})));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(m_probe->segDone(i), i < 3 ? TRUE : FALSE) << i;
    EXPECT_TRUE(isTrue(control->call("SetPosition", {50})));
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(m_probe->segDone(i)) << i;
    EXPECT_TRUE(isTrue(control->call("SetPosition", {999})));
    EXPECT_TRUE(m_probe->segDone(8));
    EXPECT_TRUE(isTrue(control->call("FileStop")));
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(m_probe->segDone(i)) << "FileStop opens every slot: " << i;
}

// A jump moves the position by the given seconds and also stores them as the new step. The clock
// stands still between the calls, so the sums are exact: 100 - 10 = 90, then 90 + 25 = 115.
TEST_F(ControlTest, JumpsMoveByTheStepAndAfterTheEndPlayStartsAgain) {
    registerPlayers(Players::Both);
    auto control = create();
    openSim(*control, "duration=600", 100'000);
    EXPECT_TRUE(isTrue(control->call("BackTimeSec", {10})));
    EXPECT_EQ(number(control->call("GetPosition")), 90);
    EXPECT_EQ(m_probe->moveTime(), 10);
    m_probe->jumpBy(25, 1);
    EXPECT_EQ(number(control->call("GetPosition")), 115);
    EXPECT_EQ(m_probe->moveTime(), 25);
    m_probe->jumpBy(5, 3);
    EXPECT_EQ(m_probe->moveTime(), 25) << "an unknown direction does nothing";

    // A tick that sees playback within the last five seconds marks the end.
    EXPECT_TRUE(isTrue(control->call("SetPosition", {597})));
    tick();
    // Makes sure that playback is still near the end, so the 0 read below can only come from
    // FilePlay.
    ASSERT_GT(number(control->call("GetPosition")), 595);
    EXPECT_TRUE(isTrue(control->call("FilePlay")));
    EXPECT_EQ(number(control->call("GetPosition")), 0) << "the end rewinds to 0";
}

// The same panel command pauses and resumes, depending on the player's state. In the older
// player's numbering 2 is playing and 1 is paused. Command 9 is unknown and must leave the state
// alone.
TEST_F(ControlTest, PanelPlayButtonPausesAPlayingOlderPlayer) {
    registerPlayers(Players::Only64);
    auto control = create();
    openSim(*control, "duration=600", 2000);
    constexpr DISPID kPlayState = 1068;
    ASSERT_EQ(playerLong(kPlayState), 2);
    m_probe->panelCommand(1);
    desktop().pump();
    EXPECT_EQ(playerLong(kPlayState), 1);
    m_probe->panelCommand(1);
    desktop().advance(500);
    EXPECT_EQ(playerLong(kPlayState), 2);
    m_probe->panelCommand(9);
    EXPECT_EQ(playerLong(kPlayState), 2);
}

// The picture is laid out in a video area of 640 x 317 at the top of the 640 x 480 control. Until
// the status timer has shown the video, a mode is only remembered and the window stays empty.
TEST_F(ControlTest, DisplaySizesLayThePictureOutInTheVideoArea) {
    registerPlayers(Players::Both);
    auto control = create();
    // Before the status timer's first tick, which shows the video.
    openSim(*control, "duration=600&width=320&height=240", 500);
    HWND player = m_probe->playerWindow();
    EXPECT_TRUE(isTrue(control->call("SetDisplaySize", {4})));
    EXPECT_EQ(windowRectIn(player, control->window()), CRect(0, 0, 0, 0))
        << "the video is not shown yet";
    EXPECT_EQ(m_probe->displaySize(), 4);

    // The status timer's first tick sees the player playing and shows the video.
    desktop().advance(500);
    // Mode 0 centres the 320 x 240 picture at its own size: (640 - 320) / 2 = 160 from the left
    // and (317 - 240) / 2 = 38 from the top, the half pixel being dropped. Modes 2 and 4 both fill
    // the area.
    struct Case {
        short mode;
        CRect rect;
    } cases[] = {
        {0, CRect(160, 38, 480, 278)}, {2, CRect(0, 0, 640, 317)}, {4, CRect(0, 0, 640, 317)}};
    for (const Case& c : cases) {
        // Puts the window somewhere wrong first. Modes 2 and 4 expect the same rectangle, so
        // without this the last case would pass even if its call moved nothing.
        MoveWindow(player, 1, 1, 1, 1, FALSE);
        EXPECT_TRUE(isTrue(control->call("SetDisplaySize", {c.mode})));
        EXPECT_EQ(windowRectIn(player, control->window()), c.rect) << c.mode;
        EXPECT_EQ(m_probe->displaySize(), c.mode);
    }
    // The window still has the rectangle from mode 4. Mode 1 succeeds and is remembered, but
    // leaves the layout as it is.
    EXPECT_TRUE(isTrue(control->call("SetDisplaySize", {1})));
    EXPECT_EQ(windowRectIn(player, control->window()), CRect(0, 0, 640, 317))
        << "mode 1 moves nothing";
    EXPECT_EQ(m_probe->displaySize(), 1);
}

// Follows the switch through its refusals and both ways out. A refused switch must show no key
// help, so the recorded dialogs are checked along with each return value.
TEST_F(ControlTest, FullScreenWaitsForTheVideoAndShowsTheKeyHelpFirst) {
    registerPlayers(Players::Both);
    auto control = create();
    std::vector<int> dialogs;
    // Replaces the fixture's responder. It still answers OK to everything but notes the resource
    // id of dialogs, leaving message boxes out of the list.
    desktop().setResponder([&](const kavo::win::ModalEvent& event) -> std::optional<INT_PTR> {
        if (event.kind == kavo::win::ModalEvent::Kind::Dialog)
            dialogs.push_back(event.resourceId);
        return IDOK;
    });
    openSim(*control, "duration=600", 500);
    // Sets mode 0 as the remembered one, so that the request for mode 2 made in full screen can be
    // told apart from it.
    EXPECT_TRUE(isTrue(control->call("SetDisplaySize", {0})));
    EXPECT_TRUE(isFalse(control->call("SetFullMode", {1}))) << "before the video shows";
    EXPECT_TRUE(dialogs.empty());

    desktop().advance(500);
    EXPECT_TRUE(isTrue(control->call("SetFullMode", {0}))) << "leaving when not in full screen";
    EXPECT_FALSE(m_probe->fullScreen());

    EXPECT_TRUE(isTrue(control->call("SetFullMode", {1})));
    EXPECT_EQ(dialogs, std::vector<int>{207});
    EXPECT_TRUE(m_probe->fullScreen());
    EXPECT_TRUE(m_probe->hook());
    EXPECT_TRUE(isTrue(control->call("SetDisplaySize", {2})));
    EXPECT_EQ(m_probe->displaySize(), 0) << "the mode asked for in full screen is not remembered";

    // 2 leaves full screen just as 0 does. The hook lives only as long as full screen, so it must
    // be gone too.
    EXPECT_TRUE(isTrue(control->call("SetFullMode", {2})));
    EXPECT_FALSE(m_probe->fullScreen());
    EXPECT_FALSE(m_probe->hook());
    EXPECT_EQ(GetFocus(), m_probe->playerWindow()) << "leaving gives the player the focus";

    EXPECT_TRUE(isTrue(control->call("SetFullMode", {1})));
    EXPECT_EQ(dialogs.size(), 2u) << "the help shows before each switch";
    EXPECT_TRUE(isTrue(control->call("FileStop")));
    EXPECT_FALSE(m_probe->fullScreen()) << "FileStop leaves full screen";

    EXPECT_TRUE(isFalse(control->call("SetFullMode", {1}))) << "stopped";
    EXPECT_EQ(dialogs.size(), 2u);
}

// For the older player full screen is a value of its display size property, 3, which overwrites
// the mode in use. The control therefore has to keep the earlier mode, here 4, and put it back on
// leaving.
TEST_F(ControlTest, OlderPlayerGoesFullScreenByItsDisplaySizeAndComesBackToTheMode) {
    registerPlayers(Players::Only64);
    auto control = create();
    constexpr DISPID kDisplaySize = 1032;
    openSim(*control, "duration=600", 2000);
    EXPECT_TRUE(isTrue(control->call("SetDisplaySize", {4})));
    EXPECT_EQ(playerLong(kDisplaySize), 4);
    EXPECT_TRUE(isTrue(control->call("SetFullMode", {1})));
    EXPECT_EQ(playerLong(kDisplaySize), 3);
    EXPECT_TRUE(isTrue(control->call("SetFullMode", {0})));
    EXPECT_EQ(playerLong(kDisplaySize), 4) << "back to the mode asked for before";
    EXPECT_TRUE(isTrue(control->call("SetDisplaySize", {0})));
    EXPECT_EQ(playerLong(kDisplaySize), 0);
    // The same centred 320 x 240 rectangle as with the newer player, so the layout does not depend
    // on which player is hosted.
    EXPECT_EQ(windowRectIn(m_probe->playerWindow(), control->window()), CRect(160, 38, 480, 278));
}

// Texts arrive as seconds and are kept as clock texts. "120" becomes 00:02:00, and " 3 600 " loses
// its spaces and becomes 01:00:00. Exactly "0" means no bookmark, while "00" and "abc" both count
// as second 0 and are kept as 00:00:00.
TEST_F(ControlTest, BookmarksAreStoredAsClockTextsAndSeekOnRequest) {
    registerPlayers(Players::Both);
    auto control = create();
    openSim(*control, "duration=600", 1000);
    std::vector<ScriptValue> texts = emptyBookmarks();
    texts[0] = std::string("120");
    texts[2] = std::string("0");
    texts[3] = std::string(" 3 600 ");
    texts[4] = std::string("00");
    texts[5] = std::string("abc");
    EXPECT_TRUE(isTrue(control->call("BMarkList", texts)));
    const char* expected[] = {"00:02:00", "", "", "01:00:00", "00:00:00",
                              "00:00:00", "", "", "",         ""};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(m_probe->bookmark(k), expected[k]) << k;

    // goToBookmark counts from 1 while bookmark() counts from 0, so this is slot 1, which is
    // empty. A refused seek must leave the position where it was.
    EXPECT_FALSE(m_probe->goToBookmark(2)) << "empty";
    EXPECT_EQ(number(control->call("GetPosition")), 1);
    EXPECT_TRUE(m_probe->goToBookmark(1));
    EXPECT_EQ(number(control->call("GetPosition")), 120);
    // 0 and 11 lie just outside the valid range of 1 to 10.
    EXPECT_FALSE(m_probe->goToBookmark(0));
    EXPECT_FALSE(m_probe->goToBookmark(11));

    control->call("BMAddResult", {"3"});
    ASSERT_FALSE(m_container.messageBoxTexts().empty());
    EXPECT_EQ(fromAnsi(m_container.messageBoxTexts().back()), "Book 3번 추가되었습니다");
    EXPECT_EQ(desktop().modalEvents().back().caption, kCaption);
}

// Script texts are UTF-16 and the play record holds code page 949, where a Hangul syllable takes
// two bytes. Three syllables are 6 bytes and fit the 7-byte lecture code with its terminator.
TEST_F(ControlTest, KoreanTextArrivesInCodePage949AndComesBackUnchanged) {
    registerPlayers(Players::Both);
    auto control = create();
    EXPECT_TRUE(isTrue(control->call(
        "InitPlayInfo", {"http://127.0.0.1/report", "홍길동", "12", "가나다", "10.0.0.1", 0})));
    EXPECT_STREQ(m_probe->playInfo()->szUserId, toAnsi("홍길동").c_str());
    EXPECT_STREQ(m_probe->playInfo()->szLecCode, toAnsi("가나다").c_str()) << "6 bytes fit in 7";
    // The percent signs must come back as they were sent, which shows that the caller's text is
    // never used as a format string.
    control->call("BMAddResult", {"강의 %s %d"});
    EXPECT_EQ(fromAnsi(m_container.messageBoxTexts().back()), "Book 강의 %s %d번 추가되었습니다");
}

// Texts too long for their fields are cut, leaving room for the terminator and never splitting a
// two-byte character. The user id has eleven syllables, 22 bytes, and keeps ten.
TEST_F(ControlTest, LongIdentityTextsAreCutToTheirFields) {
    registerPlayers(Players::Both);
    auto control = create();
    std::string longText(300, 'a');
    EXPECT_TRUE(isTrue(control->call(
        "InitPlayInfo", {longText, "가나다라마바사아자차카", longText, "가나다라", longText, 1})));
    const PlayInfo* info = m_probe->playInfo();
    EXPECT_EQ(std::string(info->szReportUrl), std::string(99, 'a'));
    EXPECT_EQ(std::string(info->szUserId), toAnsi("가나다라마바사아자차"))
        << "20 bytes, ten characters";
    EXPECT_EQ(std::string(info->szLecCode), toAnsi("가나다"))
        << "the fourth character does not fit";
    EXPECT_EQ(std::string(info->szServerIp), std::string(15, 'a'));
    openSim(*control, "duration=60");
    // FileOpen writes into the record that InitPlayInfo made, so the info pointer taken above
    // stays valid and shows the new values. The negative flag is stored unchanged.
    EXPECT_TRUE(isTrue(control->call("FileOpen", {"sim:x", longText, -5, longText})));
    EXPECT_EQ(std::string(info->szUnitCode), std::string(10, 'a'));
    EXPECT_EQ(std::string(info->szTime), std::string(19, 'a'));
    EXPECT_EQ(info->nLecHisFlag, -5);
}

TEST_F(ControlTest, AboutBoxIsModalOnTemplateOne) {
    registerPlayers(Players::Both);
    auto control = create();
    std::vector<int> dialogs;
    // Records every modal event whatever its kind, so the comparison below also proves that
    // nothing but the one dialog was shown.
    desktop().setResponder([&](const kavo::win::ModalEvent& event) -> std::optional<INT_PTR> {
        dialogs.push_back(event.resourceId);
        return IDOK;
    });
    EXPECT_EQ(control->idOf("AboutBox"), -552);
    control->call("AboutBox");
    EXPECT_EQ(control->lastResult(), S_OK);
    EXPECT_EQ(dialogs, std::vector<int>{1});
}

// Option bit 1 covers callers and bit 2 covers data, so 3 means both. The control supports both
// and has both enabled from the start.
TEST_F(ControlTest, ObjectSafetyAnswers) {
    registerPlayers(Players::Both);
    auto control = create();
    auto safety = ComPtr<IDispatch>::retain(control->dispatch()).query<IObjectSafety>();
    ASSERT_TRUE(safety);
    DWORD supported = 0;
    DWORD enabled = 0;
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled), S_OK);
    EXPECT_EQ(supported, 3u);
    EXPECT_EQ(enabled, 3u);
    constexpr IID kLacking = kavo::ole::guid("{0BADC1A5-0000-4000-8000-00000000D00D}");
    // Cleared so that the values below must come from the second call: the masks are filled in
    // even when the interface is refused.
    supported = enabled = 0;
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(kLacking, &supported, &enabled), E_NOINTERFACE);
    EXPECT_EQ(supported, 3u);
    EXPECT_EQ(enabled, 3u);
    // The arguments are the mask of options to change and their new values. Mask 3 with value 1
    // would switch bit 2 off and fails; mask 1 with value 3 passes because bits outside the mask
    // are ignored; 4 is not a supported option.
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IDispatch, 3, 1), E_FAIL);
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IDispatch, 1, 3), S_OK);
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IDispatch, 4, 4), E_FAIL);
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(kLacking, 1, 1), E_NOINTERFACE);
}

// The values the probe reads belong to the module and follow the control created last. Destroying
// the earlier control must not clear them or disturb the one still in use.
TEST_F(ControlTest, ASecondControlSurvivesTheFirstOnesDestruction) {
    registerPlayers(Players::Both);
    auto first = create();
    auto second = create();
    EXPECT_EQ(m_probe->ctrlWnd(), second->window());
    openSim(*first, "duration=600", 1000);
    first->destroy();
    EXPECT_EQ(m_probe->ctrlWnd(), second->window());
    openSim(*second, "duration=600", 3000);
    EXPECT_EQ(number(second->call("GetPosition")), 3);
    EXPECT_TRUE(isTrue(second->call("SetDisplaySize", {0})));
    EXPECT_EQ(windowRectIn(m_probe->playerWindow(), second->window()), CRect(160, 38, 480, 278));
    // These clicks have no result to compare. They run the mouse handling after the first control
    // is gone, which must not reach for the destroyed one.
    desktop().doubleClick(POINT{200, 100});
    desktop().rightClick(POINT{200, 100});
    second->destroy();
    EXPECT_EQ(m_probe->ctrlWnd(), nullptr);
}

// FileOpen makes an empty record when InitPlayInfo has not been called, so playback works without
// a report. InitPlayInfo later starts a fresh record, and the unit code from FileOpen is lost with
// the old one.
TEST_F(ControlTest, FileOpenBeforeInitPlayInfoPlaysWithAnEmptyRecord) {
    registerPlayers(Players::Both);
    auto control = create();
    openSim(*control, "duration=600", 5000);
    EXPECT_EQ(number(control->call("GetPosition")), 5);
    const PlayInfo* info = m_probe->playInfo();
    ASSERT_TRUE(info);
    EXPECT_STREQ(info->szReportUrl, "") << "no report address, so nothing is sent";
    EXPECT_STREQ(info->szUnitCode, "U1");
    EXPECT_EQ(info->nLecHisFlag, 1);
    // From position 5 this jump aims at -5, yet the call still succeeds.
    EXPECT_TRUE(isTrue(control->call("BackTimeSec", {10})));
    EXPECT_EQ(m_probe->moveTime(), 10)
        << "a jump before the start is passed on and still sets the step";
    EXPECT_TRUE(
        isTrue(control->call("InitPlayInfo", {"http://127.0.0.1:1/r", "u", "1", "L", "ip", 1})));
    EXPECT_STREQ(m_probe->playInfo()->szUnitCode, "") << "a new record replaces the old one";
    // Destruction sends the report for the new record. Comparing the full list of boxes also shows
    // that nothing earlier in the test raised one.
    control->destroy();
    // The report goes to host "http:", which no request can reach.
    EXPECT_EQ(m_container.messageBoxTexts(), std::vector<std::string>{"Send Error\n"});
}

// The reverse order: when the newest control goes, the module's values must fall back to the one
// that remains, including its player, and become empty only after the last is destroyed.
TEST_F(ControlTest, TheOlderControlSurvivesTheNewerOnesDestruction) {
    registerPlayers(Players::Both);
    auto first = create();
    auto second = create();
    openSim(*second, "duration=600", 1000);
    second->destroy();
    EXPECT_EQ(m_probe->ctrlWnd(), first->window()) << "the values follow the control that is left";
    EXPECT_EQ(m_probe->playerKind(), 9);
    openSim(*first, "duration=600", 2000);
    EXPECT_EQ(number(first->call("GetPosition")), 2);
    EXPECT_TRUE(isTrue(first->call("SetDisplaySize", {4})));
    first->destroy();
    EXPECT_EQ(m_probe->ctrlWnd(), nullptr);
}

// The hours may need three digits: 360005 s is 100 * 3600 + 5, stored as 100:00:05. The seek has
// to read that text back in full, and the media is made 400,000 s long so that the target lies
// inside it.
TEST_F(ControlTest, BookmarkOfAHundredHoursSeeksThere) {
    registerPlayers(Players::Both);
    auto control = create();
    openSim(*control, "duration=400000", 1000);
    std::vector<ScriptValue> texts = emptyBookmarks();
    texts[9] = std::string("360005");
    EXPECT_TRUE(isTrue(control->call("BMarkList", texts)));
    EXPECT_EQ(m_probe->bookmark(9), "100:00:05");
    EXPECT_TRUE(m_probe->goToBookmark(10));
    EXPECT_EQ(number(control->call("GetPosition")), 360005);
}
