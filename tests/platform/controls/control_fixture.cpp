/*
 * Hosts the parent window that control tests create their children in, and records what those
 * children send it. The window procedure has no access to the test object, so it writes to the
 * static s_log, which is reset before and after each test. The helpers create a child, pump until
 * its first messages have been handled, and turn positions in a child into the screen coordinates
 * that the desktop's mouse needs.
 */
#include "tests/platform/controls/control_fixture.h"

#include "tests/support/parent_window.h"

namespace kavo::controls::testing {

ParentLog ControlTest::s_log;

int ParentLog::count(WORD code) const {
    int n = 0;
    for (const Command& c : commands) {
        n += c.code == code ? 1 : 0;
    }
    return n;
}

std::vector<WORD> ParentLog::codes() const {
    std::vector<WORD> result;
    for (const Command& c : commands) {
        result.push_back(c.code);
    }
    return result;
}

namespace {

constexpr char kParentClass[] = "ControlsTestParent";

LRESULT CALLBACK parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ParentLog& log = ControlTest::s_log;
    switch (message) {
    case WM_COMMAND:
        // The low word of wParam is the control's id, the high word its notification code, and
        // lParam the control's window.
        log.commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return 0;
    case WM_DRAWITEM: {
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        log.draws.push_back({dis->itemAction, dis->itemState, dis->hwndItem});
        // The mask keeps the top byte of the inverted COLORREF zero. RGB(40, 120, 200) becomes
        // RGB(215, 135, 55).
        const COLORREF fill =
            (dis->itemState & ODS_SELECTED) ? (~log.ownerFill & 0xFFFFFF) : log.ownerFill;
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(dis->hDC, &dis->rcItem, brush);
        DeleteObject(brush);
        return TRUE;
    }
    case WM_HSCROLL:
        log.scrolls.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
        log.colorRequests.push_back(message);
        // The request is logged above whether or not it is answered. The control only borrows the
        // brush, and the transparent mode lets it show behind the text.
        if (log.answerBrush) {
            SetTextColor(reinterpret_cast<HDC>(wParam), log.answerText);
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(log.answerBrush);
        }
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

ControlTest::ControlTest() {
    // Reset before the window is made, since parentProc can already be called during creation.
    s_log = ParentLog{};
    m_parent = kavo::test::makeParentWindow(kParentClass, parentProc, {0, 0, 640, 480});
    m_desktop.pump();
}

ControlTest::~ControlTest() {
    // The log owns the brush, so a test must not delete it. It is deleted before the reset below,
    // which would lose the handle.
    DeleteObject(s_log.answerBrush);
    s_log = ParentLog{};
}

HWND ControlTest::create(LPCSTR className, LPCSTR text, DWORD style, int x, int y, int width,
                         int height, int id) {
    // For a child window the menu argument carries the control's id, which comes back in
    // WM_COMMAND.
    HWND hwnd = CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                               height, m_parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr) << className;
    m_desktop.pump();
    return hwnd;
}

POINT ControlTest::centreOf(HWND hwnd) const {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT ControlTest::screenPoint(HWND hwnd, int x, int y) const {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

std::string ControlTest::textOf(HWND hwnd) const {
    // Text beyond 255 bytes is cut, as the last byte is kept for the terminator.
    char buffer[256] = {};
    GetWindowText(hwnd, buffer, sizeof buffer);
    return buffer;
}

} // namespace kavo::controls::testing
