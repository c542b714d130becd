#pragma once
// The fixture of the menu tests: the test desktop, the test program's copy of the
// right-button menu (resource 202), and an owner window that logs the menu notifications
// and commands it receives as "WM_COMMAND 32768", "WM_INITMENUPOPUP", ...

#include "tests/support/desktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavo::test {

constexpr int kContextMenu = 202;

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HINSTANCE instance() const { return GetModuleHandleA(nullptr); }
    // The log so far, then cleared.
    std::vector<std::string> takeLog();
    std::vector<std::string> commands(); // only the WM_COMMAND entries, then the log is cleared
    // The text of an item by position, with its prefixes.
    static std::string itemText(HMENU menu, int position);

    Desktop desktop{640, 480};
    HWND owner = nullptr;
    HMENU menu = nullptr;  // the loaded resource
    HMENU popup = nullptr; // its position 0

private:
    static LRESULT CALLBACK ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static inline std::vector<std::string>* s_log = nullptr;
    std::vector<std::string> m_log;
};

} // namespace kavo::test
