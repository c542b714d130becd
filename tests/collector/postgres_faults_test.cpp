// kavo-collect on PostgreSQL where only PostgreSQL can go wrong: the server going away and
// coming back, and several collectors on one database under load, one of them killed.

#include "tests/collector/collect_process.h"
#include "tests/collector/fresh_database.h"
#include "tests/collector/http_probe.h"
#include "tests/collector/postgres_server.h"
#include "tests/collector/report_samples.h"
#include "tests/collector/stored_rows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace kavo::test {
namespace {

using namespace std::chrono_literals;

// Gives each test a new database on the shared server, or skips the test when there is no server.
class PostgresFaults : public testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        if (!databasesAvailable(reason))
            GTEST_SKIP() << reason;
        m_database = freshDatabase();
    }
    std::string m_database;
};

TEST_F(PostgresFaults, ADatabaseThatGoesAwayIsAnswered503UntilItComesBack) {
    CollectProcess collector;
    ASSERT_TRUE(collector.start(m_database)) << collector.errors();
    EXPECT_EQ(httpGet(collector.port(), "/rep.asp?" + sampleQuery("before")).status, 200);

    // Stops the server that every test of this program shares, so it has to be resumed before this
    // test ends.
    ASSERT_TRUE(sharedPostgres()->stop());
    // Asked three times, so that later requests, and not just the one that first meets the broken
    // connection, get the 503.
    for (int i = 0; i < 3; ++i) {
        const HttpReply reply = httpGet(collector.port(), "/rep.asp?" + sampleQuery("away"));
        EXPECT_EQ(reply.status, 503);
        EXPECT_EQ(reply.body, "not stored now: send it again later\n");
    }
    ASSERT_TRUE(sharedPostgres()->resume());

    int status = 0;
    // The collector may need a moment to connect again: up to 50 tries with 100 ms between them,
    // so about five seconds of waiting.
    for (int i = 0; i < 50 && status != 200; ++i) {
        status = httpGet(collector.port(), "/rep.asp?" + sampleQuery("after")).status;
        if (status != 200)
            std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(status, 200);
    // An exit code of 0 from the process started at the top shows that it lived through the
    // outage.
    EXPECT_EQ(collector.stop(), 0) << "the collector did not stay up";
    std::map<std::string, int> users;
    for (const auto& row : storedReports(m_database))
        ++users[row.report.userId];
    // No "away" row may appear, since those reports were refused with 503. "after" counts 1
    // however many tries it took, so a refused try leaves nothing behind.
    EXPECT_EQ(users, (std::map<std::string, int>{{"after", 1}, {"before", 1}}));
    EXPECT_NE(collector.errors().find("cannot store reports (answering 503)"), std::string::npos)
        << collector.errors();
}

// Senders act as the control's outbox does: a report without a 200 is sent again, marked, to
// the next collector, until one answers 200.
TEST_F(PostgresFaults, ThreeCollectorsOnOneDatabaseUnderLoadStoreEveryReportOnce) {
    constexpr int kCollectors = 3;
    constexpr int kSenders = 12;
    // 12 senders with 150 reports each make 1800 reports, each under its own user name such as
    // u3n17, so that rows can be counted per report.
    constexpr int kReportsEach = 150;
    CollectProcess collectors[kCollectors];
    int ports[kCollectors];
    for (int c = 0; c < kCollectors; ++c) {
        ASSERT_TRUE(collectors[c].start(m_database)) << collectors[c].errors();
        ports[c] = collectors[c].port();
    }
    std::atomic<int> resends = 0;
    std::atomic<int> done = 0;
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s)
        senders.emplace_back([&, s] {
            for (int n = 0; n < kReportsEach; ++n) {
                const std::string target =
                    "/rep.asp?" + sampleQuery("u" + std::to_string(s) + "n" + std::to_string(n));
                std::string headers;
                for (int attempt = 0; attempt < 200; ++attempt) {
                    // Each try moves on to the next collector: sender 0 with report 0 asks 0, 1, 2
                    // and then 0 again.
                    const int port = ports[(s + n + attempt) % kCollectors];
                    if (httpGet(port, target, headers).status == 200)
                        break;
                    // Set only after a first try has failed, so the first request goes out
                    // unmarked.
                    headers = "X-Kavo-Resent: 2027-01-04T09:00:00Z\r\n";
                    ++resends;
                    std::this_thread::sleep_for(10ms);
                }
                ++done;
            }
        });
    // One collector is killed in the middle and comes back on its port.
    while (done < kSenders * kReportsEach / 3)
        std::this_thread::sleep_for(1ms);
    // By now at least 600 of the 1800 reports are done and the senders are still running. A
    // collector killed after storing but before answering makes its sender repeat a stored report,
    // which must not become a second row.
    collectors[1].kill9();
    std::this_thread::sleep_for(200ms);
    // The old port is needed: the senders keep using the numbers in ports.
    ASSERT_TRUE(collectors[1].start(m_database, ports[1])) << collectors[1].errors();
    for (std::thread& sender : senders)
        sender.join();

    std::map<std::string, int> users;
    for (const auto& row : storedReports(m_database))
        ++users[row.report.userId];
    // The number of names shows that nothing was lost, the count of 1 per name that nothing was
    // stored twice.
    EXPECT_EQ(users.size(), std::size_t(kSenders * kReportsEach));
    for (const auto& [user, count] : users)
        EXPECT_EQ(count, 1) << user;
    EXPECT_GT(resends.load(), 0) << "the kill came too late to test anything";
}

} // namespace
} // namespace kavo::test
