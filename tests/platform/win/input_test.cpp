// Input routing: double-clicks, capture, focus and activation, keys and characters, the
// journal-record hook, disabled windows.
#include "tests/platform/win/test_windows.h"

using kavo::test::WindowTest;
using Log = std::vector<std::string>;
using kavo::display::MouseButton;

namespace {

// The hook writes here, and null makes it record nothing. A test points it at its own m_log, so
// hook and window entries share one sequence, and resets it to null at the end because m_log does
// not outlive the test.
std::vector<std::string>* g_hookLog = nullptr;
HHOOK g_hook = nullptr;

// Turns each recorded event into a log entry. For a key press paramL holds the virtual key in its
// low byte; for a mouse message paramL and paramH are the screen x and y. Escape gives
// "hook:WM_KEYDOWN(27)" when pressed but only "hook:WM_KEYUP" when released, since key releases
// fall into neither branch.
LRESULT CALLBACK journalHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && g_hookLog) {
        const auto* event = reinterpret_cast<const EVENTMSG*>(lParam);
        std::string entry = "hook:" + kavo::test::messageName(event->message);
        if (event->message == WM_KEYDOWN)
            entry += "(" + std::to_string(event->paramL & 0xFF) + ")";
        else if (event->message >= WM_MOUSEFIRST && event->message <= WM_MOUSELAST)
            entry +=
                "(" + std::to_string(event->paramL) + "," + std::to_string(event->paramH) + ")";
        g_hookLog->push_back(entry);
    }
    // The event is passed on whether or not it was logged, so that other hooks in the chain still
    // see it.
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

} // namespace

// Gives each test a popup at the screen origin with two children: dbl on the left, whose class
// takes double-clicks, and plain from x 200 to 300, whose class does not. Because top starts at
// (0,0), screen points and its client points are the same until a test moves it.
class InputTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        top = make("top", WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
        dbl = make("dbl", WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, top, 1);
        plain = make("plain", WS_CHILD | WS_VISIBLE, {200, 0, 300, 100}, top, 2,
                     kavo::test::kPlainClass);
        // Messages from creating the windows are delivered and thrown away here, so a test's log
        // starts empty.
        desktop.pump();
        takeLog();
    }
    HWND top = nullptr, dbl = nullptr, plain = nullptr;
};

