/*
 * Checks two pure conversions by table: `playState64`, which turns a play state into the other
 * numbering, and `timeText`, which writes seconds as a clock text. Neither depends on a player or
 * a clock.
 */
#include "platform/media/play_state.h"
#include "platform/media/time_text.h"

#include <gtest/gtest.h>

using namespace kavo::media;

// Several states share one result: buffering, waiting, connecting and reconnecting all read as
// waiting. 42 is no listed state and must give the error value.
TEST(PlayState64, MapsEveryStateOntoTheOlderNumbering) {
    struct Case {
        int state;
        int state64;
    };
    const Case cases[] = {
        {state::kUndefined, state64::kError},
        {state::kStopped, state64::kStopped},
        {state::kPaused, state64::kPaused},
        {state::kPlaying, state64::kPlaying},
        {state::kScanForward, state64::kScanForward},
        {state::kScanReverse, state64::kScanReverse},
        {state::kBuffering, state64::kWaiting},
        {state::kWaiting, state64::kWaiting},
        {state::kMediaEnded, state64::kStopped},
        {state::kConnecting, state64::kWaiting},
        {state::kReady, state64::kReady},
        {state::kReconnecting, state64::kWaiting},
        {42, state64::kError},
    };
    for (const Case& c : cases)
        EXPECT_EQ(playState64(c.state), c.state64) << "state " << c.state;
}

// Fractions are cut off, so 59.9 stays at 00:59. Negative input gives zero, and 1e300 is capped at
// 10^12 seconds, which is 277777777:46:40.
TEST(TimeText, MinutesBelowAnHourHoursFromThenOn) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "00:00"},          {-3, "00:00"},
        {0.99, "00:00"},       {59.9, "00:59"},
        {65, "01:05"},         {3599.9, "59:59"},
        {3600, "01:00:00"},    {3725.9, "01:02:05"},
        {360000, "100:00:00"}, {1e300, "277777777:46:40"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timeText(c.seconds), c.text) << c.seconds;
}
