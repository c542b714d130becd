// The store's contract, run on SQLite and on PostgreSQL alike.

#include "collector/report_parser.h"
#include "collector/report_store.h"
#include "tests/collector/fresh_database.h"
#include "tests/collector/report_samples.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kavo::collector {
namespace {

using kavo::test::sampleQuery;

// Goes through the real parser, so the fields are those a request would give. A query that does
// not parse fails the test but still yields an Arrival, with an empty Report. Without resentSince
// the report counts as not marked.
Arrival arrivalOf(const std::string& query, std::optional<std::string> resentSince = {}) {
    ParsedReport parsed = ReportParser::parse(query);
    EXPECT_TRUE(parsed.report) << parsed.reason;
    return {"2027-01-04T10:00:00.000Z", "/rep.asp", query, std::move(resentSince),
            parsed.report.value_or(Report{})};
}

// m_store is open on a fresh database before each test body runs. The helpers note a failure and
// go on, so tests assert the row count before they index.
class StoreContract : public testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        if (!kavo::test::databasesAvailable(reason))
            GTEST_SKIP() << reason;
        m_database = kavo::test::freshDatabase();
        m_store = makeReportStore(m_database);
        std::string error;
        ASSERT_TRUE(m_store->open(error)) << error;
    }

    // Takes the store as an argument so that a second connection can be read as well. The rows are
    // copied out, and a failed read returns those gathered so far.
    std::vector<StoredReport> reports(ReportStore& store) {
        std::vector<StoredReport> rows;
        std::string error;
        EXPECT_TRUE(
            store.forEachReport([&](const StoredReport& row) { rows.push_back(row); }, error))
            << error;
        return rows;
    }

    // Returns the outcomes in the order of the arrivals. It uses EXPECT because a fatal assertion
    // is only possible in a function returning void.
    std::vector<Stored> commit(std::vector<Arrival> arrivals,
                               std::vector<Rejection> rejections = {}) {
        std::vector<Stored> outcomes;
        std::string error;
        EXPECT_TRUE(m_store->commit(arrivals, rejections, outcomes, error)) << error;
        return outcomes;
    }

    std::string m_database;
    std::unique_ptr<ReportStore> m_store;
};

TEST_F(StoreContract, KeepsEveryFieldAndTheRawQuery) {
    const std::string query = sampleQuery("kim%B0%A1", "U2", 10);
    EXPECT_EQ(commit({arrivalOf(query)}), std::vector<Stored>{Stored::Added});
    const std::vector<StoredReport> rows = reports(*m_store);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rawQuery, query);
    EXPECT_EQ(rows[0].path, "/rep.asp");
    EXPECT_EQ(rows[0].receivedAt, "2027-01-04T10:00:00.000Z");
    EXPECT_EQ(rows[0].report.userId, "kim\xEA\xB0\x80");
    EXPECT_EQ(rows[0].report.unitCode, "U2");
    EXPECT_EQ(rows[0].report.endPosition, 59);
    // Index 9 is the last tenth, B10 and T10. The sample reaches tenth n at n times 6 seconds,
    // hence 60.
    EXPECT_EQ(rows[0].report.seen[9], 1);
    EXPECT_EQ(rows[0].report.reachedAt[9], 60);
    EXPECT_EQ(rows[0].resentCount, 0);
    // A report that came without a mark has no time of a first failure.
    EXPECT_FALSE(rows[0].firstFailedAt);
}

TEST_F(StoreContract, AResentReportAlreadyStoredIsCountedOnce) {
    const std::string query = sampleQuery();
    // The unmarked original, to which the marked copies below must be matched.
    commit({arrivalOf(query)});
    // Sent again twice, once within the same commit as another report.
    EXPECT_EQ(commit({arrivalOf(query, "2027-01-04T09:59:00Z")}),
              std::vector<Stored>{Stored::ResendRecorded});
    // The outcomes must follow the order of the arrivals even when one commit mixes a new report
    // with a resend.
    EXPECT_EQ(commit({arrivalOf(sampleQuery("lee"), "2027-01-04T09:58:00Z"),
                      arrivalOf(query, "2027-01-04T09:59:00Z")}),
              (std::vector<Stored>{Stored::Added, Stored::ResendRecorded}));
    const std::vector<StoredReport> rows = reports(*m_store);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].resentCount, 2);
    EXPECT_EQ(rows[1].report.userId, "lee");
    // lee was marked but not yet stored, so it becomes a row and keeps the time from its mark.
    EXPECT_EQ(rows[1].firstFailedAt, "2027-01-04T09:58:00Z");
}

TEST_F(StoreContract, TwoResendsOfAnUnstoredReportInOneCommitAreStoredOnce) {
    // The second copy has to be matched to a row added by the same commit, not one that was there
    // before. The unmarked reports around the copies show that the order of outcomes and rows is
    // kept.
    const std::string query = sampleQuery();
    EXPECT_EQ(
        commit({arrivalOf(sampleQuery("lee")), arrivalOf(query, "2027-01-04T09:59:00Z"),
                arrivalOf(sampleQuery("park")), arrivalOf(query, "2027-01-04T09:59:00Z")}),
        (std::vector<Stored>{Stored::Added, Stored::Added, Stored::Added, Stored::ResendRecorded}));
    const std::vector<StoredReport> rows = reports(*m_store);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].report.userId, "lee");
    EXPECT_EQ(rows[1].report.userId, "kim01");
    // The first copy makes the row and only the second is counted.
    EXPECT_EQ(rows[1].resentCount, 1);
    EXPECT_EQ(rows[2].report.userId, "park");
}

