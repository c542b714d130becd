// Creation, destruction, sending and posting, window procedures and window data.
#include "tests/platform/win/test_windows.h"

#include <algorithm>
#include <cstring>
#include <thread>

using kavo::test::WindowTest;
using Log = std::vector<std::string>;

namespace {

// The recording log names messages relative to WM_USER, so these two show up in the expected logs
// as "WM_USER+1" and "WM_USER+2". Changing their values means changing those strings too.
constexpr UINT kPing = WM_USER + 1;
constexpr UINT kPong = WM_USER + 2;

// A window procedure is a plain function pointer and cannot carry state, so what the replacement
// needs is kept in globals. This one has to hold the window's former procedure before any message
// reaches replacementProc, which forwards through it.
WNDPROC g_previousProc = nullptr;
std::vector<UINT> g_seenByReplacement;

// The message is noted before the test for the double-click, so a swallowed message still appears
// in g_seenByReplacement while it is missing from the window's own log. The test relies on that
// difference.
LRESULT CALLBACK replacementProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_seenByReplacement.push_back(message);
    if (message == WM_LBUTTONDBLCLK)
        return 1; // swallowed: the window's own procedure never sees it
    return CallWindowProc(g_previousProc, hwnd, message, wParam, lParam);
}

} // namespace

TEST_F(WindowTest, CreationSendsNcCreateCreateSizeMoveAndShowsVisibleWindows) {
    // The log holds just the messages listed here, and the call has to come before make, since the
    // messages of interest are sent while the window is being created.
    record({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATE});
    CREATESTRUCT seen{};
    std::string nameDuringCreate;
    DWORD styleDuringCreate = 0;
    HWND top = make("top", WS_POPUP | WS_VISIBLE, {10, 20, 110, 70});
    ASSERT_TRUE(top);
    EXPECT_EQ(takeLog(), (Log{"top:WM_NCCREATE", "top:WM_CREATE", "top:WM_SIZE", "top:WM_MOVE",
                              "top:WM_SHOWWINDOW", "top:WM_ACTIVATE"}));
    EXPECT_EQ(GetActiveWindow(), top);

    HWND child = nullptr;
    auto captureCreate = [&](HWND hwnd, WPARAM, LPARAM lParam) -> LRESULT {
        // The CREATESTRUCT is copied because the pointer in lParam is good only while WM_CREATE is
        // being handled; the checks on it run after CreateWindowEx has returned.
        seen = *reinterpret_cast<CREATESTRUCT*>(lParam);
        char text[32];
        GetWindowText(hwnd, text, sizeof text);
        nameDuringCreate = text;
        styleDuringCreate = DWORD(GetWindowLong(hwnd, GWL_STYLE));
        return 0;
    };
    // The handler is keyed by the window, which does not exist yet: answer through a class
    // of its own instead.
    static std::function<LRESULT(HWND, WPARAM, LPARAM)> s_onCreate;
    // lpfnWndProc takes a lambda only if it captures nothing, so the procedure below reaches
    // captureCreate, which does capture, through this static.
    s_onCreate = captureCreate;
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_CREATE)
            return s_onCreate(h, w, l);
        return DefWindowProc(h, m, w, l);
    };
    wc.lpszClassName = "CreateProbe";
    ASSERT_TRUE(RegisterClass(&wc));
    // Only the address matters: it must come back unchanged as lpCreateParams.
    int marker = 7;
    // For a WS_CHILD window the menu argument is the control id, here 1000, which GetDlgCtrlID and
    // GetDlgItem give back below. Position and size are passed as x, y, width and height, unlike
    // the rectangle of edges that make takes.
    child =
        CreateWindowEx(WS_EX_TOPMOST, "CreateProbe", "probe", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5,
                       6, 30, 40, top, reinterpret_cast<HMENU>(1000), nullptr, &marker);
    ASSERT_TRUE(child);
    EXPECT_EQ(seen.lpCreateParams, &marker);
    EXPECT_EQ(seen.hwndParent, top);
    EXPECT_EQ(seen.x, 5);
    EXPECT_EQ(seen.y, 6);
    EXPECT_EQ(seen.cx, 30);
    EXPECT_EQ(seen.cy, 40);
    // The structure repeats the style the caller asked for, WS_VISIBLE included, while the
    // window's own style read in the same WM_CREATE does not have that bit yet.
    EXPECT_EQ(DWORD(seen.style), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    EXPECT_EQ(seen.dwExStyle, WS_EX_TOPMOST);
    EXPECT_STREQ(seen.lpszClass, "CreateProbe");
    EXPECT_EQ(nameDuringCreate, "probe");
    EXPECT_FALSE(styleDuringCreate & WS_VISIBLE)
        << "WS_VISIBLE is set only by the show after WM_CREATE";
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_EQ(GetDlgCtrlID(child), 1000);
    EXPECT_EQ(GetDlgItem(top, 1000), child);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_TRUE(IsChild(top, child));
    char className[32];
    // The result counts the characters without the terminating null: "CreateProbe" has 11.
    EXPECT_EQ(GetClassName(child, className, sizeof className), 11);
    EXPECT_STREQ(className, "CreateProbe");
}

