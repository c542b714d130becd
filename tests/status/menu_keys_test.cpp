// The right-button menu and its commands, the full-screen keys, the key pre-translation, the
// size and activation messages, and the panel's entry points.
#include "tests/support/control_fixture.h"

#include "control/constants.h"
#include "status/context_menu_items.h"

#include "platform/controls/commctrl.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace kavo::test {
namespace {

using kavo::control::kPanelHeight;
using namespace kavo::status;
using Texts = std::vector<std::string>;

// Compares whole texts, so looking for "전체화면" does not find "전체화면복구". The tests for full screen
// depend on this.
bool has(const Texts& items, const std::string& text) {
    return std::find(items.begin(), items.end(), text) != items.end();
}

// Speeds are compared as text with one decimal, which hides the rounding of repeated steps:
// 1.2000000000000002 becomes "1.2".
std::vector<std::string> labels(const std::vector<double>& speeds) {
    std::vector<std::string> found;
    for (double speed : speeds) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", speed);
        found.push_back(text);
    }
    return found;
}

LPARAM screenPoint(int x, int y) {
    return MAKELPARAM(x, y);
}

// Each test starts with a control that found both players registered. A menu opens and runs its
// command inside the send that asks for it, so answerMenusWith has to come before menuAt or the
// full-screen right click.
class MenuKeysTest : public ControlTest {
protected:
    void SetUp() override {
        // The base runs first: it sets the profile folder and the responder that the new control
        // needs.
        ControlTest::SetUp();
        createControl();
    }
    // Plays `seconds` of a unit of `duration` seconds, so that the video is shown.
    void play(int duration = 600, int seconds = 2) {
        openUnit("", duration);
        tick(seconds);
    }
    void menuAt(int x, int y) {
        send(WM_CONTEXTMENU, WPARAM(control->window()), screenPoint(x, y));
    }
    // The key code travels in lParam; wParam is left at 0.
    void fullScreenKey(UINT key) { send(kavo::control::WM_FULLSCREEN_KEYDOWN, 0, LPARAM(key)); }
    // Needs at least one recorded menu, since back() on an empty list is undefined.
    const ShownMenu& lastMenu() const { return shownMenus().back(); }
};

TEST_F(MenuKeysTest, OutsideFullScreenTheMenuOffersFullScreenAndTheJumpItems) {
    play();
    menuAt(100, 100);
    ASSERT_EQ(shownMenus().size(), 1u);
    const Texts& items = lastMenu().items;
    EXPECT_TRUE(has(items, "전체화면"));
    EXPECT_FALSE(has(items, "전체화면복구"));
    // Guards the two indexes below, which would wrap around on a shorter list because size() is
    // unsigned.
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[items.size() - 2], "30초후이동  &->");
    EXPECT_EQ(items[items.size() - 1], "30초전이동  &<-");
    EXPECT_EQ(items[0], "시작");
    EXPECT_EQ(items[6], "BMark");
}

TEST_F(MenuKeysTest, InFullScreenTheMenuOffersToLeaveIt) {
    play();
    enterFullScreen();
    tick(3);
    // In full screen the menu is asked for by this message instead of WM_CONTEXTMENU.
    send(kavo::control::WM_FULLSCREEN_RCLICK);
    ASSERT_EQ(shownMenus().size(), 1u);
    EXPECT_TRUE(has(lastMenu().items, "전체화면복구"));
    EXPECT_FALSE(has(lastMenu().items, "전체화면"));
}

TEST_F(MenuKeysTest, JumpItemsCarryTheCurrentStep) {
    play();
    // The step is set before the menu opens, because the jump texts are built from the step in
    // force at that moment.
    call("ForTimeSec", {20});
    menuAt(100, 100);
    ASSERT_EQ(shownMenus().size(), 1u);
    const Texts& items = lastMenu().items;
    EXPECT_EQ(items[items.size() - 2], "20초후이동  &->");
    EXPECT_EQ(items[items.size() - 1], "20초전이동  &<-");
}