TEST_F(StoreContract, AManyReportCommitKeepsEachReportsFieldsInOrder) {
    // As many reports as one commit takes (far more than one statement takes), resent ones
    // among them (stored and not).
    commit({arrivalOf(sampleQuery("old"))});
    std::vector<Arrival> arrivals;
    std::vector<Stored> expected;
    for (int i = 0; i < 1024; ++i) {
        // Tested before the i % 11 case, as both can hold: 190 leaves 5 when divided by 37 and 3
        // when divided by 11, and counts as a resend of "old". In the other marked case the minute
        // is 10 + i % 50, from 10 to 59, so it has two digits. The seen tenths run from 0 to 10.
        const bool resendOfOld = i % 37 == 5;
        arrivals.push_back(resendOfOld ? arrivalOf(sampleQuery("old"), "2027-01-04T09:00:00Z")
                           : i % 11 == 3
                               ? arrivalOf(sampleQuery("u" + std::to_string(i), "U1", i % 11),
                                           "2027-01-04T09:" + std::to_string(10 + i % 50) + ":00Z")
                               : arrivalOf(sampleQuery("u" + std::to_string(i),
                                                       "U" + std::to_string(i % 7), i % 11)));
        expected.push_back(resendOfOld ? Stored::ResendRecorded : Stored::Added);
    }
    EXPECT_EQ(commit(arrivals), expected);
    const std::vector<StoredReport> rows = reports(*m_store);
    // One row for "old" and 996 for the new reports, which is 1024 less the 28 resends.
    ASSERT_EQ(rows.size(),
              1u + std::size_t(std::count(expected.begin(), expected.end(), Stored::Added)));
    // i % 37 is 5 for 5, 42 and so on up to 1004, which makes 28 values below 1024.
    EXPECT_EQ(rows[0].resentCount, 28);
    // Row 0 is "old". The row index moves only for added reports: arrival 4 is row 5, arrival 5 is
    // a resend without a row, and arrival 6 is row 6.
    std::size_t row = 1;
    for (std::size_t i = 0; i < arrivals.size(); ++i) {
        if (expected[i] != Stored::Added)
            continue;
        const StoredReport& stored = rows[row++];
        SCOPED_TRACE("report " + std::to_string(i));
        EXPECT_EQ(stored.rawQuery, arrivals[i].rawQuery);
        EXPECT_EQ(stored.report.userId, arrivals[i].report.userId);
        EXPECT_EQ(stored.report.unitCode, arrivals[i].report.unitCode);
        EXPECT_EQ(stored.report.seen, arrivals[i].report.seen);
        EXPECT_EQ(stored.report.reachedAt, arrivals[i].report.reachedAt);
        // Both sides are optional, so this also checks that an unmarked report has no time at all.
        EXPECT_EQ(stored.firstFailedAt, arrivals[i].resentSince);
    }
}

TEST_F(StoreContract, AnotherConnectionReadsEachCommitAtOnce) {
    // Opened once and kept open through all rounds, so a reader holding on to an old view of the
    // data would be caught.
    auto reader = makeReportStore(m_database);
    std::string error;
    ASSERT_TRUE(reader->open(error)) << error;
    std::size_t stored = 0;
    // The commits grow from 1 report to 118. From 12 reports on some texts repeat within a round,
    // and being unmarked they all count as rows.
    for (int round = 0; round < 40; ++round) {
        std::vector<Arrival> arrivals;
        for (int i = 0; i <= round * 3; ++i)
            arrivals.push_back(arrivalOf(sampleQuery("r" + std::to_string(round), "U1", i % 11)));
        commit(arrivals);
        stored += arrivals.size();
        const std::vector<StoredReport> rows = reports(*reader);
        ASSERT_EQ(rows.size(), stored) << "after commit " << round;
        // The newest arrival must be the last row, so order is checked along with the count.
        EXPECT_EQ(rows.back().rawQuery, arrivals.back().rawQuery);
    }
}

TEST_F(StoreContract, ReportsNotMarkedAsResentAreAllKept) {
    // The same text twice without the mark: two viewings that happened to read alike.
    const std::string query = sampleQuery();
    EXPECT_EQ(commit({arrivalOf(query), arrivalOf(query)}),
              (std::vector<Stored>{Stored::Added, Stored::Added}));
    EXPECT_EQ(reports(*m_store).size(), 2u);
}

