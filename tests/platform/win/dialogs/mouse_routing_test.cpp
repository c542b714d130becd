// The mouse passes windows that answer WM_NCHITTEST with HTTRANSPARENT: a group box laid over
// an edit and a button leaves clicks and moves to them, and to the dialog beneath its inside.
#include "tests/platform/win/dialogs/dialog_fixture.h"

#include <map>
#include <utility>
#include <vector>

using kavo::test::DialogTest;

namespace {

constexpr int kFramed = 130, kFrame = 131, kEdit = 132, kButton = 133;

// The mouse messages each watched window received, by control id (0 for the dialog).
std::vector<std::pair<int, UINT>> s_received;
std::map<HWND, WNDPROC> s_procedures;

LRESULT CALLBACK watchingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
        s_received.emplace_back(GetDlgCtrlID(hwnd), message);
    return CallWindowProc(s_procedures[hwnd], hwnd, message, wParam, lParam);
}

void watch(HWND hwnd) {
    s_procedures[hwnd] = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&watchingProc)));
}

} // namespace

TEST_F(DialogTest, GroupBoxLetsTheMouseThroughToTheWindowsBeneath) {
    HWND dialog = CreateDialogParamA(instance(), MAKEINTRESOURCE(kFramed), owner, dialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    desktop.pump();
    HWND frame = GetDlgItem(dialog, kFrame), edit = GetDlgItem(dialog, kEdit),
         button = GetDlgItem(dialog, kButton);
    const POINT onEdit = centreOf(edit), onButton = centreOf(button);
    RECT frameRect;
    GetWindowRect(frame, &frameRect);
    const POINT inFrame{frameRect.left + 8, frameRect.bottom - 8};

    // The frame lies above both: by geometry alone it is the child at their centres.
    POINT client = onEdit;
    ScreenToClient(dialog, &client);
    ASSERT_EQ(ChildWindowFromPoint(dialog, client), frame);
    EXPECT_EQ(SendMessage(frame, WM_NCHITTEST, 0, MAKELPARAM(onEdit.x, onEdit.y)), HTTRANSPARENT);
    EXPECT_EQ(WindowFromPoint(onEdit), edit);
    EXPECT_EQ(WindowFromPoint(onButton), button);
    EXPECT_EQ(WindowFromPoint(inFrame), dialog);

    s_received.clear();
    s_procedures.clear();
    for (HWND hwnd : {dialog, frame, edit, button})
        watch(hwnd);
    desktop.moveTo(onEdit);
    desktop.click(onEdit);
    EXPECT_EQ(GetFocus(), edit);
    desktop.moveTo(onButton);
    desktop.click(onButton);
    EXPECT_EQ(GetFocus(), button);
    desktop.moveTo(inFrame);
    const std::vector<std::pair<int, UINT>> expected = {
        {kEdit, WM_MOUSEMOVE},   {kEdit, WM_LBUTTONDOWN},   {kEdit, WM_LBUTTONUP},
        {kButton, WM_MOUSEMOVE}, {kButton, WM_LBUTTONDOWN}, {kButton, WM_LBUTTONUP},
        {0, WM_MOUSEMOVE},
    };
    // Repeated moves at one point may come more than once; compare without repeats.
    std::vector<std::pair<int, UINT>> seen;
    for (const auto& m : s_received)
        if (seen.empty() || seen.back() != m)
            seen.push_back(m);
    EXPECT_EQ(seen, expected);
    for (const auto& [hwnd, proc] : s_procedures)
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    DestroyWindow(dialog);
}