TEST_F(MenuKeysTest, BookmarkItemsAreNumberedOverTheSetOnesAndSeek) {
    play(7200);
    // Ten slots holding seconds, with the first and third set. They show as 00:02:00 and 01:00:00
    // under 4000 and 4001, so the answer 4001 seeks to 3600, which lies within the 7200 seconds of
    // the unit.
    call("BMarkList", {"120", "", "3600", "", "", "", "", "", "", ""});
    answerMenusWith(4001);
    menuAt(100, 100);
    ASSERT_EQ(shownMenus().size(), 1u);
    EXPECT_EQ(lastMenu().marks, (Texts{"BookMark", "", "00:02:00", "01:00:00"}));
    ASSERT_EQ(lastMenu().markIds.size(), 4u);
    EXPECT_EQ(lastMenu().markIds[2], 4000u);
    EXPECT_EQ(lastMenu().markIds[3], 4001u);
    EXPECT_EQ(position(), 3600);
}

TEST_F(MenuKeysTest, JumpCommandsMoveByTheStep) {
    // The clock stands still after these 100 seconds, so the positions are exact: 100 - 30 = 70,
    // then 70 + 30 = 100.
    play(600, 100);
    answerMenusWith(kJumpBackCommand);
    menuAt(100, 100);
    EXPECT_EQ(position(), 70);
    answerMenusWith(kJumpForwardCommand);
    menuAt(100, 100);
    EXPECT_EQ(position(), 100);
}

TEST_F(MenuKeysTest, NoMenuOverThePanelStrip) {
    play();
    menuAt(100, kHeight - kPanelHeight + 10);
    // The strip's first row already belongs to the panel. With the video area 317 high, y = 317
    // shows no menu and y = 316 shows one.
    menuAt(100, kHeight - kPanelHeight);
    EXPECT_TRUE(shownMenus().empty());
    menuAt(100, kHeight - kPanelHeight - 1);
    EXPECT_EQ(shownMenus().size(), 1u);
}

TEST_F(MenuKeysTest, ARightClickOnThePictureAboveThePanelShowsTheMenu) {
    play();
    const RECT picture = playerRect();
    ASSERT_GT(picture.bottom, picture.top);
    // A point 100 pixels above the panel, at half the picture's width. The check below makes sure
    // that the picture really reaches down to it.
    const POINT inside{(picture.left + picture.right) / 2, kHeight - kPanelHeight - 100};
    ASSERT_LT(inside.y, picture.bottom);
    m_container.desktop().rightClick(inside);
    m_container.desktop().pump();
    // The press shows it; the player window's default handling of the release passes a
    // context-menu message up to the control, which shows it once more.
    ASSERT_GE(shownMenus().size(), 1u);
    EXPECT_TRUE(has(shownMenus()[0].items, "전체화면"));
}

TEST_F(MenuKeysTest, OwnSizeInFullScreenLeavesItReportsAndLaysOut) {
    play();
    // Size 4 fills the video area, as the resizing test shows, so the 320 pixel width found later
    // can come only from the menu command.
    call("SetDisplaySize", {4});
    enterFullScreen();
    answerMenusWith(kCommandOwnSize);
    send(kavo::control::WM_FULLSCREEN_RCLICK);
    EXPECT_EQ(events("ResFullScreen"), (Texts{"1"}));
    // The 320 × 240 picture centred in the 640 × 317 video area.
    const RECT rect = playerRect();
    EXPECT_EQ(rect.left, 160);
    // Half of the free space on each side: (640 - 320) / 2 = 160 across, and (317 - 240) / 2 =
    // 38.5 down, cut to 38.
    EXPECT_EQ(rect.top, 38);
    EXPECT_EQ(rect.right - rect.left, 320);
    // Without this the next menu would be answered with the own-size command again.
    answerMenusWith(0);
    menuAt(100, 100);
    EXPECT_TRUE(has(lastMenu().items, "전체화면")) << "full screen was left";
}

