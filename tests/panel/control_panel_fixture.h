#pragma once
// The control panel as a viewer meets it: the probing control module with the simulated
// media players in the test container, the panel found under the control window, input at
// screen points of its items, and what the panel's items show.

#include "tests/support/control_fixture.h"

#include "panel/panel_items.h"

#include "platform/controls/commctrl.h"

#include <string>

namespace kavo::test {

class PanelTest : public ControlTest {
protected:
    PanelTest() = default;
    PanelTest(int desktopWidth, int desktopHeight) : ControlTest(desktopWidth, desktopHeight) {}

    // Creates the control at the size given, with both players (or only the 6.4 one).
    void createPanel(int width = kWidth, int height = kHeight, Players players = Players::Both);
    // FileOpen of simulated media of `seconds`, then `ms` of the clock.
    void openUnit(int seconds, std::int64_t ms = 0, const std::string& extra = "");

    HWND panel() const { return m_panel; }
    HWND item(int id) const { return GetDlgItem(m_panel, id); }
    // The item's rectangle in the panel's client coordinates.
    RECT itemRect(int id) const;
    // A point of the item on the screen: its centre, or (x, y) of its client area.
    POINT centreOf(int id) const;
    POINT pointOf(int id, int x, int y) const;
    void click(int id) { desktop().click(centreOf(id)); }
    std::string textOf(int id) const;
    LRESULT sendTo(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessage(item(id), message, wParam, lParam);
    }
    // Whether the item's pixels on the screen are exactly those of bitmap resource `bitmap`
    // (as far as the item covers it).
    bool shows(int id, UINT bitmap);
    // The buffering bar's position and a slider's position.
    int barPosition() const { return int(sendTo(kavo::panel::kBufferingBarId, PBM_GETPOS)); }
    int sliderPosition(int id) const { return int(sendTo(id, TBM_GETPOS)); }
    // The item that has the keyboard focus (0 for none or a window that is no item).
    int focusedItem() const;

private:
    HWND m_panel = nullptr;
};

// The panel of a control 800 pixels wide on an 800 x 600 desktop.
class WidePanelTest : public PanelTest {
protected:
    WidePanelTest() : PanelTest(800, 600) {}
};

} // namespace kavo::test
