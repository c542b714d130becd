// Subclassing, pre-translation and the temporary objects of FromHandle.
#include "platform/afx.h"
#include "tests/support/desktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

constexpr int kEditId = 121;

// Lets digits through to the edit and swallows every other character.
class DigitsEdit : public CEdit {
public:
    int refused = 0;

protected:
    // Default() hands the current message, with its original parameters, to the edit's own
    // procedure, which inserts the digit. Leaving the call out is what swallows a character; this
    // includes control characters such as backspace.
    afx_msg void OnChar(UINT ch, UINT, UINT) {
        if (ch >= '0' && ch <= '9')
            Default();
        else
            ++refused;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DigitsEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

class WatchedEdit : public CEdit {
public:
    Log* log = nullptr;
    // Returning FALSE keeps the message moving, so the parent's PreTranslateMessage gets its turn
    // and, if that declines too, the key is dispatched.
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_KEYDOWN)
            log->push_back("edit pre " + std::to_string(msg->wParam));
        return FALSE;
    }

protected:
    // Reached by dispatch, after pre-translation, so a line from here proves that nobody swallowed
    // the key.
    afx_msg void OnKeyDown(UINT ch, UINT, UINT) {
        log->push_back("edit key " + std::to_string(ch));
        Default();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(WatchedEdit, CEdit)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// Swallows Esc before any window sees it, as the player control does.
class EscapeEater : public CWnd {
public:
    Log log;
    // A nonzero result ends the message's journey: it is neither translated nor dispatched. All
    // messages but key presses pass untouched.
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message != WM_KEYDOWN)
            return FALSE;
        log.push_back("parent pre " + std::to_string(msg->wParam));
        return msg->wParam == VK_ESCAPE;
    }
};

class SubclassTest : public ::testing::Test {
protected:
    // Declared before the parent so that it outlives the parent's window.
    kavo::test::Desktop desktop{400, 300};
    // The reset desktop forgets the standard control classes; register them again.
    bool controls = (InitCommonControls(), true);
    EscapeEater parent;

    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200,
                                    nullptr, nullptr));
    }

    // Creates the edit through the plain API so that no CWnd object is attached to it yet. For a
    // child window the menu argument carries the control id, which SubclassDlgItem later looks up.
    HWND rawEdit(int id, int y) {
        return CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, y, 150, 20,
                              parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              nullptr, nullptr);
    }

    std::string textOf(HWND hwnd) {
        char text[64] = {};
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }
};

TEST_F(SubclassTest, SubclassedItemSeesMessagesFirstAndUnsubclassPutsTheProcedureBack) {
    HWND hwnd = rawEdit(kEditId, 10);
    // Read before subclassing, to compare with the procedure that UnsubclassWindow puts back.
    auto original = GetWindowLongPtr(hwnd, GWL_WNDPROC);
    DigitsEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(kEditId, &parent));
    EXPECT_EQ(edit.m_hWnd, hwnd);
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc));
    EXPECT_FALSE(DigitsEdit().SubclassWindow(hwnd)); // one object per window

    SetFocus(hwnd);
    // The digits reach the edit through Default(), while the 'a' just raises the refused count.
    desktop.type("1a2");
    EXPECT_EQ(textOf(hwnd), "12");
    EXPECT_EQ(edit.refused, 1);

    // The object lets go but the window lives on, so the 'b' typed next goes straight to the edit
    // and the refused count stays at 1.
    EXPECT_EQ(edit.UnsubclassWindow(), hwnd);
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWL_WNDPROC), original);
    EXPECT_EQ(edit.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    desktop.type("b");
    EXPECT_EQ(textOf(hwnd), "12b");
    EXPECT_EQ(edit.refused, 1);
}

TEST_F(SubclassTest, MissingItemIsNotSubclassed) {
    DigitsEdit edit;
    EXPECT_FALSE(edit.SubclassDlgItem(999, &parent));
    EXPECT_EQ(edit.m_hWnd, nullptr);
}

