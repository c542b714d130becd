// Message tables: lookup from the most derived class, base handlers reached by an override,
// and the arguments each handler kind unpacks from wParam and lParam.
#include "platform/afx.h"
#include "tests/support/desktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kAppMessage = WM_APP + 1;
// OnKeyDown gets the high word of lParam as its flags, so bit 31 of lParam appears here as bit 15.
constexpr UINT KF_UP = 0x8000; // the transition flag in the high word of a key message

// Records each message it handles as a line of text, so a test can compare both the order of the
// calls and the unpacked arguments.
class BaseWindow : public CWnd {
public:
    std::vector<std::string> log;
    // A copy, because the structure passed to OnCreate belongs to the creation call. Its lpszName
    // is still the caller's pointer, which works here because the tests pass literals.
    CREATESTRUCT created{};
    int createResult = 0;
    // Starts at a point that no test sends, so a handler that did not run cannot pass for one that
    // did.
    CPoint lastPoint{-1000, -1000};
    UINT lastFlags = 0;

protected:
    // The result decides whether creation goes on: 0 accepts the window and -1 makes CreateEx
    // fail.
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        created = *cs;
        log.push_back("create");
        return createResult;
    }
    afx_msg void OnSize(UINT type, int cx, int cy) {
        log.push_back("base size " + std::to_string(type) + " " + std::to_string(cx) + "x" +
                      std::to_string(cy));
    }
    afx_msg void OnLButtonDown(UINT flags, CPoint point) {
        log.push_back("base down");
        lastFlags = flags;
        lastPoint = point;
    }
    afx_msg void OnTimer(UINT_PTR id) {
        // Inside a handler the current message must be the one being dispatched. A mismatch adds a
        // suffix to the entry, which breaks the exact comparison in the timer test.
        const MSG* current = GetCurrentMessage();
        bool matches =
            current->message == WM_TIMER && current->wParam == id && current->hwnd == m_hWnd;
        log.push_back("timer " + std::to_string(id) + (matches ? "" : " (wrong current message)"));
    }
    afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags) {
        log.push_back("key " + std::to_string(ch) + " " + std::to_string(repeat) +
                      ((flags & KF_UP) ? " up" : ""));
    }
    afx_msg void OnCommandRange(UINT id) { log.push_back("command " + std::to_string(id)); }
    afx_msg LRESULT OnAppMessage(WPARAM w, LPARAM l) {
        log.push_back("app " + std::to_string(w) + " " + std::to_string(l));
        // The sum travels back through SendMessage, which shows that a handler's result reaches
        // the sender: 5 and 37 give 42.
        return LRESULT(w + l);
    }
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point) {
        // The window arrives as a handle in wParam. Comparing it with this shows that the handle
        // was mapped back to the same C++ object.
        log.push_back(std::string("menu ") + (wnd == this ? "self " : "other ") +
                      std::to_string(point.x) + "," + std::to_string(point.y));
    }
    afx_msg void OnDestroy() {
        log.push_back("destroy");
        CWnd::OnDestroy();
    }
    // Does not delete the object, since the tests keep their windows on the stack or as a fixture
    // member.
    void PostNcDestroy() override { log.push_back("post nc destroy"); }

    DECLARE_MESSAGE_MAP()
};

// Both ends of the command range belong to it, so 1009 is handled and 1010 is not.
BEGIN_MESSAGE_MAP(BaseWindow, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_TIMER()
ON_WM_KEYDOWN()
ON_WM_CONTEXTMENU()
ON_WM_DESTROY()
ON_COMMAND_RANGE(1000, 1009, OnCommandRange)
ON_MESSAGE(kAppMessage, OnAppMessage)
END_MESSAGE_MAP()

// Overrides two handlers: one chains to the base, one replaces it.
class DerivedWindow : public BaseWindow {
protected:
    afx_msg void OnSize(UINT type, int cx, int cy) {
        log.push_back("derived size");
        BaseWindow::OnSize(type, cx, cy);
    }
    // The base handler is not called, so this one has to store the flags and the point itself for
    // the mouse test to read.
    afx_msg void OnLButtonDown(UINT flags, CPoint point) {
        log.push_back("derived down");
        lastFlags = flags;
        lastPoint = point;
    }

    DECLARE_MESSAGE_MAP()
};

// The second name is the table searched next. Messages without an entry here, such as timers and
// keys, are found in BaseWindow's table.
BEGIN_MESSAGE_MAP(DerivedWindow, BaseWindow)
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
protected:
    kavo::test::Desktop desktop{400, 300};
    // Declared after the desktop, so it is destroyed first, while the desktop still exists.
    DerivedWindow window;

    // The window sits at (40, 30) on the desktop, which is why the clicks below add those offsets.
    // Messages from creation are logged too, so tests that compare the whole log clear it first.
    void create() {
        ASSERT_TRUE(window.CreateEx(0, nullptr, "tables", WS_POPUP | WS_VISIBLE, 40, 30, 200, 100,
                                    nullptr, nullptr));
        desktop.pump();
    }

    bool logged(const std::string& entry) const {
        return std::find(window.log.begin(), window.log.end(), entry) != window.log.end();
    }
};

