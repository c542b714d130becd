#pragma once
// The fixture of the dialog and message-box tests: the test desktop, the standard controls
// (registered again after the desktop's reset, as the platform registers them at load),
// an owner window, the test program's own dialog templates, and a dialog procedure that
// ends on IDOK and IDCANCEL and lets a test choose WM_INITDIALOG's answer.

#include "tests/support/desktop.h"

#include <gtest/gtest.h>

#include <functional>

namespace kavo::test {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;

    static INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    // The rectangle of `hwnd` in the client coordinates of its parent.
    static RECT rectInParent(HWND hwnd);
    // The centre of `hwnd` on the screen.
    static POINT centreOf(HWND hwnd);
    HINSTANCE instance() const;

    Desktop desktop{640, 480};
    HWND owner = nullptr;

    // What the dialog procedure does on WM_INITDIALOG; its answer is WM_INITDIALOG's.
    static inline std::function<INT_PTR(HWND)> s_onInit;
    static inline std::function<INT_PTR(HDC)> s_onCtlColor;
    static inline int s_initCount = 0;
};

} // namespace kavo::test
