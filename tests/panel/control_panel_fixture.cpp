/*
 * Builds the control in the test container, finds its panel window and turns item ids into screen
 * points, texts and pixel comparisons for the panel tests. createPanel must run first, because the
 * other helpers look items up under the panel handle it stores. Input goes to screen points and
 * images are read back from the simulated desktop, so a test sees what a viewer would see.
 */
#include "tests/panel/control_panel_fixture.h"

#include "platform/afx.h"
#include "platform/afx/load_image.h"
#include "platform/ole/variant.h"

#include <algorithm>

namespace kavo::test {

void PanelTest::createPanel(int width, int height, Players players) {
    registerPlayers(players);
    control = create(width, height);
    ASSERT_TRUE(control);
    // The panel is recognised as the child that contains the play button, not by its class or its
    // place among the children.
    for (HWND child = GetWindow(control->window(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, kavo::panel::kPlayId))
            m_panel = child;
    ASSERT_TRUE(m_panel) << "the control has its panel";
    desktop().pump();
}

void PanelTest::openUnit(int seconds, std::int64_t ms, const std::string& extra) {
    openSim(*control, "duration=" + std::to_string(seconds) + extra, ms);
}

RECT PanelTest::itemRect(int id) const {
    RECT rect{};
    GetWindowRect(item(id), &rect);
    // Both corners are converted in one call, from the screen (null) to the panel's client area.
    MapWindowPoints(nullptr, m_panel, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

POINT PanelTest::centreOf(int id) const {
    RECT rect{};
    GetWindowRect(item(id), &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

POINT PanelTest::pointOf(int id, int x, int y) const {
    POINT point{x, y};
    ClientToScreen(item(id), &point);
    return point;
}

int PanelTest::focusedItem() const {
    HWND focus = GetFocus();
    return focus && GetParent(focus) == m_panel ? GetDlgCtrlID(focus) : 0;
}

std::string PanelTest::textOf(int id) const {
    char text[512] = {};
    GetWindowTextA(item(id), text, sizeof text);
    return fromAnsi(text);
}

bool PanelTest::shows(int id, UINT bitmap) {
    // The control module's own bitmap (the test program has none: the panel must find its
    // module's resources whoever dispatches its messages).
    HBITMAP image = LoadBitmapA(GetModuleHandleA(kProbeModule), MAKEINTRESOURCE(bitmap));
    // A missing bitmap counts as not shown, so a wrong resource id fails the test.
    if (!image)
        return false;
    BITMAP info{};
    GetObject(image, sizeof info, &info);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, image);
    RECT rect{};
    GetWindowRect(item(id), &rect);
    const int width = std::min<int>(rect.right - rect.left, info.bmWidth);
    const int height = std::min<int>(rect.bottom - rect.top, info.bmHeight);
    // An item without area must not pass as a match just because no pixel was compared.
    bool same = width > 0 && height > 0;
    for (int y = 0; same && y < height; ++y)
        for (int x = 0; same && x < width; ++x)
            same = GetPixel(memory, x, y) == desktop().color(rect.left + x, rect.top + y);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(image);
    return same;
}

} // namespace kavo::test