TEST_F(MenuKeysTest, MenuCommandsDriveTheTransport) {
    play(600, 12);
    answerMenusWith(kCommandAddBookmark);
    menuAt(100, 100);
    // The unit has played for 12 seconds, and the event carries that position as hours, minutes
    // and seconds.
    EXPECT_EQ(events("BookMarkEvent"), (Texts{"00:00:12"}));
    answerMenusWith(kCommandPause);
    menuAt(100, 100);
    // ChangeStatus is read after a tick, because the control reports a new state from its status
    // timer.
    tick();
    EXPECT_EQ(events("ChangeStatus").back(), "2");
    answerMenusWith(kCommandPlay);
    menuAt(100, 100);
    tick();
    EXPECT_EQ(events("ChangeStatus").back(), "3");
    answerMenusWith(kCommandStop);
    menuAt(100, 100);
    tick();
    EXPECT_EQ(events("ChangeStatus").back(), "1");
}

TEST_F(MenuKeysTest, FullScreenSpeedKeysWalkTheLadderToBothEnds) {
    play();
    enterFullScreen();
    // The ladder runs 0.5, 0.8, 1.0 and then in steps of 0.2 up to 2.0. Three presses from 1.0
    // give 0.8, 0.5 and 0.5 again: at the end the speed stays put but the event still fires.
    for (int i = 0; i < 3; ++i)
        fullScreenKey(VK_OEM_MINUS);
    // FileOpen chose 1.0 on the panel first.
    EXPECT_EQ(labels(numbers("SetSpeed")), (Texts{"1.0", "0.8", "0.5", "0.5"}));
    EXPECT_DOUBLE_EQ(playerRate(), 0.5) << "the player plays at the chosen speed";
    control->clearEvents();
    // Alternates the numeric pad's plus with the main one, as both must do the same. Seven presses
    // lead from 0.5 to 2.0 and the eighth stays there.
    for (int i = 0; i < 8; ++i)
        fullScreenKey(i % 2 ? VK_OEM_PLUS : VK_ADD);
    EXPECT_EQ(labels(numbers("SetSpeed")),
              (Texts{"0.8", "1.0", "1.2", "1.4", "1.6", "1.8", "2.0", "2.0"}));
    control->clearEvents();
    EXPECT_DOUBLE_EQ(playerRate(), 2.0);
    fullScreenKey(VK_SUBTRACT);
    EXPECT_EQ(labels(numbers("SetSpeed")), (Texts{"1.8"}));
    EXPECT_NEAR(playerRate(), 1.8, 1e-9);
}

TEST_F(MenuKeysTest, FullScreenRateKeysSetThePlayerWithoutAnEvent) {
    play(600, 100);
    enterFullScreen();
    fullScreenKey('M');
    tick();
    // One tick at the scanning rate of ten takes the position from 100 to 90, and the forward key
    // brings it back to 100.
    EXPECT_EQ(position(), 90) << "ten seconds back per second";
    fullScreenKey(VK_OEM_2);
    tick();
    EXPECT_EQ(position(), 100);
    EXPECT_EQ(labels(numbers("SetSpeed")), (Texts{"1.0"})) << "only FileOpen's";
    EXPECT_DOUBLE_EQ(playerRate(), 10.0) << "scanning keeps its own rate";
    // The scan rate is not stored as the speed, so this steps from 1.0 to 1.2 and not from the
    // player's rate of 10.
    fullScreenKey(VK_OEM_PLUS);
    EXPECT_EQ(labels(numbers("SetSpeed")), (Texts{"1.0", "1.2"})) << "the speed was left at 1.0";
    EXPECT_DOUBLE_EQ(playerRate(), 1.2);
}