TEST_F(MessageMapTest, MostDerivedHandlerRunsAndChainsToItsBase) {
    create();
    window.log.clear();
    // The position stays the same and just the size changes. The popup has no border, so the
    // client size in the log equals the window size, 150x80.
    window.MoveWindow(40, 30, 150, 80);
    ASSERT_GE(window.log.size(), 2u);
    EXPECT_EQ(window.log[0], "derived size");
    EXPECT_EQ(window.log[1], "base size 0 150x80");

    window.log.clear();
    desktop.click({40 + 12, 30 + 9});
    EXPECT_TRUE(logged("derived down"));
    EXPECT_FALSE(logged("base down")); // replaced, not chained
}

TEST_F(MessageMapTest, CreateSeesTheCreationArgumentsAndCanRefuse) {
    create();
    EXPECT_EQ(window.created.cx, 200);
    EXPECT_EQ(window.created.cy, 100);
    EXPECT_EQ(window.created.x, 40);
    EXPECT_STREQ(window.created.lpszName, "tables");
    EXPECT_EQ(CWnd::FromHandlePermanent(window.m_hWnd), &window);

    DerivedWindow refused;
    // Has to be set before CreateEx, because OnCreate runs inside that call.
    refused.createResult = -1;
    EXPECT_FALSE(refused.CreateEx(0, nullptr, "no", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(refused.m_hWnd, nullptr);
    EXPECT_EQ(refused.log.front(), "create");
    EXPECT_EQ(refused.log.back(), "post nc destroy");
}

TEST_F(MessageMapTest, MouseArgumentsAreClientPointsWithFlagsAndSigned) {
    create();
    desktop.click({40 + 25, 30 + 17});
    EXPECT_EQ(window.lastPoint, CPoint(25, 17));
    EXPECT_EQ(window.lastFlags & MK_LBUTTON, MK_LBUTTON);

    // Each coordinate travels as a 16-bit word: -5 is sent as 0xFFFB and has to be sign-extended,
    // or it would be read as 65531.
    window.SendMessage(WM_LBUTTONDOWN, MK_SHIFT, MAKELPARAM(WORD(-5), WORD(-7)));
    EXPECT_EQ(window.lastPoint, CPoint(-5, -7));
    EXPECT_EQ(window.lastFlags, MK_SHIFT);
}

TEST_F(MessageMapTest, TimerKeyCommandAndMessageArguments) {
    create();
    window.log.clear();
    window.SetTimer(7, 100, nullptr);
    // Moves the desktop's clock by exactly one timer period, so one entry is expected.
    desktop.advance(100);
    EXPECT_EQ(window.log, std::vector<std::string>{"timer 7"});
    window.KillTimer(7);

    window.log.clear();
    window.SetFocus();
    desktop.keyDown(VK_RIGHT);
    desktop.keyUp(VK_RIGHT);
    // VK_RIGHT is 39. The release adds no entry, because it is a message of its own, WM_KEYUP, and
    // the tables have no handler for it.
    EXPECT_EQ(window.log, std::vector<std::string>{"key 39 1"});

    window.log.clear();
    window.SendMessage(WM_COMMAND, MAKEWPARAM(1003, 0), 0);
    window.SendMessage(WM_COMMAND, MAKEWPARAM(1010, 0), 0); // outside the range
    EXPECT_EQ(window.log, std::vector<std::string>{"command 1003"});

    EXPECT_EQ(window.SendMessage(kAppMessage, 5, 37), 42);

    window.log.clear();
    window.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window.m_hWnd),
                       MAKELPARAM(WORD(-3), WORD(250)));
    EXPECT_EQ(window.log, std::vector<std::string>{"menu self -3,250"});
}

TEST_F(MessageMapTest, DestroyUnbindsAndCallsPostNcDestroyLast) {
    create();
    HWND hwnd = window.m_hWnd;
    window.log.clear();
    EXPECT_TRUE(window.DestroyWindow());
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    EXPECT_EQ(window.log, (std::vector<std::string>{"destroy", "post nc destroy"}));
}

TEST_F(MessageMapTest, DeletingTheObjectDestroysItsWindow) {
    HWND hwnd = nullptr;
    {
        // The inner block ends the object's life before the checks, so the handle is copied to a
        // variable outside it.
        BaseWindow scoped;
        ASSERT_TRUE(
            scoped.CreateEx(0, nullptr, "scoped", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        hwnd = scoped.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

} // namespace