TEST_F(WindowTest, CreationFailsHonestly) {
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr),
              nullptr);
    EXPECT_EQ(make("orphan", WS_CHILD, {0, 0, 10, 10}), nullptr) << "a child needs a parent";

    // Static because the procedure below may not capture. It is set to zero again before the
    // creation that is measured, since the initialiser runs only once per process even if the test
    // is repeated.
    static int s_destroyed = 0;
    WNDCLASS wc{};
    // WM_NCCREATE goes to DefWindowProc and succeeds, so creation gets as far as WM_CREATE. The -1
    // there makes CreateWindowEx destroy the half-made window and return null, and the
    // WM_NCDESTROY count shows that the destruction took place.
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_CREATE)
            return -1;
        if (m == WM_NCDESTROY)
            ++s_destroyed;
        return DefWindowProc(h, m, w, l);
    };
    wc.lpszClassName = "Refuses";
    ASSERT_TRUE(RegisterClass(&wc));
    EXPECT_FALSE(RegisterClass(&wc)) << "a class is registered once";
    s_destroyed = 0;
    EXPECT_EQ(CreateWindowEx(0, "Refuses", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr),
              nullptr);
    EXPECT_EQ(s_destroyed, 1) << "a window whose WM_CREATE fails is destroyed";
}

// The tree is parent over a and b, with a1 inside a. WM_DESTROY visits a window before its
// children and WM_NCDESTROY after them, so a1 is second to last in its branch for the first
// message and ahead of a for the second.
TEST_F(WindowTest, DestroySendsDestroyTopDownAndNcDestroyBottomUp) {
    HWND parent = make("parent", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    HWND a = make("a", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, parent, 1);
    HWND a1 = make("a1", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, a, 2);
    HWND b = make("b", WS_CHILD | WS_VISIBLE, {60, 0, 110, 50}, parent, 3);
    bool childrenExistDuringDestroy = false;
    // This runs inside the parent's WM_DESTROY, the moment at which a procedure may still use its
    // children; all three handles must be valid then.
    on(parent, WM_DESTROY, [&](HWND h, WPARAM, LPARAM) -> LRESULT {
        childrenExistDuringDestroy = IsWindow(a) && IsWindow(a1) && IsWindow(b);
        return 0;
    });
    record({WM_DESTROY, WM_NCDESTROY});
    EXPECT_TRUE(DestroyWindow(parent));
    EXPECT_EQ(takeLog(),
              (Log{"parent:WM_DESTROY", "a:WM_DESTROY", "a1:WM_DESTROY", "b:WM_DESTROY",
                   "a1:WM_NCDESTROY", "a:WM_NCDESTROY", "b:WM_NCDESTROY", "parent:WM_NCDESTROY"}));
    EXPECT_TRUE(childrenExistDuringDestroy);
    for (HWND h : {parent, a, a1, b})
        EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(DestroyWindow(parent)) << "a stale handle is refused";
    // A live window a would answer 1, the length of its name, so the 0 shows that the message
    // reached no window.
    EXPECT_EQ(SendMessage(a, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_FALSE(PostMessage(b, kPing, 0, 0));
    EXPECT_FALSE(SetWindowText(a1, "x"));
    RECT r;
    EXPECT_FALSE(GetWindowRect(a, &r));
}

TEST_F(WindowTest, DestroyingWindowsOwnedPopupsGoFirstAndTheirMessagesAreDropped) {
    HWND owner = make("owner", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND popup = make("popup", WS_POPUP | WS_VISIBLE, {10, 10, 50, 50}, owner);
    EXPECT_EQ(GetParent(popup), owner) << "GetParent of a popup gives its owner";
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    // kPing is recorded so that its absence from the log means something: if either posted message
    // outlived its window's destruction, the pump below would deliver it and add an entry.
    record({WM_NCDESTROY, kPing});
    PostMessage(owner, kPing, 0, 0);
    PostMessage(popup, kPing, 0, 0);
    DestroyWindow(owner);
    desktop.pump();
    EXPECT_EQ(takeLog(), (Log{"popup:WM_NCDESTROY", "owner:WM_NCDESTROY"}));
}

// Windows a and b send to each other down to depth 2. The innermost a returns 0 + 1 = 1, b makes
// it 11, a 12, b 22 and the outermost a 23, which is the sum written out below. A send that was
// queued instead of run at once could not return these values.
TEST_F(WindowTest, SendIsSynchronousAndReentrantPostWaitsForTheLoop) {
    HWND a = make("a", WS_POPUP, {0, 0, 10, 10});
    HWND b = make("b", WS_POPUP, {0, 0, 10, 10});
    record({kPing, kPong});
    on(a, kPing, [&](HWND, WPARAM depth, LPARAM) -> LRESULT {
        // Enter and leave marks go straight into the fixture's log, between the entries recorded
        // for the messages, so one sequence shows how the calls nest.
        m_log.push_back("a:enter" + std::to_string(depth));
        // Posted ahead of the nested send, so that a send which also delivered posted messages
        // would put a WM_USER+2 entry among the enter and leave marks. One is posted at each of
        // the depths 0, 1 and 2, hence three after the pump.
        PostMessage(b, kPong, depth, 0);
        LRESULT inner = depth < 2 ? SendMessage(b, kPing, depth + 1, 0) : 0;
        m_log.push_back("a:leave" + std::to_string(depth));
        return inner + 1;
    });
    on(b, kPing,
       [&](HWND, WPARAM depth, LPARAM) -> LRESULT { return SendMessage(a, kPing, depth, 0) + 10; });
    EXPECT_EQ(SendMessage(a, kPing, 0, 0), 1 + 10 + 1 + 10 + 1);
    EXPECT_EQ(takeLog(),
              (Log{"a:WM_USER+1", "a:enter0", "b:WM_USER+1", "a:WM_USER+1", "a:enter1",
                   "b:WM_USER+1", "a:WM_USER+1", "a:enter2", "a:leave2", "a:leave1", "a:leave0"}))
        << "posted messages wait while sends run at once";
    desktop.pump();
    EXPECT_EQ(takeLog(), (Log{"b:WM_USER+2", "b:WM_USER+2", "b:WM_USER+2"}));
}

// wParam numbers the messages 1, 2, 3 in posting order. The peek for window b skips 1 and leaves 2
// in the queue, so the peek for the kPong range finds 2 again and removes it ahead of 3. What
// remains comes out as 1, then 3.
TEST_F(WindowTest, PostedMessagesKeepTheirOrderAndPeekFiltersThem) {
    HWND a = make("a", WS_POPUP, {0, 0, 10, 10});
    HWND b = make("b", WS_POPUP, {0, 0, 10, 10});
    PostMessage(a, kPing, 1, 0);
    PostMessage(b, kPong, 2, 0);
    PostMessage(a, kPong, 3, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, kPong, kPong, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u) << "the first message in the range";
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_EQ(msg.hwnd, a);
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 3u);
    // Checked with PeekMessage because the queue should be empty now, and GetMessage would wait
    // instead of returning.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, QuitEndsTheLoopAfterPostedMessagesAndCarriesItsCode) {
    HWND a = make("a", WS_POPUP, {0, 0, 10, 10});
    record({kPing});
    PostMessage(a, kPing, 0, 0);
    // The quit is posted between two pings, and both are still delivered: the loop sees WM_QUIT
    // only when no posted message is left. The 3 passed here is what run returns.
    PostQuitMessage(3);
    PostMessage(a, kPing, 0, 0);
    EXPECT_EQ(kavo::win::MessageLoop().run(), 3);
    EXPECT_EQ(takeLog(), (Log{"a:WM_USER+1", "a:WM_USER+1"}));
}

TEST_F(WindowTest, PostMessageFromOtherThreadsWakesAWaitingLoop) {
    HWND a = make("a", WS_POPUP, {0, 0, 10, 10});
    int received = 0;
    // The sum does not depend on the order in which the threads post: 1 + 2 + 3 + 4 = 10 is
    // reached only with the last message, and that one ends the loop. The handler runs on the
    // thread of the loop, not on the posting threads, so received needs no lock.
    on(a, kPing, [&](HWND, WPARAM w, LPARAM) -> LRESULT {
        received += int(w);
        if (received == 1 + 2 + 3 + 4)
            PostQuitMessage(0);
        return 0;
    });
    std::vector<std::thread> threads;
    // i is captured by value because the loop changes it while the threads are starting.
    for (int i = 1; i <= 4; ++i)
        threads.emplace_back([a, i] { PostMessage(a, kPing, WPARAM(i), 0); });
    EXPECT_EQ(kavo::win::MessageLoop().run(), 0);
    // Each thread must be joined before the vector goes away, as destroying a joinable std::thread
    // ends the program.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(received, 10);
}

TEST_F(WindowTest, AReplacedProcedureSeesMessagesFirstAndCanBePutBack) {
    HWND player = make("player", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    record({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, kPing});
    g_seenByReplacement.clear();
    // SetWindowLong returns the value it replaces, which is the procedure to forward to and later
    // to put back.
    g_previousProc = reinterpret_cast<WNDPROC>(
        SetWindowLong(player, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(replacementProc)));
    ASSERT_EQ(g_previousProc, &WindowTest::recordingProc);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLong(player, GWL_WNDPROC)), replacementProc);

    SendMessage(player, kPing, 0, 0);
    // The first press passes through to the recording procedure; the second arrives as
    // WM_LBUTTONDBLCLK and stops in the replacement.
    desktop.doubleClick({50, 50});
    EXPECT_EQ(takeLog(), (Log{"player:WM_USER+1", "player:WM_LBUTTONDOWN"}))
        << "the double-click is swallowed by the replacement";
    EXPECT_NE(std::find(g_seenByReplacement.begin(), g_seenByReplacement.end(), WM_LBUTTONDBLCLK),
              g_seenByReplacement.end());

    SetWindowLong(player, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(g_previousProc));
    g_seenByReplacement.clear();
    // Sets the next double-click apart from the previous one, so that its first press counts as a
    // fresh WM_LBUTTONDOWN, as the log below expects.
    desktop.advance(1000);
    desktop.doubleClick({50, 50});
    EXPECT_TRUE(g_seenByReplacement.empty());
    EXPECT_EQ(takeLog(), (Log{"player:WM_LBUTTONDOWN", "player:WM_LBUTTONDBLCLK"}));
}

TEST_F(WindowTest, WindowLongsTextAndExtraBytes) {
    HWND w = make("caption", WS_POPUP | WS_BORDER, {0, 0, 100, 100});
    EXPECT_EQ(GetWindowLong(w, GWL_USERDATA), 0);
    SetWindowLong(w, GWL_USERDATA, 0x1234);
    EXPECT_EQ(GetWindowLong(w, GWL_USERDATA), 0x1234);
    int object = 0;
    // A pointer may be wider than a LONG, so it is stored and read through the Ptr functions.
    SetWindowLongPtr(w, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&object));
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtr(w, GWL_USERDATA)), &object);

    // The return value is the previous content, 0 in extra bytes not yet written. Offsets 0 and 4
    // hold one four-byte LONG each, which leaves the pointer to start at 8.
    EXPECT_EQ(SetWindowLong(w, 0, 11), 0);
    EXPECT_EQ(SetWindowLong(w, 4, -5), 0);
    EXPECT_EQ(GetWindowLong(w, 0), 11);
    EXPECT_EQ(GetWindowLong(w, 4), -5);
    SetWindowLongPtr(w, 8, reinterpret_cast<LONG_PTR>(&object));
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtr(w, 8)), &object);
    // A four-byte read at 14 would end at 18, and the write at 16 below would end at 20.
    EXPECT_EQ(GetWindowLong(w, 14), 0) << "reading past the extra bytes fails";
    EXPECT_EQ(SetWindowLong(w, 16, 1), 0);

    DWORD style = DWORD(GetWindowLong(w, GWL_STYLE));
    EXPECT_EQ(style, WS_POPUP | WS_BORDER);
    // The new bit is added to the style just read, because GWL_STYLE replaces the whole value.
    SetWindowLong(w, GWL_STYLE, LONG(style | WS_TABSTOP));
    EXPECT_EQ(DWORD(GetWindowLong(w, GWL_STYLE)), WS_POPUP | WS_BORDER | WS_TABSTOP);

    EXPECT_EQ(GetWindowTextLength(w), 7);
    char small[4];
    // The size includes the terminating null, so four bytes hold "cap" and the result is 3.
    EXPECT_EQ(GetWindowText(w, small, sizeof small), 3);
    EXPECT_STREQ(small, "cap");
    record({WM_SETTEXT});
    SetWindowText(w, "\xC7\xD1\xB1\xDB"); // two CP949 characters, four bytes
    EXPECT_EQ(takeLog(), (Log{"caption:WM_SETTEXT"}));
    // The length is in bytes, not characters.
    EXPECT_EQ(GetWindowTextLength(w), 4);
}

