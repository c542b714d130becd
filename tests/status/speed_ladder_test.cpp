// The full-screen speed keys: up and down the ladder from 1.0 to both ends, in double
// precision (1.0 - 0.2 is 0.8, so one step down from 1.0 does not jump to 0.5).
#include "status/speed_ladder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace speed_ladder = kavo::status::speed_ladder;

namespace {

// The text by which the panel selects its speed button.
std::string label(double speed) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", speed);
    return text;
}

std::vector<std::string> walk(double speed, double (*step)(double), int presses) {
    std::vector<std::string> labels;
    for (int i = 0; i < presses; ++i)
        labels.push_back(label(speed = step(speed)));
    return labels;
}

TEST(SpeedLadder, UpFromNormalClimbsToTwoAndStays) {
    EXPECT_EQ(walk(1.0, speed_ladder::up, 7),
              (std::vector<std::string>{"1.2", "1.4", "1.6", "1.8", "2.0", "2.0", "2.0"}));
    EXPECT_EQ(speed_ladder::up(1.9), 2.0);
    EXPECT_EQ(speed_ladder::up(2.0), 2.0);
}

TEST(SpeedLadder, DownFromNormalGivesPointEightThenPointFive) {
    EXPECT_EQ(speed_ladder::down(1.0), 0.8) << "1.0 - 0.2 compares equal to 0.8";
    EXPECT_EQ(walk(1.0, speed_ladder::down, 3), (std::vector<std::string>{"0.8", "0.5", "0.5"}));
    EXPECT_EQ(speed_ladder::down(0.5), 0.5);
}

TEST(SpeedLadder, SlowSpeedsStepByPointThree) {
    EXPECT_EQ(speed_ladder::up(0.5), 0.8);
    EXPECT_EQ(speed_ladder::up(0.8), 1.0) << "capped at 1.0";
    EXPECT_EQ(label(speed_ladder::down(0.7)), "0.5");
    EXPECT_EQ(label(speed_ladder::down(0.9)), "0.5") << "0.7 is below 0.8";
}

TEST(SpeedLadder, DownFromTwoWalksEveryButtonBackToHalf) {
    EXPECT_EQ(walk(2.0, speed_ladder::down, 8),
              (std::vector<std::string>{"1.8", "1.6", "1.4", "1.2", "1.0", "0.8", "0.5", "0.5"}));
}

} // namespace
