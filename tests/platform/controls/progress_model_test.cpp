/*
 * Checks the arithmetic behind a progress bar on the model alone, with no window created. Each
 * test starts from a fresh model and drives range, position and step through setters, several of
 * which hand back the value they replaced. Range and position are tied together: setting either
 * one leaves the position clamped, whereas stepping wraps.
 */
#include "platform/controls/progress_model.h"

#include "platform/controls/commctrl.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavo::controls {
namespace {

TEST(ProgressModel, PositionIsClampedIntoTheRange) {
    ProgressModel bar;
    EXPECT_EQ(bar.low(), 0);
    EXPECT_EQ(bar.high(), 100);
    struct Case {
        int set;
        int expected;
    };
    for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{42, 42}, Case{100, 100}, Case{250, 100}}) {
        bar.setPosition(c.set);
        EXPECT_EQ(bar.position(), c.expected) << "set " << c.set;
    }
    EXPECT_EQ(bar.setPosition(10), 100) << "returns the previous position";
    // The delta is clamped like a set position: 10 - 30 gives -20, which is held at 0.
    EXPECT_EQ(bar.deltaPosition(-30), 10);
    EXPECT_EQ(bar.position(), 0);

    bar.setPosition(90);
    const auto previous = bar.setRange(0, 50);
    EXPECT_EQ(previous.low, 0);
    EXPECT_EQ(previous.high, 100);
    EXPECT_EQ(bar.position(), 50) << "a new range takes the position with it";
    bar.setRange(60, 200);
    EXPECT_EQ(bar.position(), 60);
}

TEST(ProgressModel, StepItCountsRound) {
    ProgressModel bar;
    EXPECT_EQ(bar.step(), 10);
    bar.setPosition(95);
    bar.stepIt();
    // 95 + 10 is 105, five past the end, so the bar restarts at 5; stepping back gives -5, which
    // becomes 95.
    EXPECT_EQ(bar.position(), 5);
    bar.setStep(-10);
    bar.stepIt();
    EXPECT_EQ(bar.position(), 95);
}

// A step past an end wraps by the range's length, also for a reversed range, whose position
// keeps moving (it used to stay at the lower bound); an empty range holds its one value.
TEST(ProgressModel, StepItWrapsAlsoInAReversedRange) {
    struct Case {
        int low, high, step;
        std::vector<int> positions; // after each PBM_STEPIT, from the position `low`
    };
    // With 3..15 the length is 12: 13 + 5 is 18, which wraps to 6. A step of 50 first drops whole
    // lengths, 50 % 12 being 2, and lands on 5.
    const Case cases[] = {
        {3, 15, 5, {8, 13, 6, 11}}, {3, 15, -5, {10, 5, 12, 7}},      {3, 15, 50, {5, 7, 9}},
        {-15, 15, 5, {-10, -5, 0}}, {-3, -2, -5, {-2, -2}},           {5, 5, 1, {5, 5}},
        {0, 0, -1, {0, 0}},         {10, 5, 2, {12, 14, 11, 13, 10}},
    };
    for (const Case& c : cases) {
        ProgressModel bar;
        bar.setRange(c.low, c.high);
        bar.setPosition(c.low);
        bar.setStep(c.step);
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            bar.stepIt();
            EXPECT_EQ(bar.position(), c.positions[i])
                << c.low << ".." << c.high << " by " << c.step << ", step " << i + 1;
        }
    }
}

TEST(ProgressModel, ColoursStartAsTheSystemsAndReturnThePrevious) {
    ProgressModel bar;
    EXPECT_EQ(bar.barColor(), CLR_DEFAULT);
    EXPECT_EQ(bar.backColor(), CLR_DEFAULT);
    EXPECT_EQ(bar.setBarColor(0x003A3E3F), CLR_DEFAULT);
    EXPECT_EQ(bar.setBackColor(0x00ACC1BF), CLR_DEFAULT);
    EXPECT_EQ(bar.setBarColor(0), 0x003A3E3Fu);
}

TEST(ProgressModel, SmoothFillWidth) {
    ProgressModel bar;
    struct Case {
        int pos;
        int width;
    };
    // The width rounds down: 99 of 100 gives 76.23 pixels, drawn as 76, so these 77 pixels fill
    // completely only at the maximum.
    for (const Case c : {Case{0, 0}, Case{50, 38}, Case{99, 76}, Case{100, 77}}) {
        bar.setPosition(c.pos);
        EXPECT_EQ(bar.fillWidth(77), c.width) << "position " << c.pos;
    }
    bar.setRange(5, 5);
    EXPECT_EQ(bar.fillWidth(77), 0) << "an empty range fills nothing";
}

} // namespace
} // namespace kavo::controls
