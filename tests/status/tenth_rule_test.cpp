// The tenth rule on whole seconds: which slot a tick records for a position of a duration,
// closed slots, the 98 % threshold, and media shorter than ten seconds.
#include "status/tenth_rule.h"

#include <gtest/gtest.h>

#include <array>

using kavo::status::kTenths;
using kavo::status::TenthRule;

namespace {

using Done = std::array<BOOL, kTenths>;
using Times = std::array<std::int32_t, kTenths>;

// With tenths of 10 s the slot is position / 10 - 1, so 55 gives 4 and the first 9 seconds give
// none. From 98 on it is the last slot, also for a position past the end.
TEST(TenthRule, SlotOfEachPositionOfAHundredSecondMedia) {
    const Done open{};
    struct Case {
        std::int64_t position;
        std::optional<int> slot;
    };
    const Case cases[] = {
        {0, std::nullopt}, {1, std::nullopt}, {9, std::nullopt}, {10, 0},  {19, 0}, {20, 1},
        {55, 4},           {60, 5},           {89, 7},           {90, 8},  {91, 8}, {97, 8},
        {98, 9},           {99, 9},           {100, 9},          {150, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(TenthRule::slotAt(c.position, 100, open), c.slot);
    }
}

// The threshold is 9·L + 8·L/10, rounded down at each division. For 37 s, L is 3 and 27 + 24/10
// gives 29; for 10 s, L is 1 and 8/10 drops to 0, which leaves 9.
TEST(TenthRule, ThresholdIsNineTenthsAndEightTenthsOfATenthInIntegers) {
    struct Case {
        std::int64_t duration, length, threshold;
    };
    const Case cases[] = {
        {100, 10, 98}, {1000, 100, 980}, {105, 10, 98}, {37, 3, 29}, {10, 1, 9}, {8, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        EXPECT_EQ(TenthRule::tenthLength(c.duration), c.length);
        EXPECT_EQ(TenthRule::lastTenthThreshold(c.duration), c.threshold);
    }
    const Done open{};
    EXPECT_EQ(TenthRule::slotAt(979, 1000, open), 8);
    EXPECT_EQ(TenthRule::slotAt(980, 1000, open), 9);
    // 37 s: L = 3, 9·L = 27; 28 lies between 9·L and the threshold 29.
    EXPECT_EQ(TenthRule::slotAt(27, 37, open), 8);
    EXPECT_EQ(TenthRule::slotAt(28, 37, open), 8);
    EXPECT_EQ(TenthRule::slotAt(29, 37, open), 9);
}

// The step back to slot 8 happens once at most: when that is closed too, position 99 records
// nothing, and neither does 92, which belongs to slot 8 itself.
TEST(TenthRule, ClosedSlotsAreNotRecordedAgainAndAClosedLastTenthFallsToSlotEight) {
    Done done{};
    done[3] = TRUE;
    EXPECT_EQ(TenthRule::slotAt(45, 100, done), std::nullopt);
    done[9] = TRUE;
    EXPECT_EQ(TenthRule::slotAt(99, 100, done), 8);
    done[8] = TRUE;
    EXPECT_EQ(TenthRule::slotAt(99, 100, done), std::nullopt);
    EXPECT_EQ(TenthRule::slotAt(92, 100, done), std::nullopt);
}

// A duration of 0 has the same tenth length as one of 8 s, namely 0, but must yield no slot,
// whereas 8 s does.
TEST(TenthRule, NothingWithoutADurationOrAPosition) {
    const Done open{};
    EXPECT_EQ(TenthRule::slotAt(50, 0, open), std::nullopt);
    EXPECT_EQ(TenthRule::slotAt(0, 0, open), std::nullopt);
    EXPECT_EQ(TenthRule::slotAt(-5, 100, open), std::nullopt);
    EXPECT_EQ(TenthRule::slotAt(-5, 8, open), std::nullopt);
}

// With L = 0 the threshold is 0, so position 1 already counts as the last tenth. The values
// written are the elapsed seconds 2 and 3, not the positions 1 and 2.
TEST(TenthRule, MediaShorterThanTenSecondsRecordSlotNineThenSlotEight) {
    Times times{};
    Done done{};
    EXPECT_EQ(TenthRule::record(1, 8, 2, times, done), 9);
    EXPECT_EQ(TenthRule::record(2, 8, 3, times, done), 8);
    EXPECT_EQ(TenthRule::record(3, 8, 4, times, done), std::nullopt);
    EXPECT_EQ(times, (Times{0, 0, 0, 0, 0, 0, 0, 0, 3, 2}));
    EXPECT_EQ(done, (Done{0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
}

// The second call finds slot 2 closed and leaves its 31 alone. Clearing the flag is what permits
// the overwrite; the old time does not prevent it.
TEST(TenthRule, RecordingWritesTheElapsedSecondAndClosesTheSlot) {
    Times times{};
    Done done{};
    EXPECT_EQ(TenthRule::record(30, 100, 31, times, done), 2);
    EXPECT_EQ(TenthRule::record(31, 100, 32, times, done), std::nullopt);
    EXPECT_EQ(times[2], 31);
    EXPECT_TRUE(done[2]);
    done[2] = FALSE;
    EXPECT_EQ(TenthRule::record(35, 100, 80, times, done), 2);
    EXPECT_EQ(times[2], 80) << "a reopened slot is overwritten with the later second";
}

TEST(TenthRule, VeryLongMediaStayInWholeSeconds) {
    const Done open{};
    // Does not fit a signed 32-bit integer, and neither do the products 8·L and 9·L, so the
    // arithmetic has to stay in 64 bits.
    const std::int64_t duration = 4'294'967'295; // the largest duration the player reports
    EXPECT_EQ(TenthRule::slotAt(duration - 1, duration, open), 9);
    EXPECT_EQ(TenthRule::slotAt(duration / 2, duration, open), 4);
}

} // namespace