// The one-pixel border puts the client origin of top at (101, 51). The child at (10, 20) in it
// therefore lies at (111, 71) on the screen, and ScreenToClient takes that point back to (10, 20).
TEST_F(WindowTest, GeometryOfFramesClientAreasAndCoordinates) {
    HWND top = make("top", WS_POPUP | WS_BORDER | WS_VISIBLE, {100, 50, 300, 250});
    HWND child = make("child", WS_CHILD | WS_VISIBLE, {10, 20, 60, 70}, top, 5);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.bottom, 250);
    GetClientRect(top, &r);
    EXPECT_EQ(r.right, 198) << "a one-pixel border on each side";
    EXPECT_EQ(r.bottom, 198);
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 111);
    EXPECT_EQ(r.top, 71);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 111);
    EXPECT_EQ(p.y, 71);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    EXPECT_EQ(WindowFromPoint({115, 75}), child);
    EXPECT_EQ(WindowFromPoint({250, 200}), top);
    EXPECT_EQ(WindowFromPoint({5, 5}), GetDesktopWindow());
    // This function takes client coordinates of the parent, where the child covers 10 to 60 across
    // and 20 to 70 down; WindowFromPoint above takes screen coordinates.
    EXPECT_EQ(ChildWindowFromPoint(top, {15, 25}), child);
    EXPECT_EQ(ChildWindowFromPoint(top, {150, 150}), top);

    RECT frame{0, 0, 100, 100};
    AdjustWindowRectEx(&frame, WS_POPUP | WS_CAPTION, FALSE, 0);
    // The caption sits above the client area in addition to the three-pixel frame, so only the top
    // edge moves by both.
    EXPECT_EQ(frame.top, -3 - GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(frame.left, -3);

    record({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE});
    SetWindowPos(child, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(takeLog(),
              (Log{"child:WM_WINDOWPOSCHANGING", "child:WM_WINDOWPOSCHANGED", "child:WM_MOVE"}));
    // The position repeats the one just set and only the size differs from 50 by 50, so WM_SIZE is
    // sent without WM_MOVE.
    MoveWindow(child, 30, 40, 80, 90, TRUE);
    EXPECT_EQ(takeLog(),
              (Log{"child:WM_WINDOWPOSCHANGING", "child:WM_WINDOWPOSCHANGED", "child:WM_SIZE"}));
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 80);
    EXPECT_EQ(r.bottom, 90);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
}

