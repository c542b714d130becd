/*
 * Lets a test watch and answer the messages that reach its windows. SetUp registers two window
 * classes with one shared procedure and points a static pointer at the running fixture, through
 * which the procedure finds the messages to log and the handlers to call. Messages without a
 * handler go to DefWindowProc. Windows are named by make(), already during their creation, so the
 * log can tell them apart from their first message on. SetUp has to run before a window is made,
 * and a fixture that overrides it must call it first.
 */
#include "tests/platform/win/test_windows.h"

#include <map>

namespace kavo::test {

WindowTest* WindowTest::s_current = nullptr;

std::string messageName(UINT message) {
    static const std::map<UINT, std::string> names{
        {WM_CREATE, "WM_CREATE"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_PAINT, "WM_PAINT"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_NCPAINT, "WM_NCPAINT"},
        {WM_TIMER, "WM_TIMER"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
        {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
        {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
        {WM_SETTEXT, "WM_SETTEXT"},
        {WM_CLOSE, "WM_CLOSE"},
    };
    auto it = names.find(message);
    if (it != names.end())
        return it->second;
    // Covers everything from WM_USER upwards, so a WM_APP message appears as an offset too: WM_APP
    // + 0 gives "WM_USER+31744".
    if (message >= WM_USER)
        return "WM_USER+" + std::to_string(message - WM_USER);
    return "0x" + std::to_string(message);
}

void WindowTest::SetUp() {
    s_current = this;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = recordingProc;
    // Win32 takes a system colour index plus one in place of a brush handle; the added one keeps
    // index zero distinct from "no brush".
    wc.hbrBackground = reinterpret_cast<HBRUSH>(ULONG_PTR(COLOR_WINDOW + 1));
    wc.lpszClassName = kRecordingClass;
    wc.cbWndExtra = 16;
    ASSERT_NE(RegisterClass(&wc), 0);
    // The structure is reused, so the plain class keeps the same procedure and extra bytes and
    // differs in style, brush and name.
    wc.style = 0;
    wc.hbrBackground = nullptr;
    wc.lpszClassName = kPlainClass;
    ASSERT_NE(RegisterClass(&wc), 0);
}

void WindowTest::TearDown() {
    // The maps and the log are declared after desktop and so are destroyed before it. With the
    // pointer cleared, a message arriving during that destruction gets default processing instead
    // of reaching members that are gone.
    s_current = nullptr;
}

HWND WindowTest::make(const std::string& name, DWORD style, RECT r, HWND parent, int id,
                      const char* className, DWORD exStyle) {
    // CreateWindowEx sends messages such as WM_NCCREATE before it returns the handle. nameOf()
    // uses this pending name for a handle it does not know yet, so those messages are logged under
    // the right name.
    m_pendingName = name;
    HWND hwnd = CreateWindowEx(exStyle, className, name.c_str(), style, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, parent,
                               reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
    m_pendingName.clear();
    if (hwnd)
        m_names[hwnd] = name;
    return hwnd;
}

std::vector<std::string> WindowTest::takeLog() {
    std::vector<std::string> log;
    log.swap(m_log);
    return log;
}

const std::string& WindowTest::nameOf(HWND hwnd) {
    auto it = m_names.find(hwnd);
    if (it == m_names.end() && !m_pendingName.empty())
        it = m_names.emplace(hwnd, m_pendingName).first;
    // The function returns a reference, so the fallback needs static storage to outlive the call.
    static const std::string unknown = "?";
    return it == m_names.end() ? unknown : it->second;
}

LRESULT CALLBACK WindowTest::recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowTest* test = s_current;
    if (!test)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // Logged before the handler runs, so messages the handler sends come after this one in the
    // log.
    if (test->m_recorded.count(message))
        test->m_log.push_back(test->nameOf(hwnd) + ":" + messageName(message));
    auto it = test->m_handlers.find({hwnd, message});
    if (it != test->m_handlers.end()) {
        Handler handler = it->second; // the handler may replace itself
        return handler(hwnd, wParam, lParam);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace kavo::test
