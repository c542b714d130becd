// The tenth rule on whole seconds: which slot a tick records for a position of a duration,
// closed slots, the 98 % threshold, the tenths a seek closes, and media shorter than ten
// seconds.
#include "status/tenth_rule.h"

#include <gtest/gtest.h>

#include <array>

using kavo::status::kTenths;
namespace tenth_rule = kavo::status::tenth_rule;

namespace {

using Done = std::array<BOOL, kTenths>;

TEST(TenthRule, SlotOfEachPositionOfAHundredSecondMedia) {
    const Done open{};
    struct Case {
        std::int64_t position;
        std::optional<int> slot;
    };
    // With 100 seconds a tenth is 10, and the slot is position / 10 - 1: 55 gives 5 - 1 = 4. Slot
    // 9 starts at 98 instead of 100, and a position past the end, such as 150, still gives it.
    const Case cases[] = {
        {0, std::nullopt}, {1, std::nullopt}, {9, std::nullopt}, {10, 0},  {19, 0}, {20, 1},
        {55, 4},           {60, 5},           {89, 7},           {90, 8},  {91, 8}, {97, 8},
        {98, 9},           {99, 9},           {100, 9},          {150, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(tenth_rule::slotAt(c.position, 100, open), c.slot);
    }
}

TEST(TenthRule, ThresholdIsNineTenthsAndEightTenthsOfATenthInIntegers) {
    struct Case {
        std::int64_t duration, length, threshold;
    };
    // The threshold is 9·L + 8·L / 10 with L = duration / 10, each division rounded down. For 37
    // that is 27 + 24 / 10 = 29; for 8, L is 0 and so is the threshold.
    const Case cases[] = {
        {100, 10, 98}, {1000, 100, 980}, {105, 10, 98}, {37, 3, 29}, {10, 1, 9}, {8, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        EXPECT_EQ(tenth_rule::tenthLength(c.duration), c.length);
        EXPECT_EQ(tenth_rule::lastTenthThreshold(c.duration), c.threshold);
    }
    const Done open{};
    EXPECT_EQ(tenth_rule::slotAt(979, 1000, open), 8);
    EXPECT_EQ(tenth_rule::slotAt(980, 1000, open), 9);
    // 37 s: L = 3, 9·L = 27; 28 lies between 9·L and the threshold 29.
    EXPECT_EQ(tenth_rule::slotAt(27, 37, open), 8);
    EXPECT_EQ(tenth_rule::slotAt(28, 37, open), 8);
    EXPECT_EQ(tenth_rule::slotAt(29, 37, open), 9);
}

TEST(TenthRule, ClosedSlotsAreNotRecordedAgainAndAClosedLastTenthFallsToSlotEight) {
    Done done{};
    done[3] = TRUE;
    EXPECT_EQ(tenth_rule::slotAt(45, 100, done), std::nullopt);
    done[9] = TRUE;
    // Position 99 is past the threshold, but with slot 9 closed it counts as the ninth tenth. Once
    // slot 8 is closed too, nothing is left for it.
    EXPECT_EQ(tenth_rule::slotAt(99, 100, done), 8);
    done[8] = TRUE;
    EXPECT_EQ(tenth_rule::slotAt(99, 100, done), std::nullopt);
    EXPECT_EQ(tenth_rule::slotAt(92, 100, done), std::nullopt);
}

TEST(TenthRule, NothingWithoutADurationOrAPosition) {
    const Done open{};
    // A duration of 0 would give a threshold of 0, which position 50 passes, so it has to be ruled
    // out separately.
    EXPECT_EQ(tenth_rule::slotAt(50, 0, open), std::nullopt);
    EXPECT_EQ(tenth_rule::slotAt(0, 0, open), std::nullopt);
    EXPECT_EQ(tenth_rule::slotAt(-5, 100, open), std::nullopt);
    // The 8-second case matters because its threshold is 0: a negative position must not be taken
    // for one in the last tenth.
    EXPECT_EQ(tenth_rule::slotAt(-5, 8, open), std::nullopt);
}

TEST(TenthRule, TenthsBeforeAPositionAreWholeTenthsAndNoneForShortMedia) {
    struct Case {
        std::int64_t position, duration;
        std::optional<std::int64_t> before;
    };
    // The count is position / L, so 29 of 37 gives 29 / 3 = 9, and the very end gives 10, one more
    // than the highest slot index. Media without a whole second per tenth give no value, which is
    // distinct from the 0 for position 50 of 1000.
    const Case cases[] = {
        {300, 1000, 3}, {50, 1000, 0},        {1000, 1000, 10},
        {29, 37, 9},    {8, 9, std::nullopt}, {5, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        SCOPED_TRACE(c.duration);
        EXPECT_EQ(tenth_rule::tenthsBefore(c.position, c.duration), c.before);
    }
}

TEST(TenthRule, VeryLongMediaStayInWholeSeconds) {
    const Done open{};
    // The value needs more than 32 signed bits, as does 9·L = 3,865,470,561. Half of it is
    // 2,147,483,647, which divided by L = 429,496,729 gives 5, hence slot 4 below.
    const std::int64_t duration = 4'294'967'295; // the largest duration the player reports
    EXPECT_EQ(tenth_rule::slotAt(duration - 1, duration, open), 9);
    EXPECT_EQ(tenth_rule::slotAt(duration / 2, duration, open), 4);
}

} // namespace