// Each case clicks twice and compares the first and second press. The limits are inclusive: 500 ms
// and 2 pixels still make a double-click, 501 ms or 3 pixels do not.
TEST_F(InputTest, DoubleClicksOnlyWithTheClassStyleWithinTimeAndDistance) {
    record({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    struct Case {
        const char* what;
        HWND window;
        POINT second;
        int delayMs;
        const char* secondMessage;
    };
    const Case cases[] = {
        {"same point at once", dbl, {50, 50}, 0, "WM_LBUTTONDBLCLK"},
        {"499 ms later", dbl, {50, 50}, 499, "WM_LBUTTONDBLCLK"},
        {"500 ms later", dbl, {50, 50}, 500, "WM_LBUTTONDBLCLK"},
        {"501 ms later", dbl, {50, 50}, 501, "WM_LBUTTONDOWN"},
        {"2 px away", dbl, {52, 48}, 100, "WM_LBUTTONDBLCLK"},
        {"3 px away", dbl, {53, 50}, 100, "WM_LBUTTONDOWN"},
        {"class without CS_DBLCLKS", plain, {250, 50}, 0, "WM_LBUTTONDOWN"},
    };
    for (const Case& c : cases) {
        // Two seconds is well past the double-click time, so the first click of a case cannot pair
        // with the last click of the case before.
        desktop.advance(2000);
        // The first click must land in the window under test: (50,50) is in dbl, (250,50) in
        // plain.
        POINT first = c.window == dbl ? POINT{50, 50} : POINT{250, 50};
        desktop.click(first);
        desktop.advance(c.delayMs);
        desktop.click(c.second);
        std::string name = nameOf(c.window);
        EXPECT_EQ(takeLog(), (Log{name + ":WM_LBUTTONDOWN", name + ":" + c.secondMessage}))
            << c.what;
    }
    desktop.advance(2000);
    desktop.click({50, 50});
    desktop.click({50, 50});
    desktop.click({50, 50});
    EXPECT_EQ(takeLog(), (Log{"dbl:WM_LBUTTONDOWN", "dbl:WM_LBUTTONDBLCLK", "dbl:WM_LBUTTONDOWN"}))
        << "a third click starts over";
}

// plain starts at x 200 in top, so a press at screen (230,40) must arrive as (30,40). Shift is
// held during the press and must show in wParam beside the button.
TEST_F(InputTest, MouseMessagesCarryClientCoordinatesAndKeyFlags) {
    POINT seen{};
    WPARAM flags = 0;
    on(plain, WM_LBUTTONDOWN, [&](HWND, WPARAM w, LPARAM l) -> LRESULT {
        seen = {GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        flags = w;
        return 0;
    });
    desktop.keyDown(VK_SHIFT);
    desktop.press({230, 40});
    EXPECT_EQ(seen.x, 30);
    EXPECT_EQ(seen.y, 40);
    EXPECT_EQ(flags, MK_LBUTTON | MK_SHIFT);
    // The key-state calls return a signed value whose top bit means "down", hence the test for a
    // negative number.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
    desktop.release({230, 40});
    desktop.keyUp(VK_SHIFT);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 230);
}

TEST_F(InputTest, CaptureRoutesTheMouseToTheCapturingWindow) {
    record({WM_MOUSEMOVE, WM_LBUTTONUP, WM_CAPTURECHANGED});
    on(dbl, WM_LBUTTONDOWN, [&](HWND h, WPARAM, LPARAM) -> LRESULT {
        SetCapture(h);
        return 0;
    });
    POINT upAt{};
    // ReleaseCapture inside the handler sends WM_CAPTURECHANGED at once, which is why that message
    // follows WM_LBUTTONUP in the log.
    on(dbl, WM_LBUTTONUP, [&](HWND, WPARAM, LPARAM l) -> LRESULT {
        upAt = {GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        ReleaseCapture();
        return 0;
    });
    desktop.press({10, 10});
    // Drops what the press itself logged, so that the next comparison holds only the captured move
    // and release.
    takeLog();
    EXPECT_EQ(GetCapture(), dbl);
    desktop.moveTo({250, 50});
    desktop.release({250, 50});
    EXPECT_EQ(takeLog(), (Log{"dbl:WM_MOUSEMOVE", "dbl:WM_LBUTTONUP", "dbl:WM_CAPTURECHANGED"}));
    // The point is over plain, but dbl holds the capture and its client area starts at x 0, so it
    // sees 250 although it is only 100 wide.
    EXPECT_EQ(upAt.x, 250) << "client coordinates of the capturing window";
    EXPECT_EQ(GetCapture(), nullptr);
    desktop.moveTo({260, 50});
    EXPECT_EQ(takeLog(), (Log{"plain:WM_MOUSEMOVE"}));

    // Taking the capture for plain notifies only the window that loses it.
    SetCapture(dbl);
    SetCapture(plain);
    EXPECT_EQ(takeLog(), (Log{"dbl:WM_CAPTURECHANGED"}));
    ReleaseCapture();
}

TEST_F(InputTest, FocusMessagesAndKeysGoToTheFocusWindow) {
    record({WM_SETFOCUS, WM_KILLFOCUS, WM_KEYDOWN, WM_KEYUP, WM_CHAR});
    HWND previous{};
    on(plain, WM_SETFOCUS, [&](HWND, WPARAM w, LPARAM) -> LRESULT {
        previous = reinterpret_cast<HWND>(w);
        return 0;
    });
    SetFocus(dbl);
    takeLog();
    // The old focus window is reported twice: as the result of SetFocus and in the wParam of
    // WM_SETFOCUS.
    EXPECT_EQ(SetFocus(plain), dbl);
    EXPECT_EQ(previous, dbl);
    EXPECT_EQ(GetFocus(), plain);
    EXPECT_EQ(takeLog(), (Log{"dbl:WM_KILLFOCUS", "plain:WM_SETFOCUS"}));
    desktop.key('A');
    EXPECT_EQ(takeLog(), (Log{"plain:WM_KEYDOWN", "plain:WM_CHAR", "plain:WM_KEYUP"}));
    DestroyWindow(plain);
    EXPECT_EQ(GetFocus(), top) << "the focus goes to the parent of a destroyed child";
}

TEST_F(InputTest, TranslateMessageTypesTheUsLayout) {
    std::string typed;
    SetFocus(dbl);
    on(dbl, WM_CHAR, [&](HWND, WPARAM c, LPARAM) -> LRESULT {
        typed += char(c);
        return 0;
    });
    desktop.type("Hello, World 42!+-./");
    EXPECT_EQ(typed, "Hello, World 42!+-./");
    typed.clear();
    // Ctrl+C types character 3 and Return types "\r"; the numeric pad's plus and minus type their
    // signs. The left arrow types nothing, so the string ends at "+-".
    desktop.chord(VK_CONTROL, 'C');
    desktop.key(VK_RETURN);
    desktop.key(VK_ADD);
    desktop.key(VK_SUBTRACT);
    desktop.key(VK_LEFT);
    EXPECT_EQ(typed, std::string("\x03\r+-"));
}

TEST_F(InputTest, AltKeysAreSystemKeys) {
    record({WM_SYSKEYDOWN, WM_KEYDOWN});
    SetFocus(dbl);
    takeLog();
    desktop.chord(VK_MENU, 'X');
    // Alt itself is the first WM_SYSKEYDOWN and X the second. A WM_KEYDOWN would be logged too, so
    // its absence is part of the check.
    EXPECT_EQ(takeLog(), (Log{"dbl:WM_SYSKEYDOWN", "dbl:WM_SYSKEYDOWN"}));
}

TEST_F(InputTest, TheJournalHookSeesClicksAndKeysBeforeTheWindow) {
    // Hook and windows write to the same log, so the comparison also proves that the hook runs
    // before the window gets the message.
    g_hookLog = &m_log;
    record({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONUP, WM_KEYDOWN});
    g_hook = SetWindowsHookEx(WH_JOURNALRECORD, journalHook, nullptr, 0);
    ASSERT_TRUE(g_hook);
    SetFocus(dbl);
    desktop.click({30, 40});
    desktop.rightClick({30, 40});
    desktop.key(VK_ESCAPE);
    Log entries = takeLog();
    // A click begins with a move to its point, which the hook logs. The move, the right press and
    // the key release have no "dbl" line because record() does not list them.
    Log expected{"hook:WM_MOUSEMOVE(30,40)",
                 "hook:WM_LBUTTONDOWN(30,40)",
                 "dbl:WM_LBUTTONDOWN",
                 "hook:WM_LBUTTONUP(30,40)",
                 "dbl:WM_LBUTTONUP",
                 "hook:WM_MOUSEMOVE(30,40)",
                 "hook:WM_RBUTTONDOWN(30,40)",
                 "hook:WM_RBUTTONUP(30,40)",
                 "dbl:WM_RBUTTONUP",
                 "hook:WM_KEYDOWN(27)",
                 "dbl:WM_KEYDOWN",
                 "hook:WM_KEYUP"};
    EXPECT_EQ(entries, expected);
    EXPECT_TRUE(UnhookWindowsHookEx(g_hook));
    // The handle is gone after the first call, so removing it again must fail; the click below
    // then leaves no hook entries.
    EXPECT_FALSE(UnhookWindowsHookEx(g_hook));
    desktop.click({30, 40});
    EXPECT_EQ(takeLog(), (Log{"dbl:WM_LBUTTONDOWN", "dbl:WM_LBUTTONUP"}));
    g_hookLog = nullptr;
}

TEST_F(InputTest, RightClickGivesAContextMenuMessageThatBubblesToTheParent) {
    POINT at{};
    HWND from{};
    on(top, WM_CONTEXTMENU, [&](HWND, WPARAM w, LPARAM l) -> LRESULT {
        from = reinterpret_cast<HWND>(w);
        at = {GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        return 0;
    });
    // Moving top separates screen from client coordinates: screen (120,70) is (20,20) in dbl, so a
    // message in client coordinates would fail the check.
    MoveWindow(top, 100, 50, 400, 300, TRUE);
    desktop.rightClick({120, 70});
    // The message reaches top through its child, but wParam still names the window that was
    // clicked.
    EXPECT_EQ(from, dbl);
    EXPECT_EQ(at.x, 120) << "screen coordinates";
    EXPECT_EQ(at.y, 70);
}

TEST_F(InputTest, DisabledWindowsGetNoInputAndDisabledChildrenPassItToTheParent) {
    record({WM_LBUTTONDOWN, WM_KEYDOWN});
    EnableWindow(dbl, FALSE);
    desktop.click({50, 50});
    EXPECT_EQ(takeLog(), (Log{"top:WM_LBUTTONDOWN"}));
    EnableWindow(top, FALSE);
    // This point lies on plain, which is itself enabled; its disabled parent is enough to keep the
    // click from it.
    desktop.click({250, 50});
    desktop.key(VK_SPACE);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(InputTest, SetCursorAndMouseActivateComeBeforeTheClick) {
    // The new popup takes the activation, so the press on dbl has to bring it back to top.
    HWND other = make("other", WS_POPUP | WS_VISIBLE, {450, 0, 600, 100});
    EXPECT_EQ(GetActiveWindow(), other);
    record({WM_SETCURSOR, WM_MOUSEACTIVATE, WM_LBUTTONDOWN, WM_ACTIVATE});
    desktop.press({50, 50});
    // WM_SETCURSOR and WM_MOUSEACTIVATE go from the child to its parent through default
    // processing. The first cursor pair belongs to the move to the point, the second to the press,
    // and the activation change falls between them.
    EXPECT_EQ(takeLog(), (Log{"dbl:WM_SETCURSOR", "top:WM_SETCURSOR", "dbl:WM_MOUSEACTIVATE",
                              "top:WM_MOUSEACTIVATE", "other:WM_ACTIVATE", "top:WM_ACTIVATE",
                              "dbl:WM_SETCURSOR", "top:WM_SETCURSOR", "dbl:WM_LBUTTONDOWN"}));
    EXPECT_EQ(GetActiveWindow(), top);
    desktop.release({50, 50});

    SetClassLongPtr(dbl, GCL_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursor(nullptr, IDC_HAND)));
    desktop.moveTo({60, 60});
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
    // If both cursors shared one handle, the check above would prove nothing.
    EXPECT_NE(LoadCursor(nullptr, IDC_ARROW), LoadCursor(nullptr, IDC_HAND));
}

TEST_F(InputTest, ActivationMessagesAndTheFocus) {
    HWND second = make("second", WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    record({WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS});
    std::vector<WORD> states;
    on(top, WM_ACTIVATE, [&](HWND h, WPARAM w, LPARAM l) -> LRESULT {
        states.push_back(LOWORD(w));
        // The handler must pass the message on, because default processing of WM_ACTIVATE is what
        // gives the window the focus; returning 0 here would lose the WM_SETFOCUS expected below.
        return DefWindowProc(h, WM_ACTIVATE, w, l);
    });
    EXPECT_EQ(GetActiveWindow(), second);
    SetActiveWindow(top);
    EXPECT_EQ(takeLog(), (Log{"second:WM_ACTIVATE", "top:WM_ACTIVATE", "second:WM_KILLFOCUS",
                              "top:WM_SETFOCUS"}));
    EXPECT_EQ(GetFocus(), top);
    SetFocus(second);
    EXPECT_EQ(GetActiveWindow(), second) << "focusing a window activates its top-level window";
    // top was activated once and then deactivated by the focus change. This is compared before the
    // last activation, which adds a third entry.
    EXPECT_EQ(states, (std::vector<WORD>{WA_ACTIVE, WA_INACTIVE}));
    EXPECT_TRUE(SetForegroundWindow(top));
    EXPECT_EQ(GetActiveWindow(), top);
}

// The wheel turns over dbl while plain has the focus. Neither test window handles the message
// here, so top receives it from its child by default processing.
TEST_F(InputTest, TheWheelGoesToTheFocusWindowAndBubbles) {
    int delta = 0;
    on(top, WM_MOUSEWHEEL, [&](HWND, WPARAM w, LPARAM) -> LRESULT {
        delta = GET_WHEEL_DELTA_WPARAM(w);
        return 0;
    });
    SetFocus(plain);
    desktop.wheel({50, 50}, -WHEEL_DELTA);
    EXPECT_EQ(delta, -WHEEL_DELTA);
}

TEST_F(InputTest, ClicksOnTheFrameAreNonClientMessages) {
    HWND box = make("box", WS_POPUP | WS_CAPTION | WS_VISIBLE, {100, 100, 300, 200});
    UINT message = 0;
    WPARAM hit = 0;
    // m is captured by value because each handler runs long after its turn of the loop has ended.
    for (UINT m : {WM_NCLBUTTONDOWN, WM_LBUTTONDOWN})
        on(box, m, [&, m](HWND, WPARAM w, LPARAM) -> LRESULT {
            message = m;
            hit = w;
            return 0;
        });
    desktop.click({150, 110}); // on the caption
    EXPECT_EQ(message, WM_NCLBUTTONDOWN);
    // A non-client mouse message carries the hit-test code in wParam, where a client one carries
    // key flags.
    EXPECT_EQ(hit, WPARAM(HTCAPTION));
    desktop.advance(1000);
    desktop.click({150, 150});
    EXPECT_EQ(message, WM_LBUTTONDOWN);
}

TEST_F(InputTest, MovesWaitingInTheQueueMergeButTheHookSeesEach) {
    g_hookLog = &m_log;
    g_hook = SetWindowsHookEx(WH_JOURNALRECORD, journalHook, nullptr, 0);
    POINT last{};
    on(dbl, WM_MOUSEMOVE, [&](HWND, WPARAM, LPARAM l) -> LRESULT {
        // WM_MOUSEMOVE is not given to record() in this test, so the handler makes the log entry
        // itself.
        m_log.push_back("dbl:WM_MOUSEMOVE");
        last = {GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        return 0;
    });
    // The moves are injected with no pump between them, so all three are waiting when the queue is
    // read. The hook still reports 10, 20 and 30, while dbl gets one message with the last point.
    for (int x : {10, 20, 30}) {
        kavo::display::InputEvent move;
        move.kind = kavo::display::InputKind::MouseMove;
        move.point = {x, 5};
        kavo::win::injectInput(move);
    }
    desktop.pump();
    EXPECT_EQ(takeLog(), (Log{"hook:WM_MOUSEMOVE(10,5)", "hook:WM_MOUSEMOVE(20,5)",
                              "hook:WM_MOUSEMOVE(30,5)", "dbl:WM_MOUSEMOVE"}));
    EXPECT_EQ(last.x, 30);
    UnhookWindowsHookEx(g_hook);
    g_hookLog = nullptr;
}
