// The status timer on simulated media and the virtual clock: the tenths reached and the
// second each was reached, through pauses, seeks and short media; the status events.
#include "tests/support/control_fixture.h"

#include "platform/base/codepage.h"
#include "status/play_status.h"

namespace kavo::test {
namespace {

using Ints = std::vector<int>;

class StatusTimerTest : public ControlTest {
protected:
    // The base SetUp has to run first: it prepares the profile folder and registers the probe
    // module before a control is created.
    void SetUp() override {
        ControlTest::SetUp();
        createControl();
    }
};

// The last tenth is recorded at 98, not 100, because its threshold is 98 % of the duration. The
// ticks after that add nothing, as the slots are closed by then.
TEST_F(StatusTimerTest, AUnitWatchedStraightThroughReachesEveryTenthAtItsTick) {
    openUnit("", 100);
    EXPECT_EQ(times(resultData()), Ints(10, 0)) << "nothing before the first tick";
    tick(105);
    const std::string report = resultData();
    EXPECT_EQ(reached(report), Ints(10, 1));
    EXPECT_EQ(times(report), (Ints{10, 20, 30, 40, 50, 60, 70, 80, 90, 98}));
}

// A page interval of 100 ms whose handler takes 150 ms, until the clock reaches g_busyUntil.
VirtualClock* g_clock = nullptr;
// Kept in globals because a timer callback gets no pointer to the test's own data.
std::int64_t g_busyUntil = 0;
int g_intervalRuns = 0;

// Each run moves the clock 150 ms on, past the next 100 ms period, so the interval is due again as
// soon as it returns. From g_busyUntil on it takes no time.
void CALLBACK busyInterval(HWND, UINT, UINT_PTR, DWORD) {
    ++g_intervalRuns;
    if (g_clock->now() < g_busyUntil)
        g_clock->set(g_clock->now() + 150);
}

TEST_F(StatusTimerTest, APageIntervalLongerThanItsPeriodDelaysButNeverSilencesTheStatusTick) {
    // The page starts its interval first, then opens the unit.
    g_clock = &m_container.desktop().clock();
    g_busyUntil = g_clock->now() + 25000;
    g_intervalRuns = 0;
    // Without a window the given id is ignored and SetTimer returns a new one, which KillTimer
    // needs below.
    UINT_PTR interval = SetTimer(nullptr, 0, 100, busyInterval);
    openUnit("", 100);
    tick(25);
    KillTimer(nullptr, interval);
    EXPECT_GT(g_intervalRuns, 100);
    const std::string report = resultData();
    EXPECT_EQ(reached(report), (Ints{1, 1, 0, 0, 0, 0, 0, 0, 0, 0})) << report;
    // The times get a range because late ticks may leave the recorded second a little below the
    // position: 9 or 10 for the first tenth, 18 to 20 for the second.
    const Ints seconds = times(report);
    EXPECT_GE(seconds[0], 9) << report;
    EXPECT_LE(seconds[0], 10) << report;
    EXPECT_GE(seconds[1], 18) << report;
    EXPECT_LE(seconds[1], 20) << report;
}

TEST_F(StatusTimerTest, AnAddressOfAnotherSchemeIsRefusedAndReadsAsAnError) {
    // A unit plays, then the page opens fd://0 (which would read the container's input).
    openUnit("", 100);
    tick(2);
    call("FileOpen", {"fd://0", "U04", 1, "20261218"});
    tick(2);
    const std::vector<std::string> statuses = events("ChangeStatus");
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0], "3");
    EXPECT_EQ(status::statusWord(std::stoi(statuses[1]), 0), utf8ToCp949("오류")) << statuses[1];
}

// The pause begins at position 25 and lasts 7 ticks, so position 30 is reached at 25 + 7 + 5 = 37
// and each later time is 7 higher than in a straight run, up to 98 + 7 = 105.
TEST_F(StatusTimerTest, APauseLengthensEveryLaterTime) {
    openUnit("", 100);
    tick(25);
    call("FilePause");
    tick(7);
    call("FilePlay");
    tick(80);
    EXPECT_EQ(times(resultData()), (Ints{10, 20, 37, 47, 57, 67, 77, 87, 97, 105}));
}