TEST_F(MenuKeysTest, FullScreenTransportKeys) {
    play(600, 100);
    enterFullScreen();
    fullScreenKey(VK_LEFT);
    // The arrows use the default jump step of 30 seconds, so the position goes from 100 to 70 and
    // back.
    EXPECT_EQ(position(), 70);
    fullScreenKey(VK_RIGHT);
    EXPECT_EQ(position(), 100);
    fullScreenKey(VK_SPACE);
    tick();
    EXPECT_EQ(events("ChangeStatus").back(), "2");
    fullScreenKey(VK_RETURN);
    tick();
    EXPECT_EQ(events("ChangeStatus").back(), "3");
    // The period and comma keys lead to status 4 and 5, each seen after the next tick.
    fullScreenKey(VK_OEM_PERIOD);
    tick();
    EXPECT_EQ(events("ChangeStatus").back(), "4");
    fullScreenKey(VK_OEM_COMMA);
    tick();
    EXPECT_EQ(events("ChangeStatus").back(), "5");
    fullScreenKey('Q');
    fullScreenKey(VK_ESCAPE);
    menuAt(100, 100);
    EXPECT_TRUE(has(lastMenu().items, "전체화면")) << "Esc left full screen";
    // Esc sent as a full-screen key fires no ResFullScreen, while Esc caught in the
    // pre-translation does, as the next test shows.
    EXPECT_EQ(count("ResFullScreen"), 0);
}

