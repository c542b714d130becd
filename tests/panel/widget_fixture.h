#pragma once
// The panel widgets on the test desktop: a parent window standing in for the panel, which
// counts the messages its widgets send it, reflects their notifications as the class
// library does and can repaint its skinned buttons on a hover message as the panel does.
// The skin bitmaps are packed into the test program from res/.

#include "panel/panel_messages.h"
#include "panel/skin_button.h"
#include "panel/skin_combo_box.h"
#include "panel/skin_edit.h"
#include "platform/afx.h"
#include "tests/support/desktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kavo::panel::testing {

// The panel's background colour, also what the panel gives its edits and list.
constexpr COLORREF kPanelColour = RGB(178, 180, 165);
// The stand-in panel's own background, unlike anything the widgets paint.
constexpr COLORREF kParentColour = RGB(255, 255, 255);

class StandInPanel : public CWnd {
public:
    int hoverMessages = 0;
    int killFocusMessages = 0;
    int unitSelectedMessages = 0;
    // Run on every hover message (the panel repaints its hover buttons there).
    std::function<void()> onHover;
    // The bounds of the update region of every paint.
    std::vector<CRect> paints;

protected:
    afx_msg void OnPaint();
    afx_msg LRESULT OnButtonHover(WPARAM, LPARAM);
    afx_msg LRESULT OnEditKillFocus(WPARAM, LPARAM);
    afx_msg LRESULT OnUnitSelected(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

class WidgetTest : public ::testing::Test {
protected:
    explicit WidgetTest(int screenWidth = 960, int screenHeight = 560);
    ~WidgetTest() override;

    // A point of the panel's client area, on the screen.
    POINT onPanel(int x, int y) const;
    POINT centreOf(const CWnd& wnd) const;
    // The window's rectangle on the screen.
    CRect screenRect(const CWnd& wnd) const;
    CSize sizeOf(const CWnd& wnd) const;

    std::string textOf(const CWnd& wnd) const;

    // True when the window's pixels on the screen are exactly bitmap resource `id`'s
    // (the part the window covers).
    bool shows(const CWnd& wnd, UINT id) const;
    // How many pixels of `rect` (screen) have colour `c`.
    int countColour(const CRect& rect, COLORREF c) const;

    // Makes a skinned button at (x, y) of the panel with the size given.
    void makeButton(CSkinButton& button, UINT id, int x, int y, int width, int height);

    static constexpr POINT kPanelOrigin{20, 20};
    static constexpr int kPanelWidth = 900;
    static constexpr int kPanelHeight = 500;

    test::Desktop desktop;
    bool controls = (InitCommonControls(), true);
    CBrush m_background{kParentColour};
    StandInPanel panel;
};

} // namespace kavo::panel::testing
