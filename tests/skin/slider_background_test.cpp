// The slider background: where each option bit puts the channel bitmap, and what it
// stretches, read back from the background's own DC.
#include "tests/skin/skin_fixture.h"

#include <algorithm>

namespace kavo::skin::testing {
namespace {

constexpr COLORREF kPanelColor = RGB(178, 180, 165);
constexpr RECT kArea{0, 0, 200, 40};
constexpr int kThumbWidth = 7;
constexpr int kThumbHeight = 10;

// The smallest rectangle holding every pixel of `dc` within `area` that is not the panel
// colour: where the channel went. Empty when none is.
CRect channelBounds(HDC dc, const RECT& area) {
    CRect bounds;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (GetPixel(dc, x, y) == kPanelColor) {
                continue;
            }
            if (bounds.IsRectEmpty()) {
                bounds.SetRect(x, y, x + 1, y + 1);
            } else {
                bounds.SetRect(std::min(int(bounds.left), x), std::min(int(bounds.top), y),
                               std::max(int(bounds.right), x + 1),
                               std::max(int(bounds.bottom), y + 1));
            }
        }
    }
    return bounds;
}

class SliderBackgroundTest : public SkinTest {};

TEST_F(SliderBackgroundTest, EachOptionPlacesAndStretchesTheChannel) {
    // The channel is 72 x 8; the area 200 x 40 and the thumb 7 x 10. Halves truncate toward
    // zero, so the thumb-centred channel starts at (7 - 72) / 2 = -32 and shows 40 columns.
    struct Case {
        UINT options;
        RECT channel;
    };
    const Case cases[] = {
        {0, {0, 0, 72, 8}},
        {SKIN_CENTER, {64, 16, 136, 24}},
        {SKIN_HCENTER, {64, 1, 136, 9}},
        {SKIN_THUMBCENTER, {0, 16, 40, 24}},
        {SKIN_CENTER | SKIN_HCENTER | SKIN_THUMBCENTER, {64, 16, 136, 24}},
        {SKIN_HCENTER | SKIN_THUMBCENTER, {64, 1, 136, 9}},
        {SKIN_HMARGIN, {10, 0, 82, 8}},
        {SKIN_VMARGIN, {0, 8, 72, 16}},
        {SKIN_CENTER | SKIN_HMARGIN, {10, 16, 82, 24}},
        {SKIN_CENTER | SKIN_VMARGIN, {64, 8, 136, 16}},
        {SKIN_HSTRETCH, {0, 0, 200, 8}},
        {SKIN_HSTRETCH | SKIN_HMARGIN, {10, 0, 190, 8}},
        {SKIN_HSTRETCH | SKIN_CENTER, {64, 16, 200, 24}}, // W wide from x, so cut at the edge
        {SKIN_VSTRETCH, {0, 0, 72, 40}},
        {SKIN_VSTRETCH | SKIN_VMARGIN, {0, 8, 72, 32}},
        {SKIN_HSTRETCH | SKIN_VSTRETCH, {0, 0, 200, 8}},
        // The tooltip bits place nothing.
        {SKIN_TOOLTIP | SKIN_TRACKTIP | SKIN_HMARGIN, {10, 0, 82, 8}},
    };
    for (const Case& c : cases) {
        CSliderBackground background;
        background.Render(kArea, IDB_SLIDER_CHANNEL, c.options, kThumbWidth, kThumbHeight);
        ASSERT_NE(background.GetSafeHdc(), nullptr);
        EXPECT_EQ(channelBounds(background.GetSafeHdc(), kArea), CRect(c.channel))
            << "options " << c.options;
    }
}

TEST_F(SliderBackgroundTest, AnEmptyAreaOrAMissingChannelRendersWithoutFault) {
    CSliderBackground empty;
    empty.Render(RECT{0, 0, 0, 0}, IDB_SLIDER_CHANNEL, kPanelOptions, kThumbWidth, kThumbHeight);
    empty.Render(RECT{0, 0, -5, 10}, IDB_SLIDER_CHANNEL, kPanelOptions, kThumbWidth, kThumbHeight);

    // A channel that does not load leaves the panel background scaled in.
    constexpr UINT kMissing = 9999;
    CSliderBackground missing;
    missing.Render(kArea, kMissing, kPanelOptions, kThumbWidth, kThumbHeight);
    EXPECT_TRUE(channelBounds(missing.GetSafeHdc(), kArea).IsRectEmpty());
}

TEST_F(SliderBackgroundTest, AVerticalThumbRunsDownTheStoredHeight) {
    HWND hwnd = CreateWindowEx(0, TRACKBAR_CLASS, "", kSliderStyle | TBS_VERT, 20, 20, 20, 200,
                               m_parent, nullptr, nullptr, nullptr);
    ASSERT_TRUE(m_seek.SubclassWindow(hwnd));
    m_seek.InitSkin(IDB_SLIDER_CHANNEL, IDB_SLIDER_THUMB, IDB_SLIDER_THUMB,
                    SKIN_VSTRETCH | SKIN_VMARGIN);
    m_seek.SetRange(0, 100);
    // top = trunc((H - 27) f) - thumb height / 2 + 13; left 0, right the thumb's width.
    struct Case {
        int position;
        RECT thumb;
    };
    for (const Case c :
         {Case{0, {0, 8, 7, 18}}, Case{50, {0, 94, 7, 104}}, Case{100, {0, 181, 7, 191}}}) {
        m_seek.SetThumbPos(c.position);
        m_desktop.pump(); // the fill band's fixed numbers give it a width of -10 here
        EXPECT_EQ(CRect(thumbOf(m_seek)), CRect(c.thumb)) << "position " << c.position;
    }
}

// All geometry comes from the rectangle stored when skinning; a slider made larger
// afterwards paints its new part from outside the rendered background without fault.
TEST_F(SliderBackgroundTest, ASliderGrownAfterSkinningPaintsWithoutFault) {
    attachSeek(m_seek, 20, 20);
    m_seek.SetThumbPos(10000);
    m_seek.MoveWindow(20, 20, kSeekWidth + 100, kSliderHeight + 20);
    m_desktop.pump();
    EXPECT_EQ(thumbOf(m_seek).left, 389) << "the stored width still counts";
    EXPECT_EQ(colorAt(m_seek, 300, 4), RGB(63, 62, 58)) << "the fill band up to the thumb";
}

} // namespace
} // namespace kavo::skin::testing
