// The last-error values that failing window calls leave, and InSendMessage.
#include "tests/platform/win/test_windows.h"

#include <functional>

using kavo::test::WindowTest;

namespace {

// One row of the table below. The callable makes the call and also judges its result, since the
// value that means failure differs: FALSE, a null handle or 0.
struct FailingCall {
    const char* name;
    std::function<bool(HWND stale, HWND live)> fails; // true when the call reported failure
    DWORD error;
};

} // namespace

// Runs each row against a destroyed window and a living one, and expects both the failure result
// and its error code. For SendMessage, GetWindowLong and ShowWindow a zero result can also be an
// ordinary answer, so there the error code is the real evidence.
TEST_F(WindowTest, FailingWindowCallsSetTheLastErrorAsWindowsDocuments) {
    HWND live = make("live", WS_POPUP, {0, 0, 50, 50});
    HWND stale = make("stale", WS_POPUP, {0, 0, 50, 50});
    // A handle that was once valid is used as the stale one, so the calls meet a destroyed window
    // and not an invented number.
    ASSERT_TRUE(DestroyWindow(stale));
    // These only give the calls somewhere to write; their contents are never compared.
    RECT r;
    POINT p{};
    PAINTSTRUCT ps;
    // Rows that need a valid window, such as the index checks and the missing dialog item, take
    // the second argument. The last row relies on a window of kRecordingClass still existing when
    // it runs, so live must not be destroyed earlier.
    const FailingCall calls[] = {
        {"CreateWindowEx, unknown class",
         [](HWND, HWND) {
             return !CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                    nullptr, nullptr);
         },
         ERROR_CANNOT_FIND_WND_CLASS},
        {"CreateWindowEx, child of a stale parent",
         [](HWND s, HWND) {
             // WS_CHILD needs a parent, and the two ways of lacking one differ: a stale handle is
             // an invalid window handle, while a null parent in the next row gives
             // ERROR_TLW_WITH_WSCHILD.
             return !CreateWindowEx(0, kavo::test::kRecordingClass, "", WS_CHILD, 0, 0, 1, 1, s,
                                    nullptr, nullptr, nullptr);
         },
         ERROR_INVALID_WINDOW_HANDLE},
        {"CreateWindowEx, child without a parent",
         [](HWND, HWND) {
             return !CreateWindowEx(0, kavo::test::kRecordingClass, "", WS_CHILD, 0, 0, 1, 1,
                                    nullptr, nullptr, nullptr, nullptr);
         },
         ERROR_TLW_WITH_WSCHILD},
        {"DestroyWindow", [](HWND s, HWND) { return !DestroyWindow(s); },
         ERROR_INVALID_WINDOW_HANDLE},
        {"DestroyWindow, the desktop",
         [](HWND, HWND) { return !DestroyWindow(GetDesktopWindow()); }, ERROR_ACCESS_DENIED},
        {"SendMessage", [](HWND s, HWND) { return SendMessage(s, WM_USER, 0, 0) == 0; },
         ERROR_INVALID_WINDOW_HANDLE},
        {"PostMessage", [](HWND s, HWND) { return !PostMessage(s, WM_USER, 0, 0); },
         ERROR_INVALID_WINDOW_HANDLE},
        {"SetWindowPos",
         [](HWND s, HWND) { return !SetWindowPos(s, nullptr, 0, 0, 1, 1, SWP_NOZORDER); },
         ERROR_INVALID_WINDOW_HANDLE},
        {"ShowWindow", [](HWND s, HWND) { return !ShowWindow(s, SW_SHOW); },
         ERROR_INVALID_WINDOW_HANDLE},
        {"GetClientRect", [&](HWND s, HWND) { return !GetClientRect(s, &r); },
         ERROR_INVALID_WINDOW_HANDLE},
        {"GetWindowRect", [&](HWND s, HWND) { return !GetWindowRect(s, &r); },
         ERROR_INVALID_WINDOW_HANDLE},
        {"ClientToScreen", [&](HWND s, HWND) { return !ClientToScreen(s, &p); },
         ERROR_INVALID_WINDOW_HANDLE},
        {"GetWindowLong", [](HWND s, HWND) { return GetWindowLong(s, GWL_STYLE) == 0; },
         ERROR_INVALID_WINDOW_HANDLE},
        {"GetWindowLong, index past the extra bytes",
         [](HWND, HWND l) { return GetWindowLong(l, 4096) == 0; }, ERROR_INVALID_INDEX},
        {"SetWindowLong, negative index",
         [](HWND, HWND l) { return SetWindowLong(l, -1000, 1) == 0; }, ERROR_INVALID_INDEX},
        {"GetParent", [](HWND s, HWND) { return !GetParent(s); }, ERROR_INVALID_WINDOW_HANDLE},
        {"GetDlgItem, stale dialog", [](HWND s, HWND) { return !GetDlgItem(s, 1); },
         ERROR_INVALID_WINDOW_HANDLE},
        {"GetDlgItem, no such item", [](HWND, HWND l) { return !GetDlgItem(l, 1234); },
         ERROR_CONTROL_ID_NOT_FOUND},
        {"SetWindowText", [](HWND s, HWND) { return !SetWindowText(s, "x"); },
         ERROR_INVALID_WINDOW_HANDLE},
        {"InvalidateRect", [](HWND s, HWND) { return !InvalidateRect(s, nullptr, TRUE); },
         ERROR_INVALID_WINDOW_HANDLE},
        {"BeginPaint", [&](HWND s, HWND) { return !BeginPaint(s, &ps); },
         ERROR_INVALID_WINDOW_HANDLE},
        {"GetDC", [](HWND s, HWND) { return !GetDC(s); }, ERROR_INVALID_WINDOW_HANDLE},
        {"SetFocus", [](HWND s, HWND) { return !SetFocus(s); }, ERROR_INVALID_WINDOW_HANDLE},
        {"SetCapture", [](HWND s, HWND) { return !SetCapture(s); }, ERROR_INVALID_WINDOW_HANDLE},
        {"SetTimer", [](HWND s, HWND) { return !SetTimer(s, 1, 100, nullptr); },
         ERROR_INVALID_WINDOW_HANDLE},
        {"UnregisterClass, unknown",
         [](HWND, HWND) { return !UnregisterClass("NoSuchClass", nullptr); },
         ERROR_CLASS_DOES_NOT_EXIST},
        {"UnregisterClass, windows left",
         [](HWND, HWND) { return !UnregisterClass(kavo::test::kRecordingClass, nullptr); },
         ERROR_CLASS_HAS_WINDOWS},
    };
    for (const FailingCall& call : calls) {
        // Many neighbouring rows expect the same code. Without this reset a call that set nothing
        // would pass on the value left by the row before.
        SetLastError(ERROR_SUCCESS);
        EXPECT_TRUE(call.fails(stale, live)) << call.name;
        EXPECT_EQ(GetLastError(), call.error) << call.name;
    }
}

TEST_F(WindowTest, RegisteringAClassTwiceSaysItExists) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "TwiceRegistered";
    // The first registration has to succeed, or the failure checked below would say nothing about
    // duplicates.
    ASSERT_TRUE(RegisterClass(&wc));
    // Clears the error so that the code read afterwards can come only from the second
    // registration.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(RegisterClass(&wc));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
}

// Sends on the one user-interface thread are direct calls, never inter-thread sends.
TEST_F(WindowTest, InSendMessageIsFalseForSendsOfTheSameThread) {
    HWND hwnd = make("w", WS_POPUP, {0, 0, 10, 10});
    // Starts as TRUE, so the test fails if the handler never runs.
    BOOL inside = TRUE;
    on(hwnd, WM_USER + 9, [&](HWND, WPARAM, LPARAM) {
        inside = InSendMessage();
        return LRESULT(1);
    });
    // The result 1 is the handler's own return value, which shows that the send reached it and
    // came back with its answer.
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 9, 0, 0), 1);
    EXPECT_FALSE(inside);
    // Asked again outside a message handler, where the answer must be the same.
    EXPECT_FALSE(InSendMessage());
}
