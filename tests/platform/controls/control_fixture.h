#pragma once
// A test desktop with a parent window that records what its child controls tell it
// (WM_COMMAND, WM_DRAWITEM, WM_HSCROLL and the colour requests) and answers the colour
// requests with a brush of its own when asked to.

#include "platform/controls/controls.h"
#include "platform/win32.h"
#include "tests/support/desktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavo::controls::testing {

struct Command {
    int id;
    WORD code;
    HWND from;
};

struct DrawItem {
    UINT action;
    UINT state;
    HWND hwnd;
};

struct Scroll {
    WORD code;
    WORD position;
    HWND from;
};

struct ParentLog {
    std::vector<Command> commands;
    std::vector<DrawItem> draws;
    std::vector<Scroll> scrolls;
    std::vector<UINT> colorRequests;
    HBRUSH answerBrush = nullptr; // answered to every colour request when set
    COLORREF answerText = 0;
    // Owner-drawn buttons are filled with this colour, or its inverse while selected.
    COLORREF ownerFill = RGB(40, 120, 200);

    int count(WORD code) const;
    std::vector<WORD> codes() const;
};

class ControlTest : public ::testing::Test {
protected:
    ControlTest();
    ~ControlTest() override;

    HWND create(LPCSTR className, LPCSTR text, DWORD style, int x, int y, int width, int height,
                int id);
    // The centre of a child window, in screen coordinates.
    POINT centreOf(HWND hwnd) const;
    POINT screenPoint(HWND hwnd, int x, int y) const;
    std::string textOf(HWND hwnd) const;

    test::Desktop m_desktop{640, 480};
    HWND m_parent = nullptr;

public:
    // What the parent window recorded; one test runs at a time.
    static ParentLog s_log;
};

} // namespace kavo::controls::testing
