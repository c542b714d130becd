/*
 * Gives the slider tests a parent window on a test desktop, with helpers that create trackbars in
 * it, skin them and read pixels back at client coordinates. The window procedure is a free
 * function with no pointer to the fixture, so it records into the static s_log, which the
 * constructor empties before the parent exists. The attach helpers subclass the trackbar first,
 * then skin it, then set its range and page size.
 */
#include "tests/skin/skin_fixture.h"

#include "tests/support/parent_window.h"

namespace kavo::skin::testing {

ParentLog SkinTest::s_log;

namespace {

constexpr char kParentClass[] = "SkinSkinTestParent";
constexpr int kParentMargin = 10;

LRESULT CALLBACK parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kavo::panel::WM_PANEL_SEEKSLIDER:
    case kavo::panel::WM_PANEL_VOLUMESLIDER:
        SkinTest::s_log.notes.push_back({message, wParam});
        return 1;
    case WM_HSCROLL:
        // The low word is the scroll code, such as TB_THUMBPOSITION; the rest of wParam is
        // dropped.
        SkinTest::s_log.scrollCodes.push_back(LOWORD(wParam));
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

SkinTest::SkinTest(int screenWidth, int screenHeight) : m_desktop(screenWidth, screenHeight) {
    s_log = ParentLog{};
    m_parent = kavo::test::makeParentWindow(
        kParentClass, parentProc,
        {kParentMargin, kParentMargin, screenWidth - kParentMargin, screenHeight - kParentMargin});
    m_desktop.pump();
}

SkinTest::~SkinTest() {
    if (m_parent) {
        // Destroys the child trackbars too, while m_seek and m_volume still exist.
        DestroyWindow(m_parent);
    }
}

void SkinTest::attach(CSkinSlider& slider, int x, int y, int width, UINT options) {
    HWND hwnd = CreateWindowEx(0, TRACKBAR_CLASS, "", kSliderStyle, x, y, width, kSliderHeight,
                               m_parent, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(slider.SubclassWindow(hwnd));
    slider.InitSkin(IDB_SLIDER_CHANNEL, IDB_SLIDER_THUMB, IDB_SLIDER_THUMB, options);
}

void SkinTest::attachSeek(CSeekSlider& slider, int x, int y, UINT options) {
    attach(slider, x, y, kSeekWidth, options);
    slider.SetRange(0, 10000);
    slider.SetPageSize(10);
    m_desktop.pump();
}

void SkinTest::attachVolume(CVolumeSlider& slider, int x, int y, UINT options) {
    attach(slider, x, y, kVolumeWidth, options);
    slider.SetRange(0, 1000);
    slider.SetPageSize(1000);
    // PressOnTheVolumeThumbMovesItAtOnce counts on this start at the maximum.
    slider.SetThumbPos(1000);
    m_desktop.pump();
}

POINT SkinTest::screenPoint(const CWnd& window, int x, int y) const {
    POINT p{x, y};
    ClientToScreen(window.m_hWnd, &p);
    return p;
}

RECT SkinTest::thumbOf(const CSkinSlider& slider) const {
    RECT r{};
    slider.GetThumbRect(&r);
    return r;
}

POINT SkinTest::onThumb(const CSkinSlider& slider) const {
    const RECT r = thumbOf(slider);
    // A thumb at columns 10 to 16 and rows 0 to 9 gives client point (13, 5).
    return screenPoint(slider, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

COLORREF SkinTest::colorAt(const CWnd& window, int x, int y) const {
    const POINT p = screenPoint(window, x, y);
    return m_desktop.color(p.x, p.y);
}

} // namespace kavo::skin::testing