TEST_F(SubclassTest, PreTranslationRunsFromTheTargetUpAndCanSwallowAKey) {
    WatchedEdit edit;
    // Both windows write to one log, which makes the order between them visible.
    edit.log = &parent.log;
    ASSERT_TRUE(edit.SubclassWindow(rawEdit(kEditId, 10)));
    edit.SetFocus();

    desktop.key(VK_ESCAPE);
    EXPECT_EQ(parent.log, (Log{"edit pre 27", "parent pre 27"})); // the edit never saw it

    parent.log.clear();
    desktop.key('A');
    EXPECT_EQ(parent.log, (Log{"edit pre 65", "parent pre 65", "edit key 65"}));
}

// Gets a temporary object inside a handler and keeps using it across nested messages.
class NestingWindow : public CWnd {
public:
    HWND foreign = nullptr;
    kavo::test::Desktop* desktop = nullptr;
    bool sameAfterNesting = false;

protected:
    // Tries both ways a message can arrive while a handler is running: the pump takes the posted
    // one from the queue, and SendMessage delivers the other directly. Neither may free the
    // temporary, since this handler still holds a pointer to it. The check wants the same address
    // from a second lookup and the handle unchanged.
    afx_msg LRESULT OnProbe(WPARAM, LPARAM) {
        CWnd* temporary = CWnd::FromHandle(foreign);
        PostMessage(WM_NULL);
        desktop->pump(); // a nested loop takes messages while the handler runs
        SendMessage(WM_NULL);
        sameAfterNesting = CWnd::FromHandle(foreign) == temporary && temporary->m_hWnd == foreign;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NestingWindow, CWnd)
ON_MESSAGE(WM_APP, OnProbe)
END_MESSAGE_MAP()

TEST_F(SubclassTest, TemporariesLiveThroughTheirHandlerAndGoAtTheNextMessage) {
    HWND foreign = rawEdit(50, 60);
    // Clears temporaries left by earlier work, so the count of 1 below stands for this test's
    // lookup alone.
    kavo::afx::releaseTemporaries();
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
    CWnd* first = CWnd::FromHandle(foreign);
    ASSERT_NE(first, nullptr);
    // A second lookup finds the existing temporary and does not make another.
    EXPECT_EQ(CWnd::FromHandle(foreign), first);
    EXPECT_EQ(first->m_hWnd, foreign);
    EXPECT_EQ(kavo::afx::temporaryWindowCount(), 1u);

    NestingWindow nesting;
    nesting.foreign = foreign;
    nesting.desktop = &desktop;
    ASSERT_TRUE(nesting.CreateEx(0, nullptr, "nest", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    desktop.pump();
    // Posted and not sent, so that the handler runs from a message loop, with the pump inside it
    // nested in this one.
    nesting.PostMessage(WM_APP);
    desktop.pump();
    EXPECT_TRUE(nesting.sameAfterNesting);

    // The next message a loop takes outside any handler frees them.
    nesting.PostMessage(WM_NULL);
    desktop.pump();
    // From here on `first` points to a freed object and must not be used.
    EXPECT_EQ(kavo::afx::temporaryWindowCount(), 0u);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

TEST_F(SubclassTest, APermanentObjectReplacesTheTemporary) {
    HWND hwnd = rawEdit(kEditId, 10);
    CWnd* temporary = CWnd::FromHandle(hwnd);
    DigitsEdit edit;
    ASSERT_TRUE(edit.SubclassWindow(hwnd));
    // Lookup prefers the permanent object once there is one for the handle.
    EXPECT_EQ(CWnd::FromHandle(hwnd), &edit);
    EXPECT_EQ(temporary->m_hWnd, hwnd); // retired, still valid until the next safe point
    // This is such a safe point: `temporary` is gone afterwards, while the permanent object stays
    // registered.
    kavo::afx::releaseTemporaries();
    EXPECT_EQ(kavo::afx::temporaryWindowCount(), 0u);
    EXPECT_EQ(CWnd::FromHandle(hwnd), &edit);
}

} // namespace
