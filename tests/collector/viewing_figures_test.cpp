// The viewing figures against hand-made reports with known answers, on SQLite and PostgreSQL
// alike (the program links one way of making a fresh database).

#include "collector/report_store.h"
#include "collector/viewing_figures.h"
#include "tests/collector/fresh_database.h"
#include "tests/collector/viewing_samples.h"

#include <gtest/gtest.h>

namespace kavo::collector {
namespace {

using kavo::test::Viewing;

// A 100-second unit: tenth n is reached at position 10·n (98 at the last).
const Viewing kStraight{"kim", "U1", 100, {10, 20, 30, 40, 50, 60, 70, 80, 90, 98}};
// Only the last tenth is reached, 3 seconds in. A 0 stands for a tenth that was not reached.
const Viewing kSoughtTo99{"lee", "U1", 99, {0, 0, 0, 0, 0, 0, 0, 0, 0, 3}};
// Paused for a minute after the third tenth, closed at 55 s.
const Viewing kPaused{"park", "U1", 55, {10, 20, 30, 100, 110, 0, 0, 0, 0, 0}};
// Two viewings by one viewer: the first stops at 35 s, the second seeks to the middle and
// watches to the end.
const Viewing kFirstViewing{"choi", "U1", 35, {10, 20, 30, 0, 0, 0, 0, 0, 0, 0}};
// The sixth tenth comes 12 seconds in. The first five stay at 0, though the first viewing reached
// three of them.
const Viewing kSecondViewing{"choi", "U1", 100, {0, 0, 0, 0, 0, 12, 22, 32, 42, 50}};
// An end position of -1 gives no place where the viewer stopped, so the report counts under
// stopsUnknown. The empty list leaves all ten times at 0.
const Viewing kNoPlayer{"jung", "U1", -1, {}};

using Medians = std::array<std::optional<double>, kTenths>;
constexpr std::nullopt_t none = std::nullopt;

// The reports to store and the figures expected for unit U1 of lecture L1. The trailing underscore
// sets the expected number of reports apart from the list of them.
struct FigureCase {
    const char* name;
    std::vector<Viewing> reports; // in order of arrival
    std::int64_t viewers, reports_, completed;
    TenthCounts reached, skipped;
    Medians medians;
    std::int64_t length;
    TenthCounts stops;
    std::int64_t stopsUnknown;
};

// A tenth counts as skipped when the viewer reached a later one but not this one; tenths after the
// last one reached are not skipped. The length is the greatest end position, so the paused
// viewer's 55 is in the last tenth alone, but in the sixth beside a viewing that ended at 100.
// Medians take only the viewers who reached the tenth: two viewers give (40 + 100) / 2 = 70 for
// the fourth, and three give (98 + 3) / 2 = 50.5 for the last.
const FigureCase kCases[] = {
    {"straight through",
     {kStraight},
     1,
     1,
     1,
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
     {},
     {10, 20, 30, 40, 50, 60, 70, 80, 90, 98},
     100,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
     0},
    {"sought to 99 %",
     {kSoughtTo99},
     1,
     1,
     1,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
     {none, none, none, none, none, none, none, none, none, 3},
     99,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
     0},
    {"paused",
     {kPaused},
     1,
     1,
     0,
     {1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
     {},
     {10, 20, 30, 100, 110, none, none, none, none, none},
     55,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
     0},
    // Reach and skips read both viewings; completion, times and the stop read the second.
    {"several viewings",
     {kFirstViewing, kSecondViewing},
     1,
     2,
     1,
     {1, 1, 1, 0, 0, 1, 1, 1, 1, 1},
     {0, 0, 0, 1, 1, 0, 0, 0, 0, 0},
     {none, none, none, none, none, 12, 22, 32, 42, 50},
     100,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
     0},
    // The median of two is their mean; the paused viewer stopped in the sixth tenth of 100 s.
    {"two viewers",
     {kStraight, kPaused},
     2,
     2,
     1,
     {2, 2, 2, 2, 2, 1, 1, 1, 1, 1},
     {},
     {10, 20, 30, 70, 80, 60, 70, 80, 90, 98},
     100,
     {0, 0, 0, 0, 0, 1, 0, 0, 0, 1},
     0},
    {"three viewers, one seeking",
     {kStraight, kPaused, kSoughtTo99},
     3,
     3,
     2,
     {2, 2, 2, 2, 2, 1, 1, 1, 1, 2},
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
     {10, 20, 30, 70, 80, 60, 70, 80, 90, 50.5},
     100,
     {0, 0, 0, 0, 0, 1, 0, 0, 0, 2},
     0},
    {"no player", {kNoPlayer}, 1, 1, 0, {}, {}, {}, -1, {}, 1},
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const FigureCase& c, std::ostream* out) {
    *out << c.name;
}

// Reports go in through m_store, and the figures come out through m_reader, a separate connection
// to the same database.
class ViewingFiguresTest : public testing::TestWithParam<FigureCase> {
protected:
    void SetUp() override {
        std::string reason;
        if (!kavo::test::databasesAvailable(reason))
            GTEST_SKIP() << reason;
        m_database = kavo::test::freshDatabase();
        m_store = makeReportStore(m_database);
        std::string error;
        ASSERT_TRUE(m_store->open(error)) << error;
        m_reader = makeSqlReader(m_database);
        ASSERT_TRUE(m_reader->open(error)) << error;
    }

    // The number passed along rises from 1 and sets the second of receipt, so the fourth viewing
    // is received at 10:00:04. A failed assertion leaves only this helper, not the calling test.
    void store(const std::vector<Viewing>& viewings) {
        int second = 0;
        for (const Viewing& viewing : viewings) {
            // One commit each, so that arrival order is the order given.
            const Arrival arrival = kavo::test::arrivalOf(viewing, ++second);
            std::vector<Stored> outcomes;
            std::string error;
            ASSERT_TRUE(m_store->commit({&arrival, 1}, {}, outcomes, error)) << error;
        }
    }

    std::string m_database;
    std::unique_ptr<ReportStore> m_store;
    std::unique_ptr<SqlReader> m_reader;
};

TEST_P(ViewingFiguresTest, UnitFigures) {
    const FigureCase& c = GetParam();
    // A copy, because the parameter is const and two reports are added to it.
    std::vector<Viewing> reports = c.reports;
    // Reports of another unit and another lecture, by the same viewers, count elsewhere.
    reports.push_back({"kim", "U2", 10, {5}});
    // Were lectures mixed up, this end position of 500 would become the length of U1 and move
    // every stop.
    reports.push_back({"lee", "U1", 500, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "L2"});
    store(reports);

    ViewingFigures figures(*m_reader);
    UnitDetail detail;
    std::string error;
    ASSERT_TRUE(figures.unit("L1", "U1", detail, error)) << error;
    EXPECT_EQ(detail.row.viewers, c.viewers);
    EXPECT_EQ(detail.row.reports, c.reports_);
    EXPECT_EQ(detail.row.completed, c.completed);
    EXPECT_EQ(detail.row.reached, c.reached);
    EXPECT_EQ(detail.row.skipped, c.skipped);
    EXPECT_EQ(detail.medianSeconds, c.medians);
    EXPECT_EQ(detail.length, c.length);
    EXPECT_EQ(detail.stops, c.stops);
    EXPECT_EQ(detail.stopsUnknown, c.stopsUnknown);
    // One entry for each viewer, not for each report: "several viewings" has two reports and one
    // viewer.
    EXPECT_EQ(detail.viewers.size(), std::size_t(c.viewers));

    // The lecture's table holds the same row for the unit, and the other unit beside it.
    std::vector<UnitRow> units;
    ASSERT_TRUE(figures.units("L1", units, error)) << error;
    // Only the two units of L1. The U1 of lecture L2 must not add a third row.
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].unitCode, "U1");
    EXPECT_EQ(units[0].reached, c.reached);
    EXPECT_EQ(units[0].completed, c.completed);
    EXPECT_EQ(units[1].unitCode, "U2");
    EXPECT_EQ(units[1].viewers, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewingFiguresTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FigureCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "sought to 99 %" becomes "soughtto99". Names must still
                             // differ once the other characters are dropped.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

// Gives plain TEST_F tests the same setup under a suite name of their own. They have no parameter,
// so they must not call GetParam().
class ViewerFiguresTest : public ViewingFiguresTest {};

TEST_F(ViewerFiguresTest, UnitsOpenedAndCompletedPerLecture) {
    // choi has three reports in L1, two for U1 and one for U2, and one in L2. The report by kim
    // must not show in choi's figures.
    store({kFirstViewing,
           kSecondViewing,
           {"choi", "U2", 35, {10, 20, 30}},
           {"choi", "U1", 500, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "L2"},
           kStraight});
    ViewingFigures figures(*m_reader);
    ViewerDetail detail;
    std::string error;
    ASSERT_TRUE(figures.viewer("choi", detail, error)) << error;
    ASSERT_EQ(detail.lectures.size(), 2u);
    EXPECT_EQ(detail.lectures[0].lectureCode, "L1");
    EXPECT_EQ(detail.lectures[0].unitsOpened, 2);
    EXPECT_EQ(detail.lectures[0].unitsCompleted, 1);
    EXPECT_EQ(detail.lectures[0].reports, 3);
    EXPECT_EQ(detail.lectures[1].lectureCode, "L2");
    EXPECT_EQ(detail.lectures[1].unitsCompleted, 1);
    // One entry for each pair of lecture and unit: U1 and U2 in L1, and U1 in L2.
    ASSERT_EQ(detail.units.size(), 3u);
    EXPECT_EQ(detail.units[0].unitCode, "U1");
    EXPECT_EQ(detail.units[0].reports, 2);
    EXPECT_TRUE(detail.units[0].completed);
    // Taken from the later viewing, which ended at 100, not from the first, which stopped at 35.
    EXPECT_EQ(detail.units[0].endPosition, 100);
    // Joined from both viewings: tenths 1 to 3 from the first and 6 to 10 from the second.
    EXPECT_EQ(detail.units[0].reached, (std::array<bool, kTenths>{true, true, true, false, false,
                                                                  true, true, true, true, true}));
    EXPECT_EQ(detail.units[1].unitCode, "U2");
    EXPECT_FALSE(detail.units[1].completed);

    // An unknown viewer gives false with an empty error, which tells "not found" from a read that
    // failed.
    EXPECT_FALSE(figures.viewer("nobody", detail, error));
    EXPECT_EQ(error, "");
}

TEST_F(ViewerFiguresTest, LecturesAndEveryViewer) {
    store({kStraight,
           kPaused,
           kFirstViewing,
           kSecondViewing,
           {"kim", "U1", 500, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "L2"}});
    ViewingFigures figures(*m_reader);
    std::vector<LectureRow> lectures;
    std::string error;
    ASSERT_TRUE(figures.lectures(lectures, error)) << error;
    ASSERT_EQ(lectures.size(), 2u);
    EXPECT_EQ(lectures[0].lectureCode, "L1");
    EXPECT_EQ(lectures[0].units, 1);
    EXPECT_EQ(lectures[0].viewers, 3);
    EXPECT_EQ(lectures[0].reports, 4);
    // The last of the four L1 reports. The fifth, a second later, belongs to L2.
    EXPECT_EQ(lectures[0].lastReceived, "2027-01-04T10:00:04.000Z");
    EXPECT_EQ(lectures[1].viewers, 1);

    std::vector<ViewerLectureRow> viewers;
    ASSERT_TRUE(figures.viewerLectures(viewers, error)) << error;
    // One row for each pair of viewer and lecture: choi, kim and park in L1, and kim in L2.
    ASSERT_EQ(viewers.size(), 4u);
    // choi comes first by name, though kim and park were stored earlier.
    EXPECT_EQ(viewers[0].userId, "choi");
    EXPECT_EQ(viewers[0].reports, 2);
    std::vector<ViewerUnitRow> units;
    ASSERT_TRUE(figures.viewerUnits(units, error)) << error;
    EXPECT_EQ(units.size(), 4u);
    std::vector<UnitRow> all;
    ASSERT_TRUE(figures.units(std::nullopt, all, error)) << error;
    // Without a lecture code the units of all lectures are listed, and U1 counts once for L1 and
    // once for L2.
    EXPECT_EQ(all.size(), 2u);
}

TEST_F(ViewerFiguresTest, TextFromReportsIsOnlyEverAValue) {
    const std::string hostile = "x'; DROP TABLE reports; --";
    // The same text serves as viewer, unit and lecture, so each lookup below has to pass it as a
    // search value and find exactly this report.
    store({{hostile, hostile, 10, {5}, hostile}});
    ViewingFigures figures(*m_reader);
    ViewerDetail viewer;
    std::string error;
    ASSERT_TRUE(figures.viewer(hostile, viewer, error)) << error;
    ASSERT_EQ(viewer.units.size(), 1u);
    EXPECT_EQ(viewer.units[0].unitCode, hostile);
    UnitDetail unit;
    ASSERT_TRUE(figures.unit(hostile, hostile, unit, error)) << error;
    EXPECT_EQ(unit.row.reached[0], 1);
    // A unit without reports is again false with an empty error, so the query itself still ran
    // after the hostile text.
    EXPECT_FALSE(figures.unit("L1", "U1", unit, error));
    EXPECT_EQ(error, "");
}

} // namespace
} // namespace kavo::collector
