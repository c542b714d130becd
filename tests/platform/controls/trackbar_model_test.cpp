/*
 * Checks a trackbar's range, sizes, scrolling, thumb geometry and dragging on the model, without a
 * window or messages. The client size fixes the thumb and channel, and the range then maps
 * positions onto the pixels the thumb can travel. Scroll codes and drags both end in a position
 * clamped to the range, and report whether it changed. A drag moves the thumb only between
 * beginDrag and endDrag.
 */
#include "platform/controls/trackbar_model.h"

#include "platform/controls/commctrl.h"

#include <gtest/gtest.h>

namespace kavo::controls {
namespace {

TEST(TrackbarModel, StartsAsWindowsDoes) {
    TrackbarModel bar;
    EXPECT_EQ(bar.rangeMin(), 0);
    EXPECT_EQ(bar.rangeMax(), 100);
    EXPECT_EQ(bar.position(), 0);
    EXPECT_EQ(bar.lineSize(), 1);
    EXPECT_EQ(bar.pageSize(), 20);
}

TEST(TrackbarModel, PageSizeFollowsTheRangeUntilSet) {
    TrackbarModel bar;
    bar.setRange(0, 10000);
    EXPECT_EQ(bar.pageSize(), 2000);
    bar.setRange(0, 3);
    // 3 / 5 is 0 in whole numbers, and a page of 0 would leave the page codes without effect, so
    // the default has a floor of 1.
    EXPECT_EQ(bar.pageSize(), 1) << "a fifth of a tiny range is still one step";
    EXPECT_EQ(bar.setPageSize(10), 1);
    bar.setRange(0, 1000);
    EXPECT_EQ(bar.pageSize(), 10) << "an explicit page size stays";
    EXPECT_EQ(bar.setLineSize(5), 1);
    EXPECT_EQ(bar.lineSize(), 5);
}

// A page size of -1 returns to the default, which follows the range again; 0 and other
// negative sizes are kept as given.
TEST(TrackbarModel, PageSizeMinusOneFollowsTheRangeAgain) {
    struct Step {
        int min, max; // the range set before the page size
        int set;      // the page size set (none when 0x7fff)
        int previous; // what setting it returns
        int size;     // the page size afterwards
    };
    // Marks a row that only changes the range. It can't be -1 or 0, since both are page sizes
    // under test; `previous` is not looked at in such a row.
    constexpr int kNone = 0x7fff;
    // One trackbar goes through the rows in order, so each builds on the last: the 10 set in the
    // fourth row survives the range 0..30, and -1 then gives (40 - 5) / 5 = 7.
    const Step steps[] = {
        {0, 100, kNone, 0, 20}, {0, 65, kNone, 0, 13}, {10, 65, kNone, 0, 11}, {10, 50, 10, 8, 10},
        {0, 30, kNone, 0, 10},  {5, 40, -1, 10, 7},    {5, 100, kNone, 0, 19}, {5, 100, 0, 19, 0},
        {5, 100, -1, 0, 19},    {5, 100, -2, 19, -2},
    };
    TrackbarModel bar;
    for (const Step& s : steps) {
        bar.setRange(s.min, s.max);
        if (s.set != kNone) {
            EXPECT_EQ(bar.setPageSize(s.set), s.previous) << s.min << ".." << s.max << " " << s.set;
        }
        EXPECT_EQ(bar.pageSize(), s.size) << s.min << ".." << s.max << " " << s.set;
    }
}

TEST(TrackbarModel, PositionStaysInsideTheRange) {
    TrackbarModel bar;
    bar.setRange(0, 10000);
    struct Case {
        int set;
        int expected;
    };
    for (const Case c :
         {Case{-129, 0}, Case{0, 0}, Case{5000, 5000}, Case{10000, 10000}, Case{10103, 10000}}) {
        bar.setPosition(c.set);
        EXPECT_EQ(bar.position(), c.expected) << "set " << c.set;
    }
    bar.setPosition(9000);
    bar.setRangeMax(1000);
    EXPECT_EQ(bar.position(), 1000) << "narrowing the range moves the position into it";
    bar.setRangeMin(2000);
    EXPECT_EQ(bar.position(), 2000) << "an inverted range holds the position at its minimum";
    // False means the position did not change: 5 is held at the minimum, 2000, where the bar
    // already was.
    EXPECT_FALSE(bar.setPosition(5));
}

TEST(TrackbarModel, ScrollCodesMoveByLineAndPage) {
    struct Case {
        int from;
        WORD code;
        int expected;
        bool changed;
    };
    const Case cases[] = {
        {50, TB_LINEUP, 49, true},    {50, TB_LINEDOWN, 51, true},
        {50, TB_PAGEUP, 30, true},    {50, TB_PAGEDOWN, 70, true},
        {50, TB_TOP, 0, true},        {50, TB_BOTTOM, 100, true},
        {10, TB_PAGEUP, 0, true},     {95, TB_PAGEDOWN, 100, true},
        {0, TB_LINEUP, 0, false},     {100, TB_LINEDOWN, 100, false},
        {0, TB_TOP, 0, false},        {50, TB_THUMBTRACK, 50, false},
        {50, TB_ENDTRACK, 50, false},
    };
    for (const Case& c : cases) {
        TrackbarModel bar;
        bar.setPosition(c.from);
        EXPECT_EQ(bar.scroll(c.code), c.changed) << "code " << c.code << " from " << c.from;
        EXPECT_EQ(bar.position(), c.expected) << "code " << c.code << " from " << c.from;
    }
}

TEST(TrackbarModel, KeysUseTheSizesSet) {
    TrackbarModel bar;
    bar.setRange(0, 1000);
    bar.setPageSize(1000);
    bar.setLineSize(7);
    bar.setPosition(500);
    bar.scroll(TB_LINEDOWN);
    EXPECT_EQ(bar.position(), 507);
    bar.scroll(TB_PAGEUP);
    // 507 - 1000 lies below the range, so the page stops at the minimum.
    EXPECT_EQ(bar.position(), 0);
}

TEST(TrackbarModel, LaysOutChannelAndThumbFromTheClientSize) {
    TrackbarModel bar;
    bar.setClientSize(406, 20);
    // The thumb is five pixels shorter than the height, 20 - 5 = 15, and half as wide, 7. The
    // channel's inset is half that width plus a margin of three: 3 + 3 = 6 from either edge.
    EXPECT_EQ(bar.thumbLength(), 15);
    EXPECT_EQ(bar.thumbWidth(), 7);
    const RECT channel = bar.channelRect();
    EXPECT_EQ(channel.left, 6);
    EXPECT_EQ(channel.right, 400);
    EXPECT_EQ(channel.top, 8);
    EXPECT_EQ(channel.bottom, 12);

    bar.setRange(0, 10000);
    RECT thumb = bar.thumbRect();
    EXPECT_EQ(thumb.left, 6) << "the minimum puts the thumb's left edge at the channel's start";
    EXPECT_EQ(thumb.right, 13);
    EXPECT_EQ(thumb.top, 2);
    EXPECT_EQ(thumb.bottom, 17);
    bar.setPosition(10000);
    thumb = bar.thumbRect();
    // The thumb's travel is the channel less the thumb's own width: 394 - 7 = 387, so the left
    // edge ends at 6 + 387 = 393.
    EXPECT_EQ(thumb.left, 393);
    EXPECT_EQ(thumb.right, 400) << "the maximum puts its right edge at the channel's end";

    TrackbarModel tall;
    tall.setClientSize(150, 30);
    // 30 - 5 would be 25, but the length stops at 21. Half of that is 10, made odd as 11, and the
    // inset grows to 5 + 3 = 8.
    EXPECT_EQ(tall.thumbLength(), 21);
    EXPECT_EQ(tall.thumbWidth(), 11);
    EXPECT_EQ(tall.channelRect().left, 8);
    EXPECT_EQ(tall.channelRect().right, 142);
}

TEST(TrackbarModel, PixelsMapBackToPositions) {
    TrackbarModel bar;
    bar.setClientSize(83, 20);
    bar.setRange(0, 1000);
    // The travel is only 64 pixels for 1000 positions. Rounding down in both directions would
    // slip: pixel 1 gives 15.6, cut to 15, and 15 maps back to 0.96, cut to pixel 0. Trying every
    // position catches such a slip wherever it occurs.
    for (int pos = 0; pos <= 1000; pos += 1) {
        bar.setPosition(pos);
        const RECT thumb = bar.thumbRect();
        const int back = bar.positionFromX(thumb.left);
        // Many positions share a pixel; the pixel must map back to a position whose thumb
        // sits on the same pixel.
        bar.setPosition(back);
        EXPECT_EQ(bar.thumbRect().left, thumb.left) << "position " << pos;
    }
    // An x beyond either end of the travel gives that end of the range.
    EXPECT_EQ(bar.positionFromX(-40), 0);
    EXPECT_EQ(bar.positionFromX(500), 1000);
}

// As on Windows, the mouse's x during a drag is where the thumb's left edge goes, wherever
// the thumb was pressed: a thumb pressed at its middle moves right by half its width at the
// first move.
TEST(TrackbarModel, DraggingPutsTheThumbsLeftEdgeUnderTheMouse) {
    TrackbarModel bar;
    bar.setClientSize(212, 20); // a channel of 6..206 and a travel of 193 pixels
    bar.setRange(0, 193);       // one position per pixel
    bar.setPosition(50);
    const RECT thumb = bar.thumbRect();
    EXPECT_EQ(thumb.left, 56);
    const POINT grab{thumb.left + 3, 10};
    ASSERT_TRUE(bar.hitsThumb(grab));
    // A RECT's right edge lies outside it, so the pixel at thumb.right is already channel. The
    // next point is above the thumb, whose top is at y 2.
    EXPECT_FALSE(bar.hitsThumb(POINT{thumb.right, 10}));
    EXPECT_FALSE(bar.hitsThumb(POINT{grab.x, 0}));

    bar.beginDrag();
    EXPECT_EQ(bar.position(), 50) << "the press alone moves nothing";
    EXPECT_TRUE(bar.dragTo(grab.x));
    // The grab is at x 59, and 59 - 6 = 53: the three pixels between the thumb's edge and the grab
    // are not subtracted.
    EXPECT_EQ(bar.position(), 53);
    EXPECT_EQ(bar.thumbRect().left, grab.x);
    EXPECT_TRUE(bar.dragTo(grab.x + 10));
    EXPECT_EQ(bar.position(), 63);
    bar.dragTo(-100);
    EXPECT_EQ(bar.position(), 0);
    bar.endDrag();
    EXPECT_FALSE(bar.dragTo(grab.x + 30)) << "after the release the mouse moves nothing";
    EXPECT_EQ(bar.position(), 0);
}

} // namespace
} // namespace kavo::controls
