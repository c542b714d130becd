#include "tests/panel/widget_fixture.h"

#include <vector>

namespace kavo::panel::testing {

BEGIN_MESSAGE_MAP(StandInPanel, CWnd)
ON_MESSAGE(WM_PANEL_BUTTONHOVER, OnButtonHover)
ON_MESSAGE(WM_PANEL_EDITKILLFOCUS, OnEditKillFocus)
ON_MESSAGE(WM_PANEL_UNITSELECTED, OnUnitSelected)
ON_WM_PAINT()
END_MESSAGE_MAP()

void StandInPanel::OnPaint() {
    // Read before the base paints: painting validates the window, and the bounds would then come
    // back empty.
    CRect update;
    ::GetUpdateRect(m_hWnd, &update, FALSE);
    paints.push_back(update);
    CWnd::OnPaint();
}

LRESULT StandInPanel::OnButtonHover(WPARAM, LPARAM) {
    ++hoverMessages;
    if (onHover)
        onHover();
    return 1;
}

LRESULT StandInPanel::OnEditKillFocus(WPARAM, LPARAM) {
    ++killFocusMessages;
    return 0;
}

LRESULT StandInPanel::OnUnitSelected(WPARAM, LPARAM) {
    ++unitSelectedMessages;
    return 0;
}

WidgetTest::WidgetTest(int screenWidth, int screenHeight) : desktop(screenWidth, screenHeight) {
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(panel.CreateEx(0, AfxRegisterWndClass(0, nullptr, m_background), "panel",
                               WS_POPUP | WS_VISIBLE, kPanelOrigin.x, kPanelOrigin.y, kPanelWidth,
                               kPanelHeight, nullptr, nullptr));
    desktop.pump();
}

WidgetTest::~WidgetTest() {
    // Runs while the desktop, the brush and the panel object still exist; members are destroyed
    // after this body.
    panel.DestroyWindow();
}

POINT WidgetTest::onPanel(int x, int y) const {
    return {kPanelOrigin.x + x, kPanelOrigin.y + y};
}

CRect WidgetTest::screenRect(const CWnd& wnd) const {
    CRect r;
    wnd.GetWindowRect(&r);
    return r;
}

POINT WidgetTest::centreOf(const CWnd& wnd) const {
    const CRect r = screenRect(wnd);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

CSize WidgetTest::sizeOf(const CWnd& wnd) const {
    const CRect r = screenRect(wnd);
    return {r.Width(), r.Height()};
}

std::string WidgetTest::textOf(const CWnd& wnd) const {
    CString text;
    wnd.GetWindowText(text);
    return std::string(LPCSTR(text));
}

bool WidgetTest::shows(const CWnd& wnd, UINT id) const {
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(id))
        return false;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap* previous = memory.SelectObject(&bitmap);
    const CRect r = screenRect(wnd);
    bool same = true;
    // Compares the overlap from the top left corner and stops at the first differing pixel.
    for (int y = 0; same && y < std::min<int>(r.Height(), info.bmHeight); ++y)
        for (int x = 0; same && x < std::min<int>(r.Width(), info.bmWidth); ++x)
            same = memory.GetPixel(x, y) == desktop.color(r.left + x, r.top + y);
    memory.SelectObject(previous);
    return same;
}

int WidgetTest::countColour(const CRect& rect, COLORREF c) const {
    int count = 0;
    // Right and bottom are exclusive, so a 60 by 11 rectangle reads 660 pixels.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            count += desktop.color(x, y) == c ? 1 : 0;
    return count;
}

void WidgetTest::makeButton(CSkinButton& button, UINT id, int x, int y, int width, int height) {
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW,
                              CRect(x, y, x + width, y + height), &panel, id));
}

} // namespace kavo::panel::testing
