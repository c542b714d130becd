#include "tests/skin/skin_fixture.h"

#include <algorithm>

namespace kavo::skin::testing {
namespace {

using kavo::panel::WM_PANEL_SEEKSLIDER;
using kavo::panel::WM_PANEL_VOLUMESLIDER;

constexpr COLORREF kPanelColor = RGB(178, 180, 165);
constexpr COLORREF kDarkTone = RGB(63, 62, 58);
constexpr COLORREF kLightTone = RGB(191, 193, 172);
constexpr COLORREF kChannelFrame = RGB(64, 64, 54);
constexpr COLORREF kThumbBar = RGB(154, 154, 111);

// The row through the middle of the channel and the thumb, and one below both.
constexpr int kChannelRow = 4;
// The thumb fills rows 0 to 9 and the slider is 20 high, so row 15 is off the thumb but still
// inside the window.
constexpr int kBelowRow = 15;

class SkinSliderTest : public SkinTest {};

TEST_F(SkinSliderTest, MouseMappingUsesTheFixedScaleWithoutClamping) {
    attachSeek(m_seek, 20, 20);
    attachVolume(m_volume, 20, 60);
    struct Case {
        const CSkinSlider* slider;
        int x;
        int expected;
    };
    const Case cases[] = {
        {&m_seek, 10, 0},      {&m_seek, 203, 5000}, {&m_seek, 396, 10000}, {&m_seek, 5, -129},
        {&m_seek, 400, 10103}, {&m_volume, 41, 492}, {&m_volume, 73, 1000}, {&m_volume, 10, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.slider->PositionFromX(c.x), c.expected) << "x = " << c.x;
    }
}

TEST_F(SkinSliderTest, ASliderNoWiderThanItsMarginsMapsEveryXToTheStart) {
    attach(m_seek, 20, 20, 20); // W - 2m = 0
    m_seek.SetRange(0, 10000);
    EXPECT_EQ(m_seek.PositionFromX(15), 0);
    m_desktop.click(screenPoint(m_seek, 15, kBelowRow));
    EXPECT_EQ(m_seek.GetPos(), 0);
    EXPECT_EQ(s_log.notes, (std::vector<Note>{{WM_PANEL_SEEKSLIDER, 0}}));
}

TEST_F(SkinSliderTest, ReleaseOverTheSliderSetsThePositionFromX) {
    attachSeek(m_seek, 20, 20);
    attachVolume(m_volume, 20, 60);
    struct Case {
        CSkinSlider* slider;
        UINT message;
        int start;
        int x;
        int expected;
    };
    const Case cases[] = {
        {&m_seek, WM_PANEL_SEEKSLIDER, 10000, 10, 0},
        {&m_seek, WM_PANEL_SEEKSLIDER, 0, 203, 5000},
        {&m_seek, WM_PANEL_SEEKSLIDER, 0, 396, 10000},
        {&m_seek, WM_PANEL_SEEKSLIDER, 10000, 5, 0},   // -129, held at the minimum
        {&m_seek, WM_PANEL_SEEKSLIDER, 0, 400, 10000}, // 10103, held at the maximum
        {&m_volume, WM_PANEL_VOLUMESLIDER, 0, 41, 492},
        {&m_volume, WM_PANEL_VOLUMESLIDER, 0, 73, 1000},
    };
    for (const Case& c : cases) {
        c.slider->SetThumbPos(c.start);
        s_log = ParentLog{};
        // Below the thumb's rectangle: a press there is off the thumb.
        m_desktop.click(screenPoint(*c.slider, c.x, kBelowRow));
        EXPECT_EQ(c.slider->GetPos(), c.expected) << "x = " << c.x;
        EXPECT_EQ(s_log.notes, (std::vector<Note>{{c.message, 0}})) << "x = " << c.x;
        EXPECT_TRUE(s_log.scrollCodes.empty())
            << "the standard control never saw the press, x = " << c.x;
    }
}

TEST_F(SkinSliderTest, ThumbAndFillBandFollowThePosition) {
    attachSeek(m_seek, 20, 20);
    struct Case {
        int position;
        int left;
        COLORREF throughThumb; // the stretched channel's frame is several pixels wide
    };
    for (const Case c : {Case{0, 10, kChannelFrame}, Case{5000, 199, kLightTone},
                         Case{10000, 389, kChannelFrame}}) {
        m_seek.SetThumbPos(c.position);
        m_desktop.pump();
        const RECT thumb = thumbOf(m_seek);
        EXPECT_EQ(thumb.left, c.left) << "position " << c.position;
        EXPECT_EQ(thumb.right - thumb.left, 7);
        EXPECT_EQ(thumb.top, 0);
        EXPECT_EQ(thumb.bottom, 10);
        // The thumb's bars are opaque; its frame and middle column let the channel through.
        EXPECT_EQ(colorAt(m_seek, c.left + 1, kChannelRow), kThumbBar) << "position " << c.position;
        EXPECT_EQ(colorAt(m_seek, c.left + 4, kChannelRow), kThumbBar) << "position " << c.position;
        EXPECT_EQ(colorAt(m_seek, c.left + 3, kChannelRow), c.throughThumb)
            << "position " << c.position;
        // The band: dark from x = 10 up to the thumb, the light channel after it.
        if (c.left > 10) {
            EXPECT_EQ(colorAt(m_seek, 10, kChannelRow), kDarkTone) << "position " << c.position;
            EXPECT_EQ(colorAt(m_seek, c.left - 1, kChannelRow), kDarkTone)
                << "position " << c.position;
            EXPECT_EQ(colorAt(m_seek, c.left - 1, 7), kDarkTone) << "8 rows high";
        } else {
            EXPECT_EQ(colorAt(m_seek, 10, kChannelRow), kChannelFrame) << "no band at the start";
        }
        if (c.left < 389) {
            EXPECT_EQ(colorAt(m_seek, c.left + 10, kChannelRow), kLightTone)
                << "position " << c.position;
            EXPECT_EQ(colorAt(m_seek, 395, kChannelRow), kChannelFrame)
                << "the channel ends at W - 11";
        }
        EXPECT_EQ(colorAt(m_seek, 9, kChannelRow), kPanelColor) << "left of the channel";
        EXPECT_EQ(colorAt(m_seek, 396, kChannelRow), kPanelColor) << "right of the channel";
        EXPECT_EQ(colorAt(m_seek, 300, 8), kPanelColor) << "below the channel";
        EXPECT_EQ(colorAt(m_seek, 200, kBelowRow), kPanelColor);
    }
}

TEST_F(SkinSliderTest, PressOffTheThumbSendsNothingAndTakesNothing) {
    attachSeek(m_seek, 20, 20);
    m_seek.SetThumbPos(0);
    HWND before = GetFocus();
    const POINT channel = screenPoint(m_seek, 200, kChannelRow);
    m_desktop.press(channel);
    m_desktop.advance(1000);
    EXPECT_TRUE(s_log.notes.empty());
    EXPECT_TRUE(s_log.scrollCodes.empty()) << "no paging";
    EXPECT_NE(GetCapture(), m_seek.m_hWnd);
    EXPECT_EQ(GetFocus(), before);
    EXPECT_EQ(m_seek.GetPos(), 0);
    m_desktop.release(channel);
    EXPECT_EQ(s_log.notes, (std::vector<Note>{{WM_PANEL_SEEKSLIDER, 0}}));
    EXPECT_EQ(m_seek.GetPos(), m_seek.PositionFromX(200));
}

// The trackbar's class takes double clicks: the second press of one arrives as
// WM_LBUTTONDBLCLK and must be the same press as the first, off the thumb and on it.
TEST_F(SkinSliderTest, TheSecondPressOfADoubleClickIsAPressLikeTheFirst) {
    attachSeek(m_seek, 20, 20);
    m_seek.SetThumbPos(0);
    HWND before = GetFocus();
    // Below the thumb's rectangle, so both presses are off the thumb wherever it goes.
    m_desktop.doubleClick(screenPoint(m_seek, 200, kBelowRow));
    EXPECT_TRUE(s_log.scrollCodes.empty()) << "no paging";
    EXPECT_EQ(GetFocus(), before);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(s_log.notes, (std::vector<Note>{{WM_PANEL_SEEKSLIDER, 0}, {WM_PANEL_SEEKSLIDER, 0}}));
    EXPECT_EQ(m_seek.GetPos(), m_seek.PositionFromX(200));

    m_desktop.advance(1000);
    s_log = ParentLog{};
    const POINT grab = onThumb(m_seek);
    m_desktop.doubleClick(grab);
    EXPECT_EQ(s_log.notes, (std::vector<Note>{{WM_PANEL_SEEKSLIDER, 1},
                                              {WM_PANEL_SEEKSLIDER, 0},
                                              {WM_PANEL_SEEKSLIDER, 1},
                                              {WM_PANEL_SEEKSLIDER, 0}}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SkinSliderTest, PressOnTheSeekThumbSendsOneThenZero) {
    attachSeek(m_seek, 20, 20);
    m_seek.SetThumbPos(5000);
    const POINT grab = onThumb(m_seek);
    m_desktop.press(grab);
    EXPECT_EQ(s_log.notes, (std::vector<Note>{{WM_PANEL_SEEKSLIDER, 1}}));
    EXPECT_EQ(m_seek.GetPos(), 5000) << "the seek thumb does not move on the press";
    EXPECT_EQ(GetCapture(), m_seek.m_hWnd);
    EXPECT_EQ(GetFocus(), m_seek.m_hWnd);
    const POINT drop{grab.x + 40, grab.y};
    m_desktop.moveTo(drop);
    m_desktop.release(drop);
    EXPECT_EQ(s_log.notes, (std::vector<Note>{{WM_PANEL_SEEKSLIDER, 1}, {WM_PANEL_SEEKSLIDER, 0}}));
    POINT client = drop;
    ScreenToClient(m_seek.m_hWnd, &client);
    EXPECT_EQ(m_seek.GetPos(), m_seek.PositionFromX(client.x));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SkinSliderTest, PressOnTheVolumeThumbMovesItAtOnce) {
    attachVolume(m_volume, 20, 60);
    EXPECT_EQ(m_volume.GetPos(), 1000);
    EXPECT_EQ(thumbOf(m_volume).left, 83 - 17);
    m_volume.SetThumbPos(0);
    const RECT thumb = thumbOf(m_volume);
    const POINT grab = screenPoint(m_volume, thumb.right - 1, kChannelRow);
    m_desktop.press(grab);
    EXPECT_EQ(m_volume.GetPos(), m_volume.PositionFromX(thumb.right - 1));
    EXPECT_GT(m_volume.GetPos(), 0);
    EXPECT_EQ(s_log.notes, (std::vector<Note>{{WM_PANEL_VOLUMESLIDER, 1}}));
    m_desktop.release(screenPoint(m_volume, 41, kChannelRow));
    EXPECT_EQ(m_volume.GetPos(), 492);
    EXPECT_EQ(s_log.notes,
              (std::vector<Note>{{WM_PANEL_VOLUMESLIDER, 1}, {WM_PANEL_VOLUMESLIDER, 0}}));
}

TEST_F(SkinSliderTest, EveryKeySendsZero) {
    attachSeek(m_seek, 20, 20);
    m_seek.SetThumbPos(5000);
    SetFocus(m_seek.m_hWnd);
    m_desktop.pump();
    struct Case {
        int key;
        int expected;
    };
    const Case cases[] = {
        {VK_RIGHT, 5001}, {VK_LEFT, 5000}, {VK_NEXT, 5010},   {VK_PRIOR, 5000}, {VK_END, 10000},
        {VK_END, 10000},  {'A', 10000},    {VK_SPACE, 10000}, {VK_HOME, 0},
    };
    for (const Case& c : cases) {
        s_log.notes.clear();
        m_desktop.key(c.key);
        EXPECT_EQ(m_seek.GetPos(), c.expected) << "key " << c.key;
        EXPECT_EQ(s_log.notes, (std::vector<Note>{{WM_PANEL_SEEKSLIDER, 0}})) << "key " << c.key;
    }
    // The thumb is drawn where the keys left it.
    EXPECT_EQ(colorAt(m_seek, 11, kChannelRow), kThumbBar);
}

// The standard control's own thumb lies elsewhere than the skinned one near either end; a
// press on the skinned thumb must still start tracking, never paging.
TEST_F(SkinSliderTest, PressesHeldOnTheSkinnedThumbDragAndNeverPage) {
    attachSeek(m_seek, 20, 20);
    for (const int position : {0, 5000, 10000}) {
        m_seek.SetThumbPos(position);
        s_log = ParentLog{};
        const POINT grab = onThumb(m_seek);
        m_desktop.press(grab);
        m_desktop.advance(1000); // a paging press would repeat meanwhile
        EXPECT_EQ(GetCapture(), m_seek.m_hWnd) << "position " << position;
        const POINT drop{grab.x + (position == 10000 ? -30 : 30), grab.y};
        m_desktop.moveTo(drop);
        m_desktop.advance(1000);
        m_desktop.release(drop);
        for (const WORD code : s_log.scrollCodes) {
            EXPECT_NE(code, TB_PAGEUP) << "position " << position;
            EXPECT_NE(code, TB_PAGEDOWN) << "position " << position;
        }
        EXPECT_NE(std::find(s_log.scrollCodes.begin(), s_log.scrollCodes.end(), TB_THUMBPOSITION),
                  s_log.scrollCodes.end())
            << "the standard control tracked the thumb, position " << position;
        POINT client = drop;
        ScreenToClient(m_seek.m_hWnd, &client);
        EXPECT_EQ(m_seek.GetPos(), std::clamp(m_seek.PositionFromX(client.x), 0, 10000))
            << "position " << position;
        EXPECT_EQ(s_log.notes,
                  (std::vector<Note>{{WM_PANEL_SEEKSLIDER, 1}, {WM_PANEL_SEEKSLIDER, 0}}))
            << "position " << position;
    }
}

// Where the drawn thumb is while the seek thumb is dragged: the standard control places its
// own thumb's left edge under the mouse (as Windows does), and the skinned thumb is drawn
// from that position by the slider's own geometry (406 pixels: left edge 10 + 379 f). Its
// centre runs from 7.5 pixels right of the mouse at the left end to half a pixel left of it
// at the right end; the release then sets the position by the slider's own mapping, and the
// thumb moves three to four pixels to the left.
TEST_F(SkinSliderTest, TheDraggedSeekThumbStaysNearThePointer) {
    attachSeek(m_seek, 20, 20);
    m_seek.SetThumbPos(0);
    auto centreOf = [&] {
        const RECT thumb = thumbOf(m_seek);
        return (thumb.left + thumb.right) / 2.0;
    };
    const int pressX = 13; // the middle of the drawn thumb at the start
    m_desktop.press(screenPoint(m_seek, pressX, kChannelRow));
    double nearest = 1e9, farthest = -1e9;
    for (int x = 6; x <= 393; ++x) {
        m_desktop.moveTo(screenPoint(m_seek, x, kChannelRow));
        const double offset = centreOf() - x;
        nearest = std::min(nearest, offset);
        farthest = std::max(farthest, offset);
        if (x == 200)
            m_desktop.savePng("skin_seek_drag_at_200");
    }
    EXPECT_DOUBLE_EQ(farthest, 7.5) << "at the left end";
    EXPECT_DOUBLE_EQ(nearest, -0.5) << "at the right end";
    m_desktop.release(screenPoint(m_seek, 393, kChannelRow));

    for (const int x : {10, 200, 393}) {
        m_seek.SetThumbPos(0);
        m_desktop.press(screenPoint(m_seek, pressX, kChannelRow));
        m_desktop.moveTo(screenPoint(m_seek, x, kChannelRow));
        const double dragged = centreOf();
        m_desktop.release(screenPoint(m_seek, x, kChannelRow));
        const double jump = centreOf() - dragged;
        EXPECT_LE(jump, -3) << "x = " << x;
        EXPECT_GE(jump, -4) << "x = " << x;
    }
}

TEST_F(SkinSliderTest, TrackingTooltipShowsThePositionUnderTheThumb) {
    attachSeek(m_seek, 20, 20, kPanelOptions | SKIN_TRACKTIP);
    m_seek.SetThumbPos(0);
    EXPECT_STREQ(m_seek.GetTipText(), "0");
    const POINT grab = onThumb(m_seek);
    m_desktop.press(grab);
    HWND tip = FindWindow(TOOLTIPS_CLASS, nullptr);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindowVisible(tip));
    RECT shown{};
    GetWindowRect(tip, &shown);
    const RECT thumb = thumbOf(m_seek);
    const POINT corner = screenPoint(m_seek, thumb.left, thumb.bottom);
    EXPECT_EQ(shown.left, corner.x);
    EXPECT_EQ(shown.top, corner.y);
    const int narrow = shown.right - shown.left;

    // Each move shows the position before it and follows the thumb.
    m_desktop.moveTo({grab.x + 200, grab.y});
    m_desktop.moveTo({grab.x + 201, grab.y});
    GetWindowRect(tip, &shown);
    EXPECT_GT(shown.left, corner.x);
    EXPECT_GT(shown.right - shown.left, narrow) << "a four-digit position is wider than \"0\"";
    m_desktop.release({grab.x + 201, grab.y});
    EXPECT_FALSE(IsWindowVisible(tip));

    // Another press reuses the class's one tooltip window.
    m_desktop.press(onThumb(m_seek));
    EXPECT_EQ(FindWindow(TOOLTIPS_CLASS, nullptr), tip);
    EXPECT_TRUE(IsWindowVisible(tip));
    m_desktop.release(onThumb(m_seek));
}

TEST_F(SkinSliderTest, TheActiveThumbIsDrawnWhileDragging) {
    // A larger, different image as the active thumb (the panel uses the same bitmap for
    // both): its opaque pixels cover the thumb's place only while the thumb is held.
    HWND hwnd = CreateWindowEx(0, TRACKBAR_CLASS, "", kSliderStyle, 20, 20, kSeekWidth,
                               kSliderHeight, m_parent, nullptr, nullptr, nullptr);
    ASSERT_TRUE(m_seek.SubclassWindow(hwnd));
    constexpr UINT kPlayButton = 270;
    m_seek.InitSkin(IDB_SLIDER_CHANNEL, IDB_SLIDER_THUMB, kPlayButton, kPanelOptions);
    m_seek.SetRange(0, 10000);
    m_seek.SetThumbPos(5000);
    m_desktop.pump();
    const RECT idle = thumbOf(m_seek);
    const int probeX = idle.left + 1;
    EXPECT_EQ(colorAt(m_seek, probeX, kChannelRow), kThumbBar);
    const COLORREF beside = colorAt(m_seek, idle.left + 20, kChannelRow);

    const POINT grab = onThumb(m_seek);
    m_desktop.press(grab);
    EXPECT_NE(colorAt(m_seek, probeX, kChannelRow), kThumbBar) << "the active image, not the thumb";
    EXPECT_NE(colorAt(m_seek, idle.left + 20, kChannelRow), beside) << "the larger active image";
    m_desktop.release(grab);
    const RECT after = thumbOf(m_seek);
    EXPECT_EQ(colorAt(m_seek, after.left + 1, kChannelRow), kThumbBar) << "the thumb again";
    EXPECT_EQ(colorAt(m_seek, idle.left + 20, kChannelRow), beside);
}

TEST_F(SkinSliderTest, WithoutAChannelTheBackgroundIsTheFaceColour) {
    HWND hwnd = CreateWindowEx(0, TRACKBAR_CLASS, "", kSliderStyle, 20, 20, kSeekWidth,
                               kSliderHeight, m_parent, nullptr, nullptr, nullptr);
    ASSERT_TRUE(m_seek.SubclassWindow(hwnd));
    m_seek.InitSkin(0, IDB_SLIDER_THUMB, 0, kPanelOptions);
    m_seek.SetRange(0, 10000);
    m_seek.SetThumbPos(5000);
    m_desktop.pump();
    EXPECT_EQ(colorAt(m_seek, 300, kChannelRow), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(colorAt(m_seek, 200, kChannelRow), kThumbBar);
}

TEST_F(SkinSliderTest, AnEmptyRangeKeepsTheThumbAtTheStart) {
    attachSeek(m_seek, 20, 20);
    m_seek.SetRange(0, 0);
    EXPECT_EQ(thumbOf(m_seek).left, 10);
    m_desktop.pump();
    EXPECT_EQ(colorAt(m_seek, 11, kChannelRow), kThumbBar);
}

} // namespace
} // namespace kavo::skin::testing
