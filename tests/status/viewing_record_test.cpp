// The viewing record through the operations that change it: the status tick and its record,
// a seek, a stop and opening a unit, each step checked against the whole record.
#include "status/viewing_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

using kavo::status::kTenths;
using kavo::status::ViewingRecord;

namespace {

using Done = std::array<BOOL, kTenths>;
using Times = std::array<std::int32_t, kTenths>;

enum class Op { Tick, Record, Seek, ReopenAll, Reset, ReportTaken };

// One row of a table, filled by position. The position and duration are read for Record and Seek
// alone, and the slot for Record alone; other rows carry zeros and {} there, as placeholders. The
// fields from elapsed on are the state expected after the operation.
struct Step {
    const char* what;
    Op op;
    std::int64_t position = 0, duration = 0;
    std::optional<int> slot = std::nullopt; // what Record returns
    std::int32_t elapsed = 0;
    Times times{};
    Done done{};
    bool due = false;
};

// Applies the step's operation to the record. Record is the one operation whose result is checked
// here; the effects of the others show in the state that play compares afterwards.
void run(ViewingRecord& record, const Step& step) {
    switch (step.op) {
    case Op::Tick:
        record.tick();
        break;
    case Op::Record:
        EXPECT_EQ(record.record(step.position, step.duration), step.slot);
        break;
    case Op::Seek:
        record.seek(step.position, step.duration);
        break;
    case Op::ReopenAll:
        record.reopenAll();
        break;
    case Op::Reset:
        record.reset();
        break;
    case Op::ReportTaken:
        record.reportTaken();
        break;
    }
}

// Runs all steps on a single record, so each row starts from the state the row before it left, and
// a step inserted or removed shifts what later rows must expect. The whole state is compared after
// each step, which also catches an operation that changes something it should leave alone.
// Expectations do not stop the run, so one wrong step can make the following ones fail too; the
// first failure is the one to look at.
void play(const std::vector<Step>& steps) {
    ViewingRecord record;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        run(record, step);
        EXPECT_EQ(record.elapsedSeconds(), step.elapsed);
        Times times{};
        // Copied into an array so that the comparison is by content. The copy does not check
        // bounds, so the record's range must not hold more than kTenths values.
        std::ranges::copy(record.times(), times.begin());
        EXPECT_EQ(times, step.times);
        Done done{};
        std::ranges::copy(record.done(), done.begin());
        EXPECT_EQ(done, step.done);
        EXPECT_EQ(record.reportDue(), step.due);
    }
}

// Times(…) and Done(…) from a braced list, so that the tables stay one line a step.
constexpr Times T(std::initializer_list<std::int32_t> v) {
    // Slots not listed stay 0, so T({0, 2}) means second 2 in slot 1 and nothing elsewhere. The
    // list must not be longer than kTenths, as the copy does not check it.
    Times t{};
    std::copy(v.begin(), v.end(), t.begin());
    return t;
}
// The same for the closed flags: D({0, 1}) closes slot 1 alone, and D({}) leaves every slot open.
constexpr Done D(std::initializer_list<BOOL> v) {
    Done d{};
    std::copy(v.begin(), v.end(), d.begin());
    return d;
}

// One step a line: what it shows, the operation, its position and duration, the slot that
// Record returns, then the whole record after it: seconds, times, closed slots, report due.
// clang-format off
TEST(ViewingRecord, TicksCountAndRecordTheSlotReachedOnce) {
    // A slot's time is the number of ticks counted so far, not the media position: position 20 is
    // recorded after two ticks, so slot 1 gets 2. Counting and recording are separate operations,
    // and taking the report clears nothing but the due flag.
    play({
        {"a tick counts a second, a report is due", Op::Tick,        0,   0, {},           1, T({}),     D({}),     true},
        {"before the first tenth nothing",          Op::Record,      5, 100, std::nullopt, 1, T({}),     D({}),     true},
        {"",                                        Op::Tick,        0,   0, {},           2, T({}),     D({}),     true},
        {"the second tenth records slot 1",         Op::Record,     20, 100, 1,            2, T({0, 2}), D({0, 1}), true},
        {"",                                        Op::Tick,        0,   0, {},           3, T({0, 2}), D({0, 1}), true},
        {"a closed slot is not recorded again",     Op::Record,     21, 100, std::nullopt, 3, T({0, 2}), D({0, 1}), true},
        {"the report is taken",                     Op::ReportTaken, 0,   0, {},           3, T({0, 2}), D({0, 1}), false},
        {"the next tick makes it due again",        Op::Tick,        0,   0, {},           4, T({0, 2}), D({0, 1}), true},
    });
}

