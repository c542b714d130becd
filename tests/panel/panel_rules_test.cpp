// The panel's layout table and its number conversions, on their own.

#include "panel/panel_arithmetic.h"
#include "panel/panel_items.h"
#include "panel/panel_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

namespace {

using namespace kavo::panel;

TEST(PanelLayout, OffsetsTruncateTowardZero) {
    struct Case {
        int width, a, b;
    };
    for (Case c : {Case{640, 0, -13},
                   {667, 13, 0},
                   {800, 80, 66},
                   {641, 0, -13},
                   {600, -20, -33},
                   {801, 80, 67},
                   {0, -320, -333}})
        EXPECT_EQ(std::pair(panel_layout::topOffset(c.width), panel_layout::lowerOffset(c.width)),
                  std::pair(c.a, c.b))
            << c.width;
}

TEST(PanelLayout, EveryItemOnceAtItsPlace) {
    const std::vector<PanelPlacement> placed = panel_layout::place(800);
    ASSERT_EQ(placed.size(), 49u);
    std::set<int> ids;
    for (const PanelPlacement& p : placed)
        EXPECT_TRUE(ids.insert(p.id).second) << p.id;
    auto rectOf = [&](int id) {
        for (const PanelPlacement& p : placed)
            if (p.id == id)
                return p.rect;
        return RECT{};
    };
    struct Row {
        int id;
        RECT rect;
    };
    const Row rows[] = {
        {kBufferingBarId, {80, 7, 157, 14}},
        {kSeekSliderId, {184, 6, 590, 26}},
        {kMuteId, {607, 6, 622, 20}},
        {kVolumeSliderId, {637, 6, 720, 26}},
        {kPlayId, {105, 50, 153, 96}},
        {kFullScreenId, {105, 27, 153, 50}},
        {kCornerIds[0], {66, 27, 115, 50}},
        {kBackwardId, {66, 50, 105, 96}},
        {kCornerIds[1], {153, 27, 190, 50}},
        {kForwardId, {153, 50, 190, 96}},
        {kCornerIds[2], {66, 96, 105, 118}},
        {kStopId, {105, 96, 153, 118}},
        {kCornerIds[3], {153, 96, 190, 118}},
        {kFrameIds[0], {197, 20, 421, 68}},
        {kFrameIds[1], {197, 68, 733, 159}},
        {kFrameIds[2], {425, 20, 512, 68}},
        {kFrameIds[3], {516, 20, 733, 68}},
        {kBookmarkLabelId, {199, 34, 259, 45}},
        {kSpeedLabelId, {199, 50, 259, 61}},
        {kFirstBookmarkId, {259, 34, 270, 45}},
        {kFirstBookmarkId + 9, {403, 34, 414, 45}},
        {kSpeedIds[0], {259, 50, 275, 61}},
        {kSpeedIds[1], {279, 50, 295, 61}},
        {kSpeedIds[2], {299, 50, 314, 61}},
        {kSpeedIds[3], {318, 50, 334, 61}},
        {kSpeedIds[7], {398, 50, 414, 61}},
        {kStatusLineId, {207, 80, 707, 91}},
        {kInfoLineIds[0], {207, 100, 357, 111}},
        {kInfoLineIds[1], {357, 100, 717, 111}},
        {kInfoLineIds[2], {207, 120, 707, 131}},
        {kFourthNameId, {207, 140, 287, 151}},
        {kUnitListId, {287, 135, 687, 146}},
        {kJumpBackId, {430, 38, 452, 56}},
        {kMoveTimeEditId, {454, 39, 484, 55}},
        {kJumpForwardId, {486, 38, 508, 56}},
        {kFullSizeId, {523, 38, 602, 57}},
        {kStdSizeId, {602, 38, 681, 57}},
        {kSetupId, {686, 38, 724, 57}},
    };
    for (const Row& row : rows) {
        RECT r = rectOf(row.id);
        EXPECT_EQ(r.left, row.rect.left) << row.id;
        EXPECT_EQ(r.top, row.rect.top) << row.id;
        EXPECT_EQ(r.right, row.rect.right) << row.id;
        EXPECT_EQ(r.bottom, row.rect.bottom) << row.id;
    }
}

TEST(PanelArithmetic, VolumeLevelsWithTheirRounding) {
    struct Case {
        int position, level;
    };
    for (Case c : {Case{1000, 0}, {0, -3000}, {500, -1500}, {145, -2566}, {1, -2997}, {999, -3}})
        EXPECT_EQ(panel_arithmetic::volumeLevel(c.position), c.level) << c.position;
    // Every position lands on 3p - 3000 or one below it.
    for (int p = 0; p <= 1000; ++p) {
        int level = panel_arithmetic::volumeLevel(p);
        EXPECT_TRUE(level == 3 * p - 3000 || level == 3 * p - 3001) << p;
    }
}

TEST(PanelArithmetic, SeekThumbAndTarget) {
    EXPECT_EQ(panel_arithmetic::seekThumbPosition(600, 150), 2500);
    EXPECT_EQ(panel_arithmetic::seekThumbPosition(0, 150), 0) << "no duration: the left end";
    EXPECT_EQ(panel_arithmetic::seekThumbPosition(7, 1), 1428) << "truncated";
    EXPECT_EQ(panel_arithmetic::seekThumbPosition(1, 1e9), INT_MAX) << "held inside int";
    EXPECT_EQ(panel_arithmetic::seekThumbPosition(NAN, 5), 0);
    EXPECT_EQ(panel_arithmetic::seekTarget(2500, 600), 150);
    EXPECT_EQ(panel_arithmetic::seekTarget(2512, 600), 150);
    EXPECT_EQ(panel_arithmetic::seekTarget(10000, 400000), 400000) << "long media do not overflow";
    EXPECT_EQ(panel_arithmetic::truncatedToInt(4294967295.0), INT_MAX);
    EXPECT_EQ(panel_arithmetic::truncatedToInt(599.9), 599);
}

TEST(PanelArithmetic, SpeedsByTheirOneDecimalText) {
    EXPECT_EQ(panel_arithmetic::speedIndex(0.5), 0);
    EXPECT_EQ(panel_arithmetic::speedIndex(1.0 - 0.2), 1);
    EXPECT_EQ(panel_arithmetic::speedIndex(1.2 + 0.2), 4) << "the ladder's sums";
    EXPECT_EQ(panel_arithmetic::speedIndex(2.0), 7);
    EXPECT_EQ(panel_arithmetic::speedIndex(1.3), std::nullopt);
    EXPECT_EQ(panel_arithmetic::speedIndex(-10.0), std::nullopt);
}

} // namespace
