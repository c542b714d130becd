// kavo-collect serve as a site runs it, on SQLite and on PostgreSQL alike: what it answers,
// what it keeps, and that every report answered 200 is stored once, also when it is killed.

#include "tests/collector/collect_process.h"
#include "tests/collector/fresh_database.h"
#include "tests/collector/http_probe.h"
#include "tests/collector/report_samples.h"
#include "tests/collector/stored_rows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace kavo::test {
namespace {

// Carries its own line end, so it can be passed as extra header text. Its value comes back as
// firstFailedAt when the marked report turns out to be new.
constexpr char kResent[] = "X-Kavo-Resent: 2027-01-04T09:00:00Z\r\n";

// Each test has a fresh database and its own collector process. Tests look into m_database
// directly while that process runs, and may stop or kill it and start it again on the same
// database.
class ServerContract : public testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        // The skip returns from SetUp, so without a database no process is started and the test
        // body does not run.
        if (!databasesAvailable(reason))
            GTEST_SKIP() << reason;
        m_database = freshDatabase();
        ASSERT_TRUE(m_collector.start(m_database)) << m_collector.errors();
    }

    std::string m_database;
    CollectProcess m_collector;
};

TEST_F(ServerContract, AnswersAReportOnceItIsStored) {
    // B0 A1 is one Korean syllable in code page 949, and EA B0 80 is the same syllable in UTF-8.
    // The raw query has to stay exactly as sent, while the parsed field is decoded and converted.
    const std::string query = sampleQuery("kim%B0%A1", "U1");
    const HttpReply reply = httpGet(m_collector.port(), "/rep.asp?" + query);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "stored\n");
    const auto rows = storedReports(m_database);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rawQuery, query);
    EXPECT_EQ(rows[0].path, "/rep.asp");
    EXPECT_EQ(rows[0].report.userId, "kim\xEA\xB0\x80");
}

TEST_F(ServerContract, AReportSentAgainIsStoredOnceAndItsResendsCounted) {
    const std::string target = "/rep.asp?" + sampleQuery();
    EXPECT_EQ(httpGet(m_collector.port(), target).status, 200);
    // The first arrival carries no mark, so only these two rounds count as resends and resentCount
    // ends at 2.
    for (int i = 0; i < 2; ++i) {
        const HttpReply again = httpGet(m_collector.port(), target, kResent);
        EXPECT_EQ(again.status, 200);
        EXPECT_EQ(again.body, "already stored\n");
    }
    // Sent again but never stored before: its first arrival.
    EXPECT_EQ(httpGet(m_collector.port(), "/rep.asp?" + sampleQuery("lee"), kResent).body,
              "stored\n");
    // Rows are expected in order of arrival: kim01 first, then lee.
    const auto rows = storedReports(m_database);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].resentCount, 2);
    EXPECT_EQ(rows[1].firstFailedAt, "2027-01-04T09:00:00Z");
}

TEST_F(ServerContract, RefusesWhatIsNotAReportAndKeepsItWithItsReason) {
    const std::string good = sampleQuery();
    // The reason is checked twice, as the body of the answer and as the stored rejection. A report
    // has 28 fields: 8 named ones, B1 to B10 and T1 to T10. The sample ends in "&T10=0", so
    // cutting its last character leaves T10 empty.
    const struct {
        std::string request;
        int status;
        std::string reason;
    } cases[] = {
        {"GET /rep.asp HTTP/1.1\r\nHost: x\r\n\r\n", 400,
         "not a viewing report: no query: a viewing report is expected"},
        {"GET /rep.asp?ID=1&LRN HTTP/1.1\r\nHost: x\r\n\r\n", 400,
         "not a viewing report: 28 fields expected, 2 found"},
        {"GET /rep.asp?" + good.substr(0, good.size() - 1) + " HTTP/1.1\r\nHost: x\r\n\r\n", 400,
         "not a viewing report: T10 is not a plain decimal number"},
        // Bytes that are neither code page 949 nor UTF-8.
        {"GET /rep.asp?" + sampleQuery("%FF%FE%B0") + " HTTP/1.1\r\nHost: x\r\n\r\n", 400,
         "not a viewing report: ID holds text that is neither code page 949 nor UTF-8"},
        {"POST /rep.asp?" + good + " HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", 405,
         "only GET carries a report"},
        {"GET /rep.asp?" + good + " HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc", 400,
         "a report has no body"},
    };
    // The cases go out one after another, each awaiting its reply, so the rejections can be
    // compared by index afterwards.
    for (const auto& c : cases) {
        const HttpReply reply = httpExchange(m_collector.port(), c.request);
        EXPECT_EQ(reply.status, c.status) << c.request;
        EXPECT_EQ(reply.body, c.reason + "\n") << c.request;
    }
    // Malformed HTTP is refused by the server itself (or the connection closed) and does not
    // reach the store.
    EXPECT_NE(httpExchange(m_collector.port(), "GARBAGE\r\n\r\n").status, 200);
    EXPECT_NE(httpExchange(m_collector.port(), "GET /a?b HTTP/9.9\r\n\r\n").status, 200);
    EXPECT_EQ(httpGet(m_collector.port(), "/rep.asp?" + good).status, 200);
    // Only the table's requests may have left a rejection. The size is asserted first because the
    // loop uses the same index into cases.
    const auto rejected = storedRejections(m_database);
    ASSERT_EQ(rejected.size(), std::size(cases));
    for (std::size_t i = 0; i < rejected.size(); ++i)
        EXPECT_EQ(rejected[i].reason, cases[i].reason);
    EXPECT_EQ(rejected[1].rawQuery, "ID=1&LRN");
    EXPECT_EQ(storedReports(m_database).size(), 1u);
}

