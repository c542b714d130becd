/*
 * Sets up an owner window and a loaded menu for the menu tests, and turns the owner's menu
 * messages into text. The static ownerProc reaches the running test only through s_log, which
 * SetUp points at m_log and TearDown clears. Tests then read the entries with takeLog or commands,
 * and both empty the log.
 */
#include "tests/platform/win/menus/menu_fixture.h"

namespace kavo::test {

namespace {
constexpr char kOwnerClass[] = "KavoMenuOwner";
} // namespace

void MenuTest::SetUp() {
    // Set before the window exists, so messages sent during its creation already find a log.
    s_log = &m_log;
    WNDCLASS wc{};
    wc.lpfnWndProc = ownerProc;
    wc.lpszClassName = kOwnerClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClass(&wc);
    owner = CreateWindowEx(0, kOwnerClass, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                           480, nullptr, nullptr, nullptr, nullptr);
    menu = LoadMenuA(instance(), MAKEINTRESOURCE(kContextMenu));
    popup = GetSubMenu(menu, 0);
    desktop.pump();
}

void MenuTest::TearDown() {
    // A test may have destroyed the menu itself, so the handle is checked first. popup needs no
    // call of its own, as DestroyMenu takes submenus with it.
    if (IsMenu(menu))
        DestroyMenu(menu);
    s_log = nullptr;
}

LRESULT CALLBACK MenuTest::ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (s_log) {
        switch (message) {
        case WM_COMMAND:
            s_log->push_back("WM_COMMAND " + std::to_string(LOWORD(wParam)));
            break;
        case WM_INITMENUPOPUP:
            s_log->push_back("WM_INITMENUPOPUP");
            break;
        case WM_ENTERMENULOOP:
            s_log->push_back("WM_ENTERMENULOOP");
            break;
        case WM_EXITMENULOOP:
            s_log->push_back("WM_EXITMENULOOP");
            break;
        default:
            break;
        }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

std::vector<std::string> MenuTest::takeLog() {
    // Posted messages are delivered first, so a WM_COMMAND still in the queue is included.
    desktop.pump();
    return std::exchange(m_log, {});
}

// Entries of other kinds are discarded, not kept for a later takeLog.
std::vector<std::string> MenuTest::commands() {
    std::vector<std::string> found;
    for (const std::string& entry : takeLog())
        if (entry.rfind("WM_COMMAND", 0) == 0)
            found.push_back(entry);
    return found;
}

std::string MenuTest::itemText(HMENU menu, int position) {
    char buffer[256] = {};
    GetMenuStringA(menu, UINT(position), buffer, sizeof buffer, MF_BYPOSITION);
    return buffer;
}

} // namespace kavo::test