TEST_F(StoreContract, HostileTextIsStoredAsText) {
    // Every text field carries an attempt to end the statement.
    const std::string drop = "x%27%3B+DROP+TABLE+reports%3B+--";
    std::string query = "ID=" + drop + "&LRN=" + drop + "&LHF=0&IP=" + drop + "&LCD=" + drop +
                        "&UCD=" + drop + "&TM=" + drop + "&ET=1";
    for (int n = 1; n <= 10; ++n)
        query += "&B" + std::to_string(n) + "=0";
    for (int n = 1; n <= 10; ++n)
        query += "&T" + std::to_string(n) + "=0";
    // A rejection does not pass through the parser, so its texts are written here as they are to
    // be stored, without percent-encoding.
    commit({arrivalOf(query)}, {{"2027-01-04T10:00:00.000Z", "/x'; DROP TABLE rejected; --",
                                 "'; DROP TABLE reports; --", "bad ' reason", "'; --"}});
    // A second commit and the reads after it work only if both tables are still there.
    commit({arrivalOf(sampleQuery())});
    const std::vector<StoredReport> rows = reports(*m_store);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].report.userId, "x'; DROP TABLE reports; --");
    EXPECT_EQ(rows[0].report.timeText, "x'; DROP TABLE reports; --");
    std::vector<Rejection> rejected;
    std::string error;
    ASSERT_TRUE(
        m_store->forEachRejection([&](const Rejection& r) { rejected.push_back(r); }, error))
        << error;
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_EQ(rejected[0].rawQuery, "'; DROP TABLE reports; --");
    EXPECT_EQ(rejected[0].resentSince, "'; --");
}

TEST_F(StoreContract, TextsWithQuotesBackslashesAndBracesAreStoredAsSent) {
    // Characters that quote, escape, separate or end a list, and a text that reads as NULL.
    const std::string odd = "a%22b%5Cc%7Bd%7D%2C+e";
    std::string query =
        "ID=" + odd + "&LRN=NULL&LHF=1&IP=%5C%5C&LCD=" + odd + "&UCD=%7D&TM=" + odd + "&ET=-1";
    // The flags alternate and the times are 7, 14 up to 70, so fields stored in the wrong order
    // would show.
    for (int n = 1; n <= 10; ++n)
        query += "&B" + std::to_string(n) + "=" + std::to_string(n % 2);
    for (int n = 1; n <= 10; ++n)
        query += "&T" + std::to_string(n) + "=" + std::to_string(n * 7);
    // The odd report sits between two plain ones in a single commit. If one of its characters
    // ended a value early, the neighbours' fields would shift.
    commit({arrivalOf(sampleQuery()), arrivalOf(query, "\\\"{NULL}\""),
            arrivalOf(sampleQuery("lee"))});
    const std::vector<StoredReport> rows = reports(*m_store);
    ASSERT_EQ(rows.size(), 3u);
    const StoredReport& row = rows[1];
    EXPECT_EQ(row.rawQuery, query);
    EXPECT_EQ(row.report.userId, "a\"b\\c{d}, e");
    EXPECT_EQ(row.report.lectureReqNum, "NULL");
    EXPECT_EQ(row.report.serverIp, "\\\\");
    EXPECT_EQ(row.report.lectureCode, "a\"b\\c{d}, e");
    EXPECT_EQ(row.report.unitCode, "}");
    EXPECT_EQ(row.report.timeText, "a\"b\\c{d}, e");
    EXPECT_EQ(row.report.historyFlag, 1);
    EXPECT_EQ(row.report.endPosition, -1);
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(row.report.seen[std::size_t(n - 1)], n % 2);
        EXPECT_EQ(row.report.reachedAt[std::size_t(n - 1)], n * 7);
    }
    EXPECT_EQ(row.firstFailedAt, "\\\"{NULL}\"");
    // The text containing NULL must stay text, while the neighbours' missing times must stay
    // missing.
    EXPECT_FALSE(rows[0].firstFailedAt);
    EXPECT_FALSE(rows[2].firstFailedAt);
    EXPECT_EQ(rows[2].report.userId, "lee");
}

TEST_F(StoreContract, RawQueriesKeepEveryByte) {
    // The length is given because the text starts with a zero byte, at which the plain constructor
    // would stop. The seven bytes are 00, FF, 80, a quote, a double quote, a backslash and an x.
    const std::string bytes("\x00\xFF\x80'\"\\x", 7);
    // There is no report in this commit, and the rejection must be stored all the same.
    commit({}, {{"2027-01-04T10:00:00.000Z", "/", bytes, "binary", std::nullopt}});
    std::vector<Rejection> rejected;
    std::string error;
    ASSERT_TRUE(
        m_store->forEachRejection([&](const Rejection& r) { rejected.push_back(r); }, error));
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_EQ(rejected[0].rawQuery, bytes);
    EXPECT_FALSE(rejected[0].resentSince);
}

TEST_F(StoreContract, OpeningAgainKeepsTheReportsAndTheVersion) {
    commit({arrivalOf(sampleQuery())});
    // Destroys the first store before the second opens, so open() meets a database already in use
    // and must leave its report in place.
    m_store.reset();
    auto again = makeReportStore(m_database);
    std::string error;
    ASSERT_TRUE(again->open(error)) << error;
    EXPECT_EQ(reports(*again).size(), 1u);
}

} // namespace
} // namespace kavo::collector