// The seek at tick 15 closes the slots up to the one holding 55, so positions 56 to 59 record
// nothing. Position 60 comes 5 ticks later, at second 20.
TEST_F(StatusTimerTest, SeekingForwardClosesTheSkippedTenthsWithoutATime) {
    openUnit("", 100);
    tick(15);
    call("SetPosition", {55});
    tick(5);
    const std::string report = resultData();
    EXPECT_EQ(times(report), (Ints{10, 0, 0, 0, 0, 20, 0, 0, 0, 0}));
    EXPECT_EQ(reached(report), (Ints{1, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
}

// Position 25 lies in the second tenth, which stays closed with its 20. The third is reached at 70
// + 5 = 75 and the fourth at 85; until a reopened slot is reached again, its old time stays in the
// report.
TEST_F(StatusTimerTest, SeekingBackReopensTheLaterTenthsForLaterTimes) {
    openUnit("", 100);
    tick(70);
    call("SetPosition", {25});
    tick(5);
    EXPECT_EQ(times(resultData()), (Ints{10, 20, 75, 40, 50, 60, 70, 0, 0, 0}));
    tick(10);
    EXPECT_EQ(times(resultData()), (Ints{10, 20, 75, 85, 50, 60, 70, 0, 0, 0}));
}

// Ticks go on recording during a pause. T10 is the second counted since opening, here 1, while ET
// is the position, 99.
TEST_F(StatusTimerTest, ASeekToTheEndWhilePausedSetsOnlyTheLastTenth) {
    openUnit("", 100);
    call("FilePause");
    call("SetPosition", {99});
    tick();
    const std::string report = resultData();
    EXPECT_EQ(reached(report), (Ints{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(field(report, "T10"), "1");
    EXPECT_EQ(field(report, "ET"), "99");
}

// A tenth of 8 s is 0 in whole seconds, so the last slot is open to the very first tick, and the
// next tick falls back to the slot before it.
TEST_F(StatusTimerTest, MediaShorterThanTenSecondsRecordSlotNineThenSlotEight) {
    openUnit("", 8);
    tick();
    EXPECT_EQ(times(resultData()), (Ints{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    tick();
    EXPECT_EQ(times(resultData()), (Ints{0, 0, 0, 0, 0, 0, 0, 0, 2, 1}));
}

TEST_F(StatusTimerTest, StatusEventsOnlyOnChangeAndTheEndReadsAsAnError) {
    openUnit("", 20);
    tick(10);
    EXPECT_EQ(events("ChangeStatus"), (std::vector<std::string>{"3"})) << "once while playing";
    tick(15);
    const std::vector<std::string> statuses = events("ChangeStatus");
    // The second entry is read below, so the test has to stop here if it is missing.
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses[1], "8") << "media ended";
    for (size_t i = 1; i < statuses.size(); ++i)
        EXPECT_NE(statuses[i], statuses[i - 1]) << "an event only for a change";
}

// Playback starts again from 0 after 25 + 2 ticks and passes 10 s at second 37. The run ends at
// position 12, before the second tenth is reached again.
TEST_F(StatusTimerTest, AStopReopensTheTenthsButKeepsTheirTimes) {
    openUnit("", 100);
    tick(25);
    call("FileStop");
    tick(2);
    call("FilePlay");
    tick(12);
    EXPECT_EQ(times(resultData()), (Ints{37, 20, 0, 0, 0, 0, 0, 0, 0, 0}))
        << "slot 0 recorded again when playback passed 10 s once more; slot 1 keeps its time";
}

// The 2 ticks before the change and the 20 after it form one count, so second 10 falls at the same
// position as in the window.
TEST_F(StatusTimerTest, InFullScreenTheTenthsAndEventsGoOn) {
    openUnit("", 100);
    tick(2);
    enterFullScreen();
    tick(20);
    EXPECT_EQ(times(resultData()), (Ints{10, 20, 0, 0, 0, 0, 0, 0, 0, 0}));
    call("FilePause");
    tick();
    EXPECT_EQ(events("ChangeStatus"), (std::vector<std::string>{"3", "2"}));
}

TEST_F(StatusTimerTest, TheVideoIsShownAtTheFirstRunningTick) {
    openUnit("", 100);
    const RECT hidden = playerRect();
    EXPECT_EQ(hidden.right - hidden.left, 0);
    tick();
    const RECT shown = playerRect();
    EXPECT_GT(shown.right - shown.left, 0) << "laid out in the video area";
}

} // namespace
} // namespace kavo::test