// With 8 seconds a tenth is 0 seconds long and the last tenth's threshold is 0, so any position
// counts as the last tenth. It takes slot 9 while that is open, then slot 8, and after that
// nothing, so at most two slots are ever recorded.
TEST(ViewingRecord, MediaShorterThanTenSecondsRecordSlotNineThenSlotEight) {
    // Slot 9 is recorded at the second tick and slot 8 at the third, which is why the later slot
    // holds the smaller number.
    const Times nine = T({0, 0, 0, 0, 0, 0, 0, 0, 0, 2}), both = T({0, 0, 0, 0, 0, 0, 0, 0, 3, 2});
    const Done nineDone = D({0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), bothDone = D({0, 0, 0, 0, 0, 0, 0, 0, 1, 1});
    play({
        {"",                                Op::Tick,   0, 0, {},           1, T({}), D({}),    true},
        {"",                                Op::Tick,   0, 0, {},           2, T({}), D({}),    true},
        {"the first position takes slot 9", Op::Record, 1, 8, 9,            2, nine,  nineDone, true},
        {"",                                Op::Tick,   0, 0, {},           3, nine,  nineDone, true},
        {"the next one slot 8",             Op::Record, 2, 8, 8,            3, both,  bothDone, true},
        {"",                                Op::Tick,   0, 0, {},           4, both,  bothDone, true},
        {"then nothing",                    Op::Record, 3, 8, std::nullopt, 4, both,  bothDone, true},
        {"a seek leaves short media alone", Op::Seek,   7, 8, {},           4, both,  bothDone, true},
        {"so does one of no duration",      Op::Seek,   5, 0, {},           4, both,  bothDone, true},
    });
}

// A seek closes the slots below position / L and opens the others, with L = 100 here: 550 closes 0
// to 4, 250 closes 0 and 1, 1000 closes all ten, and 50 closes none. It never touches the times,
// so a tenth that was skipped stays at 0 although its slot is closed, and a reopened one keeps its
// old time until it is recorded again.
TEST(ViewingRecord, ASeekClosesTheTenthsBeforeAndReopensTheRest) {
    const Done all = D({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    play({
        {"",                                      Op::Tick,      0,    0, {}, 1, T({}),                 D({}),                 true},
        {"slot 0 at 15 %",                        Op::Record,  150, 1000, 0,  1, T({1}),                D({1}),                true},
        {"forward to 55 %: 1..4 close, no time",  Op::Seek,    550, 1000, {}, 1, T({1}),                D({1, 1, 1, 1, 1}),    true},
        {"",                                      Op::Tick,      0,    0, {}, 2, T({1}),                D({1, 1, 1, 1, 1}),    true},
        {"slot 5 at 60 %",                        Op::Record,  600, 1000, 5,  2, T({1, 0, 0, 0, 0, 2}), D({1, 1, 1, 1, 1, 1}), true},
        {"back to 25 %: 2..9 open, times stay",   Op::Seek,    250, 1000, {}, 2, T({1, 0, 0, 0, 0, 2}), D({1, 1}),             true},
        {"",                                      Op::Tick,      0,    0, {}, 3, T({1, 0, 0, 0, 0, 2}), D({1, 1}),             true},
        {"slot 2 again at 30 %",                  Op::Record,  300, 1000, 2,  3, T({1, 0, 3, 0, 0, 2}), D({1, 1, 1}),          true},
        {"to the end: every slot closes",         Op::Seek,   1000, 1000, {}, 3, T({1, 0, 3, 0, 0, 2}), all,                   true},
        {"to the start: every slot opens",        Op::Seek,     50, 1000, {}, 3, T({1, 0, 3, 0, 0, 2}), D({}),                 true},
    });
}

// The two operations differ in what they keep. Reopening opens the slots but leaves the seconds,
// the times and the due flag, so slot 2 goes from 1 to 2 when position 35 (35 / 10 - 1 = 2) is
// recorded after the second tick. Resetting also sets the seconds and times to zero and drops the
// report that was due.
TEST(ViewingRecord, AStopReopensTheSlotsAndOpeningAUnitClearsEverything) {
    play({
        {"",                                       Op::Tick,      0,   0, {}, 1, T({}),        D({}),        true},
        {"",                                       Op::Record,   30, 100, 2,  1, T({0, 0, 1}), D({0, 0, 1}), true},
        {"a stop reopens the slot, keeps its time", Op::ReopenAll, 0,   0, {}, 1, T({0, 0, 1}), D({}),        true},
        {"",                                       Op::Tick,      0,   0, {}, 2, T({0, 0, 1}), D({}),        true},
        {"a reopened slot takes the later second", Op::Record,   35, 100, 2,  2, T({0, 0, 2}), D({0, 0, 1}), true},
        {"opening a unit clears all",              Op::Reset,     0,   0, {}, 0, T({}),        D({}),        false},
    });
}
// clang-format on

} // namespace
