// Nested modal loops on the one thread, answered by injected input or by the test desktop's
// responder; beeps; the message filter (pre-translation) of the loops.
#include "tests/platform/win/test_windows.h"

#include "platform/win/modal.h"

using kavo::test::WindowTest;
using Log = std::vector<std::string>;

namespace {
constexpr INT_PTR kAnswerOk = 1;
constexpr UINT kOpenBox = WM_USER + 10;
} // namespace

class ModalTest : public WindowTest {
protected:
    // A stand-in for a message box: reports itself, then runs a nested loop until its window
    // is clicked, with its owner disabled meanwhile.
    INT_PTR runBox(HWND owner, const char* text) {
        // The report goes out before the box has a window or the owner is disabled, so an answer
        // from a responder returns here with nothing to undo. An empty optional means nobody
        // answered, and the nested loop below has to get the answer.
        kavo::win::ModalEvent event;
        event.kind = kavo::win::ModalEvent::Kind::MessageBox;
        event.owner = owner;
        event.caption = "Caption";
        event.text = text;
        if (auto answer = kavo::win::reportModal(event))
            return *answer;
        HWND box = make("box", WS_POPUP | WS_CAPTION | WS_VISIBLE, {200, 150, 400, 250}, owner);
        EnableWindow(owner, FALSE);
        INT_PTR result = 0;
        // Zero stands for "not answered yet": the handler stores a nonzero result through the
        // captured reference, and that is what makes the loop's condition true.
        on(box, WM_LBUTTONUP, [&](HWND h, WPARAM, LPARAM) -> LRESULT {
            result = kAnswerOk;
            return 0;
        });
        kavo::win::MessageLoop().runUntil([&] { return result != 0; });
        // The owner is enabled before the box is destroyed. In the other order Windows would find
        // the owner still disabled when the box goes and could activate some other window instead.
        EnableWindow(owner, TRUE);
        DestroyWindow(box);
        return result;
    }
};

TEST_F(ModalTest, ANestedLoopRunsTimersAndIsAnsweredByInputWhileItsOwnerIsDisabled) {
    HWND owner = make("owner", WS_POPUP | WS_VISIBLE, {0, 0, 640, 480});
    INT_PTR answer = -1;
    on(owner, kOpenBox, [&](HWND h, WPARAM, LPARAM) -> LRESULT {
        answer = runBox(h, "Body");
        m_log.push_back("box closed");
        return 0;
    });
    on(owner, WM_TIMER, [&](HWND, WPARAM, LPARAM) -> LRESULT {
        m_log.push_back("tick at " + std::to_string(desktop.now()));
        return 0;
    });
    record({WM_LBUTTONDOWN});
    SetTimer(owner, 1, 1000, nullptr);
    // The idle steps are queued before the pump because pump() does not return until the box is
    // closed. A click that reached the owner would show in the log as "owner:WM_LBUTTONDOWN"; the
    // last click, at (300,200), falls inside the box's 200..400 by 150..250.
    desktop.whenIdle([&] { desktop.click({50, 50}); }); // on the disabled owner: dropped
    desktop.whenIdle([&] { desktop.advance(1000); });
    desktop.whenIdle([&] { desktop.click({300, 200}); });
    // Posting makes runBox run inside the pump's own dispatch, so its loop is truly nested in the
    // outer one.
    PostMessage(owner, kOpenBox, 0, 0);
    desktop.pump();
    EXPECT_EQ(answer, kAnswerOk);
    EXPECT_EQ(takeLog(), (Log{"tick at 1000", "box:WM_LBUTTONDOWN", "box closed"}));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(desktop.messageBoxTexts(), (std::vector<std::string>{"Body"}));
}

TEST_F(ModalTest, TheResponderAnswersWithoutALoopAndEveryBoxIsRecorded) {
    HWND owner = make("owner", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    desktop.setResponder([](const kavo::win::ModalEvent& e) -> std::optional<INT_PTR> {
        return e.text == "second" ? std::optional<INT_PTR>(7) : std::nullopt;
    });
    // One click is queued for two boxes. It answers "first", for which the responder returns
    // nullopt; "second" gets its 7 from the responder and needs no input.
    desktop.whenIdle([&] { desktop.click({300, 200}); });
    EXPECT_EQ(runBox(owner, "first"), kAnswerOk);
    EXPECT_EQ(runBox(owner, "second"), 7);
    ASSERT_EQ(desktop.modalEvents().size(), 2u);
    EXPECT_EQ(desktop.modalEvents()[1].caption, "Caption");
    EXPECT_EQ(desktop.messageBoxTexts(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(ModalTest, BeepsAndQuitRequestsAreRecorded) {
    HWND w = make("w", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    on(w, WM_DESTROY, [](HWND, WPARAM, LPARAM) -> LRESULT {
        PostQuitMessage(4);
        return 0;
    });
    record({WM_USER});
    DestroyWindow(w);
    HWND after = make("after", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    PostMessage(after, WM_USER, 0, 0);
    desktop.pump();
    EXPECT_EQ(desktop.quitCode(), 4);
    EXPECT_EQ(takeLog(), (Log{"after:WM_USER+0"})) << "pumping goes on after the quit request";

    MessageBeep(MB_ICONEXCLAMATION);
    MessageBeep(MB_OK);
    EXPECT_EQ(desktop.beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION, MB_OK}));
}

TEST_F(ModalTest, QuitEndsANestedLoopAndReachesTheOuterOne) {
    HWND w = make("w", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    bool nestedEnded = false;
    // The condition is never true, so runUntil can return false here just because a quit ended it.
    on(w, WM_USER, [&](HWND, WPARAM, LPARAM) -> LRESULT {
        nestedEnded = !kavo::win::MessageLoop().runUntil([] { return false; });
        return 0;
    });
    PostMessage(w, WM_USER, 0, 0);
    // WM_QUIT is delivered after the posted messages, so WM_USER is dispatched first and its
    // nested loop is the one that meets the quit. That loop has to pass the quit on, or the outer
    // run() would not return 9.
    PostQuitMessage(9);
    EXPECT_EQ(kavo::win::MessageLoop().run(), 9);
    EXPECT_TRUE(nestedEnded);
}

TEST_F(ModalTest, TheMessageFilterPreTranslatesBeforeDispatch) {
    HWND w = make("w", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    SetFocus(w);
    record({WM_KEYDOWN, WM_CHAR});
    // Returning true consumes the message, so Esc yields neither WM_KEYDOWN nor the WM_CHAR that
    // translation would add. The left arrow passes the filter and has no character, which leaves a
    // single WM_KEYDOWN in the log.
    kavo::win::setMessageFilter(
        [](MSG& msg) { return msg.message == WM_KEYDOWN && msg.wParam == WPARAM(VK_ESCAPE); });
    desktop.key(VK_ESCAPE);
    desktop.key(VK_LEFT);
    EXPECT_EQ(takeLog(), (Log{"w:WM_KEYDOWN"}))
        << "Esc was handled by the filter and never translated";
    // The filter is set through a free function rather than on a loop or the fixture, so the test
    // removes it itself to keep it from acting on later tests.
    kavo::win::setMessageFilter(nullptr);
}