// A window cannot move under a window it owns (or inside itself): its root owner would lead
// back to it. A popup made with a child window as parent is owned by that child's top-level
// window.
TEST_F(WindowTest, SetParentRefusesAWindowsOwnPopups) {
    HWND top = make("top", WS_OVERLAPPEDWINDOW, {100, 100, 300, 300});
    HWND child = make("child", WS_CHILD, {0, 0, 50, 50}, top, 1);
    HWND popup = make("popup", WS_POPUP, {0, 0, 50, 50}, child);
    HWND inPopup = make("inPopup", WS_CHILD, {0, 0, 20, 20}, popup, 2);
    ASSERT_EQ(GetWindow(popup, GW_OWNER), top);
    // The four refused parents are a popup that top owns, a child inside that popup, top itself
    // and its own child.
    for (HWND newParent : {popup, inPopup, top, child}) {
        // Cleared each time round, so the error checked below comes from this SetParent and not
        // from the one before.
        SetLastError(0);
        EXPECT_EQ(SetParent(top, newParent), nullptr) << nameOf(newParent);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << nameOf(newParent);
    }
    ASSERT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow()) << "nothing moved";
    EXPECT_EQ(GetAncestor(inPopup, GA_ROOTOWNER), top);
    EXPECT_EQ(GetAncestor(inPopup, GA_ROOT), popup);
    HWND other = make("other", WS_OVERLAPPEDWINDOW, {0, 0, 100, 100});
    // The result is the former parent.
    EXPECT_EQ(SetParent(child, other), top) << "a move elsewhere still works";
    // The popup's owner was settled when it was created, so moving the child it was made with to
    // another window does not change it.
    EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), top);
}