TEST_F(ServerContract, WithAPathOnlyThatPathTakesReports) {
    // The process started by SetUp has no path limit, so it makes way for one that has.
    m_collector.stop();
    ASSERT_TRUE(m_collector.start(m_database, 0, {"--path", "/rep.asp"}));
    const HttpReply other = httpGet(m_collector.port(), "/other.asp?" + sampleQuery());
    EXPECT_EQ(other.status, 404);
    EXPECT_EQ(other.body, "not the report address\n");
    EXPECT_EQ(httpGet(m_collector.port(), "/rep.asp?" + sampleQuery()).status, 200);
    EXPECT_EQ(storedReports(m_database).size(), 1u);
    // The query itself was a valid report. The path alone turned it into a rejection, which keeps
    // the path it came in on.
    const auto rejected = storedRejections(m_database);
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_EQ(rejected[0].path, "/other.asp");
}

TEST_F(ServerContract, HostileTextInEveryPartOfTheRequestIsStoredAsText) {
    // Decodes to x'; DROP TABLE reports;-- since %27 is a quote, %3B a semicolon and + a space.
    const std::string drop = "x%27%3B+DROP+TABLE+reports%3B--";
    std::string query = "ID=" + drop + "&LRN=" + drop + "&LHF=0&IP=" + drop + "&LCD=" + drop +
                        "&UCD=" + drop + "&TM=" + drop + "&ET=-1";
    // The ten B and ten T fields complete the 28, so the query parses and its text really reaches
    // the store.
    for (int n = 1; n <= 10; ++n)
        query += "&B" + std::to_string(n) + "=0";
    for (int n = 1; n <= 10; ++n)
        query += "&T" + std::to_string(n) + "=0";
    // The path and the resend header carry such text too. The report is new despite its mark, so
    // the header's value is stored with it.
    EXPECT_EQ(httpGet(m_collector.port(), "/x'%3B-DROP-TABLE-reports?" + query,
                      "X-Kavo-Resent: ';DROP TABLE reports;--\r\n")
                  .status,
              200);
    // This query lacks the fields of a report, so its text goes to the rejections instead.
    EXPECT_EQ(httpGet(m_collector.port(), "/r?';DROP TABLE rejected;--=1").status, 400);
    EXPECT_EQ(httpGet(m_collector.port(), "/rep.asp?" + sampleQuery()).status, 200);
    const auto rows = storedReports(m_database);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].report.lectureCode, "x'; DROP TABLE reports;--");
    // The header's value is expected back without its spaces, but with its quote and semicolons.
    EXPECT_EQ(rows[0].firstFailedAt, "';DROPTABLEreports;--");
    EXPECT_EQ(storedRejections(m_database).size(), 1u);
}

TEST_F(ServerContract, OversizedRequestsAreRefusedAndTheServerGoesOn) {
    // The same 20000 characters give 414 in the request target and 431 in a header.
    const std::string huge(20000, 'A');
    EXPECT_EQ(httpGet(m_collector.port(), "/rep.asp?" + huge).status, 414);
    EXPECT_EQ(
        httpGet(m_collector.port(), "/rep.asp?" + sampleQuery(), "X-Big: " + huge + "\r\n").status,
        431);
    // Each of these lines is tiny, but together they come to 20,890 bytes, and they are refused as
    // the single huge header is.
    std::string manyHeaders;
    for (int i = 0; i < 2000; ++i)
        manyHeaders += "X-" + std::to_string(i) + ": 1\r\n";
    EXPECT_EQ(httpGet(m_collector.port(), "/rep.asp?" + sampleQuery(), manyHeaders).status, 431);
    EXPECT_EQ(httpGet(m_collector.port(), "/rep.asp?" + sampleQuery()).status, 200);
}