TEST_F(MenuKeysTest, EscIsSwallowedOutsideFullScreenAndLeavesItInside) {
    play();
    MSG escape{control->window(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    // A true result means that the message is consumed. Outside full screen Esc is consumed too,
    // but it changes nothing and fires no event.
    EXPECT_TRUE(m_probe->preTranslate(&escape));
    EXPECT_EQ(count("ResFullScreen"), 0);
    MSG other{control->window(), WM_KEYDOWN, VK_SPACE, 0, 0, {}};
    EXPECT_FALSE(m_probe->preTranslate(&other));
    // Only the key press counts; the release of the same key passes through.
    MSG up{control->window(), WM_KEYUP, VK_ESCAPE, 0, 0, {}};
    EXPECT_FALSE(m_probe->preTranslate(&up));

    enterFullScreen();
    // The same message as before now leaves full screen and reports it once with "1".
    EXPECT_TRUE(m_probe->preTranslate(&escape));
    EXPECT_EQ(events("ResFullScreen"), (Texts{"1"}));
    menuAt(100, 100);
    EXPECT_TRUE(has(lastMenu().items, "전체화면"));
}

TEST_F(MenuKeysTest, ArrowsMoveTheCaretOfTheJumpEditOnlyOutsideFullScreen) {
    play();
    // A panel stand-in: a child of the control holding the jump-seconds edit, item 207.
    HWND panel = CreateWindowEx(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE, 0, kHeight - kPanelHeight,
                                kWidth, kPanelHeight, control->window(), nullptr, nullptr, nullptr);
    HWND edit = CreateWindowEx(0, WC_EDIT, "12345", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10,
                               80, 20, panel, reinterpret_cast<HMENU>(207), nullptr, nullptr);
    ASSERT_TRUE(edit);
    SetFocus(edit);
    // Both ends of the selection move by one for each key, so 2 to 4 becomes 1 to 3 after left and
    // 3 to 5 after two rights. That last end is the length of "12345".
    SendMessage(edit, EM_SETSEL, 2, 4);
    auto selection = [&] {
        DWORD start = 0, end = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                    reinterpret_cast<LPARAM>(&end));
        return std::pair<int, int>(int(start), int(end));
    };
    MSG left{edit, WM_KEYDOWN, VK_LEFT, 0, 0, {}};
    MSG right{edit, WM_KEYDOWN, VK_RIGHT, 0, 0, {}};
    // The messages are never dispatched to the edit, so any movement seen here comes from the
    // pre-translation alone.
    EXPECT_FALSE(m_probe->preTranslate(&left)) << "the key goes on to its default handling";
    EXPECT_EQ(selection(), std::make_pair(1, 3));
    m_probe->preTranslate(&right);
    m_probe->preTranslate(&right);
    EXPECT_EQ(selection(), std::make_pair(3, 5));

    // The same window under another id shows that the id decides, not the focus or the window
    // class.
    SetWindowLongPtr(edit, GWLP_ID, 208);
    m_probe->preTranslate(&left);
    EXPECT_EQ(selection(), std::make_pair(3, 5)) << "another edit keeps its caret";
    SetWindowLongPtr(edit, GWLP_ID, 207);
    enterFullScreen();
    // The focus is given to the edit again after the switch, so full screen is the one condition
    // left that can hold the caret back.
    SetFocus(edit);
    m_probe->preTranslate(&left);
    EXPECT_EQ(selection(), std::make_pair(3, 5)) << "not in full screen";
    // Destroys the edit along with its parent.
    DestroyWindow(panel);
}

TEST_F(MenuKeysTest, ResizingLaysTheVideoOutAgain) {
    play();
    call("SetDisplaySize", {4});
    RECT rect = playerRect();
    EXPECT_EQ(rect.right - rect.left, kWidth);
    EXPECT_EQ(rect.bottom - rect.top, kHeight - kPanelHeight);
    // The panel keeps its height when the control shrinks, so the picture takes the full new width
    // of 500 and the 400 rows less the panel's.
    MoveWindow(control->window(), 0, 0, 500, 400, TRUE);
    m_container.desktop().pump();
    rect = playerRect();
    EXPECT_EQ(rect.right - rect.left, 500);
    EXPECT_EQ(rect.bottom - rect.top, 400 - kPanelHeight);
}

TEST_F(MenuKeysTest, DeactivationLeavesFullScreen) {
    play();
    enterFullScreen();
    // Losing activation has to end full screen by itself; the menu opened next shows the state
    // through the item it offers.
    send(WM_ACTIVATE, WA_INACTIVE);
    menuAt(100, 100);
    EXPECT_TRUE(has(lastMenu().items, "전체화면"));
}

TEST_F(MenuKeysTest, PanelEntryPointsFireTheirEvents) {
    play();
    // Calls the control directly, as the panel does. The value goes through unchanged, so the
    // numbers below can be compared exactly.
    m_probe->setSpeed(1.4);
    EXPECT_DOUBLE_EQ(playerRate(), 1.4);
    m_probe->changePageSize(1);
    m_probe->selectSetUp();
    EXPECT_EQ(numbers("SetSpeed"), (std::vector<double>{1.0, 1.4}))
        << "FileOpen's, then the panel's";
    EXPECT_EQ(events("ChangePageSize"), (Texts{"1"}));
    EXPECT_EQ(count("SelectBTNSetUp"), 1);
    enterFullScreen();
    // The key continues from the speed the panel set: 1.4 goes to 1.6, the next rung, and not to
    // 1.2 as from the initial 1.0.
    fullScreenKey(VK_OEM_PLUS);
    EXPECT_EQ(labels(numbers("SetSpeed")), (Texts{"1.0", "1.4", "1.6"}))
        << "the stored speed steps on";
}

TEST_F(MenuKeysTest, PlayerDoubleClickMessagesSwitchFullScreen) {
    play();
    // A double click on the player enters full screen here, and the one reported by the
    // full-screen window further down leaves it.
    send(kavo::control::WM_PLAYER_DBLCLK, 1);
    send(kavo::control::WM_FULLSCREEN_RCLICK);
    EXPECT_TRUE(has(lastMenu().items, "전체화면복구"));
    send(kavo::control::WM_FULLSCREEN_DBLCLK);
    // Compares the whole list, so this must be the only message box shown in the test. Its text is
    // held in the ANSI code page.
    EXPECT_EQ(m_container.messageBoxTexts(), (Texts{toAnsi("해제 22")}));
    menuAt(100, 100);
    EXPECT_TRUE(has(lastMenu().items, "전체화면"));
}

// Built on ControlTest directly, because the SetUp of MenuKeysTest would already have created a
// control with both players registered.
class Player64MenuTest : public ControlTest {};

TEST_F(Player64MenuTest, ARightButtonOnTheControlShowsTheMenuWithThe64Player) {
    createControl(Players::Only64);
    call("InitPlayInfo", {"", "kim01", "R000123", "LC0042", "10.0.0.7", 0});
    // No media has been opened, so the menu must not depend on a playing unit. The count is a
    // lower bound because one click may show the menu more than once.
    m_container.desktop().rightClick(POINT{100, 100});
    m_container.desktop().pump();
    EXPECT_GE(shownMenus().size(), 1u);
}

} // namespace
} // namespace kavo::test