TEST_F(WindowTest, ZOrderOfChildrenAndTopLevelWindows) {
    HWND parent = make("parent", WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
    HWND first = make("first", WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, parent, 1);
    HWND second = make("second", WS_CHILD | WS_VISIBLE, {50, 50, 150, 150}, parent, 2);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), first) << "children are stacked in creation order";
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    // (75, 75) lies in both children, whose rectangles overlap from 50 to 100, so the answer
    // depends on the stacking alone.
    EXPECT_EQ(WindowFromPoint({75, 75}), first);
    // With SWP_NOMOVE and SWP_NOSIZE the zeros are ignored and only the stacking changes.
    SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetTopWindow(parent), second);
    EXPECT_EQ(WindowFromPoint({75, 75}), second);

    HWND topmost = make("topmost", WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, nullptr, 0,
                        kavo::test::kRecordingClass, WS_EX_TOPMOST);
    // Made last and over the same rectangle, this window would cover the other if that one were
    // not topmost.
    HWND later = make("later", WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    EXPECT_EQ(GetTopWindow(nullptr), topmost) << "topmost windows stay above the others";
    EXPECT_EQ(GetWindow(topmost, GW_HWNDNEXT), later);
    EXPECT_EQ(WindowFromPoint({10, 10}), topmost);
}