TEST_F(ServerContract, AReportCommittedButNotAnsweredBeforeAKillIsStoredOnce) {
    m_collector.stop();
    ASSERT_TRUE(m_collector.start(m_database, 0, {"--answer-delay", "5000"}));
    const std::string target = "/rep.asp?" + sampleQuery();
    // A connection held by the test, because httpGet would wait for the answer that is being held
    // back.
    HttpConnection connection(m_collector.port());
    ASSERT_TRUE(connection.send("GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n"));
    // Committed: the row is there while the answer is still held back.
    bool committed = false;
    // Polls through a store of its own, sleeping 2 s at most (100 times 20 ms). The answer must be
    // held back for longer than this takes.
    for (int i = 0; i < 100 && !committed; ++i) {
        committed = storedReports(m_database).size() == 1;
        if (!committed)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(committed);
    m_collector.kill9();
    // No answer may have slipped out before the kill, or the resend below would not be the case
    // under test.
    EXPECT_EQ(connection.receive(std::chrono::milliseconds(2000)).status, -1);

    // The sender has no answer, so it sends the report again, marked.
    ASSERT_TRUE(m_collector.start(m_database));
    // "already stored" shows that the commit outlived the killed process and that the new one
    // finds the row.
    EXPECT_EQ(httpGet(m_collector.port(), target, kResent).body, "already stored\n");
    const auto rows = storedReports(m_database);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].resentCount, 1);
}

TEST_F(ServerContract, EveryReportAnswered200BeforeAKillUnderLoadIsStored) {
    constexpr int kSenders = 16;
    // Guards answered, which all senders insert into. After the joins it is read without the lock.
    std::mutex mutex;
    std::set<std::string> answered;
    std::atomic<bool> killed = false;
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s)
        senders.emplace_back([&, s] {
            for (int n = 0; n < 2000 && !killed; ++n) {
                // One user per request, so a row can be traced to its answer. The x keeps sender
                // 1, number 11 (load1x11) apart from sender 11, number 1 (load11x1).
                const std::string user = "load" + std::to_string(s) + "x" + std::to_string(n);
                if (httpGet(m_collector.port(), "/rep.asp?" + sampleQuery(user)).status == 200) {
                    // Only a 200 is noted. A request cut off by the kill may be stored or not, and
                    // the test claims neither.
                    std::lock_guard lock(mutex);
                    answered.insert(user);
                }
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // The flag is set after the kill, so the senders are still at work when the process dies.
    m_collector.kill9();
    killed = true;
    for (std::thread& sender : senders)
        sender.join();
    // insert() reports false in second for a user already present, which exposes a report stored
    // twice.
    std::set<std::string> stored;
    for (const auto& row : storedReports(m_database))
        EXPECT_TRUE(stored.insert(row.report.userId).second) << row.report.userId << " twice";
    // Without a fair number of answers the loop below would prove nothing.
    EXPECT_GT(answered.size(), 50u);
    for (const std::string& user : answered)
        EXPECT_TRUE(stored.count(user)) << user << " was answered 200 but is not stored";
}

TEST_F(ServerContract, ExportWritesEveryReportOnce) {
    // The first two requests make one row with one resend. The third user decodes to a,b"c, which
    // needs quoting in CSV and escaping in JSON.
    httpGet(m_collector.port(), "/rep.asp?" + sampleQuery("kim%B0%A1", "U1", 10));
    httpGet(m_collector.port(), "/rep.asp?" + sampleQuery("kim%B0%A1", "U1", 10), kResent);
    httpGet(m_collector.port(), "/rep.asp?" + sampleQuery("a%2Cb%22c", "U2", 0));
    m_collector.stop();
    int status = -1;
    const std::string csv = exportReports(m_database, "csv", status);
    EXPECT_EQ(status, 0);
    const std::size_t header = csv.find("\r\n");
    ASSERT_NE(header, std::string::npos) << csv;
    EXPECT_EQ(csv.substr(0, header),
              "ID,LRN,LHF,IP,LCD,UCD,TM,ET,B1,B2,B3,B4,B5,B6,B7,B8,B9,B10,T1,T2,T3,T4,T5,T6,T7,"
              "T8,T9,T10,received,resent");
    // With all ten tenths seen, T1 to T10 are 6, 12 up to 60. The match stops before the time of
    // receipt, which differs from run to run.
    EXPECT_NE(csv.find("\r\nkim\xEA\xB0\x80,R7,0,10.0.0.1,L1,U1,2026-12-18,59,1,1,1,1,1,1,1,1,1,"
                       "1,6,12,18,24,30,36,42,48,54,60,"),
              std::string::npos)
        << csv;
    // The 1 is the resend count ending the first row. In the second row the text is quoted and its
    // inner quote doubled.
    EXPECT_NE(csv.find(",1\r\n\"a,b\"\"c\",R7,"), std::string::npos) << csv;
    const std::string json = exportReports(m_database, "json", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(json.find("{\"ID\": \"a,b\\\"c\", \"LRN\": \"R7\", \"LHF\": 0,"), std::string::npos)
        << json;
    EXPECT_NE(json.find("\"resent\": 1}"), std::string::npos) << json;
    EXPECT_EQ(json.front(), '[');
}

} // namespace
} // namespace kavo::test