TEST_F(WindowTest, EnableWindowAndShowWindow) {
    HWND top = make("top", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND child = make("child", WS_CHILD, {0, 0, 10, 10}, top, 1);
    EXPECT_FALSE(IsWindowVisible(child));
    record({WM_SHOWWINDOW, WM_ENABLE});
    // ShowWindow returns whether the window was visible before, not whether the call worked. The
    // second show changes nothing and sends no WM_SHOWWINDOW, so the log has a single entry for
    // the child.
    EXPECT_FALSE(ShowWindow(child, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(ShowWindow(child, SW_SHOW)) << "it was visible";
    ShowWindow(top, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(child)) << "hidden with its parent";
    // Hiding the parent leaves the child's own WS_VISIBLE bit alone; IsWindowVisible also looks at
    // the ancestors, which is why the two answers differ.
    EXPECT_TRUE(GetWindowLong(child, GWL_STYLE) & WS_VISIBLE);
    // EnableWindow returns whether the window was disabled before the call, so disabling an
    // enabled window gives FALSE.
    EXPECT_FALSE(EnableWindow(child, FALSE));
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_TRUE(EnableWindow(child, TRUE)) << "it was disabled";
    EXPECT_EQ(takeLog(), (Log{"child:WM_SHOWWINDOW", "top:WM_SHOWWINDOW", "child:WM_ENABLE",
                              "child:WM_ENABLE"}));
}

TEST_F(WindowTest, SetWindowPosHonoursItsFlags) {
    struct Case {
        const char* what;
        UINT flags;
        RECT expected; // the window rectangle of `a` afterwards
        bool aOnTop;
        bool aActive;
    };
    // The call asks for position (5, 6) and size 20 by 30, so the full result is {5, 6, 25, 36}.
    // Without the move the corner stays at 100, giving {100, 100, 120, 130}; without the size the
    // 50 by 50 remains, giving {5, 6, 55, 56}.
    const Case cases[] = {
        {"all", 0, {5, 6, 25, 36}, true, true},
        {"no move", SWP_NOMOVE, {100, 100, 120, 130}, true, true},
        {"no size", SWP_NOSIZE, {5, 6, 55, 56}, true, true},
        {"no z-order, but activated and so raised", SWP_NOZORDER, {5, 6, 25, 36}, true, true},
        {"no activation", SWP_NOACTIVATE | SWP_NOZORDER, {5, 6, 25, 36}, false, false},
    };
    for (const Case& c : cases) {
        HWND a = make("a", WS_POPUP | WS_VISIBLE, {100, 100, 150, 150});
        // b is made second and so is active and above a; whatever a gains afterwards comes from
        // SetWindowPos.
        HWND b = make("b", WS_POPUP | WS_VISIBLE, {300, 300, 350, 350});
        ASSERT_EQ(GetActiveWindow(), b);
        SetWindowPos(a, HWND_TOP, 5, 6, 20, 30, c.flags);
        RECT r;
        GetWindowRect(a, &r);
        EXPECT_TRUE(EqualRect(&r, &c.expected))
            << c.what << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        EXPECT_EQ(GetTopWindow(nullptr) == a, c.aOnTop) << c.what;
        EXPECT_EQ(GetActiveWindow() == a, c.aActive) << c.what;
        // Both windows go before the next case, so that each case starts from the same stacking
        // and activation.
        DestroyWindow(a);
        DestroyWindow(b);
    }
}

TEST_F(WindowTest, SystemClassesSurviveTheResetBetweenTests) {
    // The class outlives the reset, so it is registered once per process; a repeated run of the
    // test must not register it again.
    static bool s_registered = false;
    if (!s_registered) {
        WNDCLASSEX wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "KavoSystemProbe";
        ASSERT_TRUE(kavo::win::registerSystemClass(wc));
        s_registered = true;
    }
    // A system class cannot be removed by UnregisterClass, so the lookup after the reset still has
    // something to find.
    EXPECT_FALSE(UnregisterClass("KavoSystemProbe", nullptr));
    kavo::win::resetWindowSystem();
    WNDCLASS info;
    EXPECT_TRUE(GetClassInfo(reinterpret_cast<HINSTANCE>(0x1234), "kavosystemprobe", &info))
        << "found for any instance, by a name in any case";
    EXPECT_FALSE(GetClassInfo(nullptr, kavo::test::kRecordingClass, &info))
        << "the application's classes are gone";
}
