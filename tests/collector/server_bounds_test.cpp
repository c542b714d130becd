// The bounds of the collector's HTTP server, on a server of the test's own with short limits:
// slow and silent clients are cut off without holding a worker, and the connection count is
// bounded.

#include "collector/collector.h"
#include "tests/collector/fresh_database.h"
#include "tests/collector/http_probe.h"
#include "tests/collector/report_samples.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace kavo::collector {
namespace {

using kavo::test::HttpConnection;
using namespace std::chrono_literals;

class ServerBounds : public testing::Test {
protected:
    bool start(ServerOptions options) {
        options.port = 0;
        m_collector = std::make_unique<Collector>(makeReportStore(kavo::test::freshDatabase()));
        std::string error;
        const bool started = m_collector->start(options, error);
        EXPECT_TRUE(started) << error;
        return started;
    }
    int port() const { return m_collector->port(); }

    std::unique_ptr<Collector> m_collector;
};

TEST_F(ServerBounds, SlowAndSilentClientsAreCutOffWhileOthersAreServed) {
    ServerOptions options;
    options.idleTimeout = 1s;
    options.headDeadline = 1000ms;
    ASSERT_TRUE(start(options));
    const std::string request =
        "GET /rep.asp?" + kavo::test::sampleQuery() + " HTTP/1.1\r\nHost: x\r\n\r\n";
    // More trickling clients than the server has threads, and one that sends nothing.
    std::vector<std::unique_ptr<HttpConnection>> slow;
    for (int i = 0; i < 24; ++i)
        slow.push_back(std::make_unique<HttpConnection>(port()));
    HttpConnection silent(port());
    const auto started = std::chrono::steady_clock::now();
    bool allCut = false;
    for (std::size_t at = 0; at < request.size() && !allCut; ++at) {
        allCut = true;
        for (auto& connection : slow)
            allCut = !connection->send(request.substr(at, 1)) && allCut;
        // Meanwhile a client that sends its request at once is answered at once.
        const auto asked = std::chrono::steady_clock::now();
        EXPECT_EQ(kavo::test::httpGet(port(), "/rep.asp?" + kavo::test::sampleQuery()).status, 200);
        EXPECT_LT(std::chrono::steady_clock::now() - asked, 500ms);
        std::this_thread::sleep_for(100ms);
        if (std::chrono::steady_clock::now() - started > 5s)
            break;
    }
    for (auto& connection : slow)
        EXPECT_TRUE(connection->closedByServer(100ms));
    EXPECT_TRUE(silent.closedByServer(2000ms));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
}

TEST_F(ServerBounds, TheConnectionCountIsBounded) {
    ServerOptions options;
    options.maxConnections = 16;
    ASSERT_TRUE(start(options));
    // Beyond the bound, connections wait unaccepted (in the system's queue) and cost the
    // server nothing: only up to the bound are answered while the first ones stay open.
    const std::string request =
        "GET /rep.asp?" + kavo::test::sampleQuery() + " HTTP/1.1\r\nHost: x\r\n\r\n";
    std::vector<std::unique_ptr<HttpConnection>> held;
    for (int i = 0; i < 40; ++i) {
        held.push_back(std::make_unique<HttpConnection>(port()));
        held.back()->send(request);
    }
    int answered = 0;
    for (auto& connection : held)
        answered += connection->receive(30ms).status == 200 ? 1 : 0;
    EXPECT_GT(answered, 0);
    EXPECT_LE(answered, 16);
    held.clear();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(kavo::test::httpGet(port(), "/rep.asp?" + kavo::test::sampleQuery()).status, 200);
}

TEST_F(ServerBounds, AStoppedServerFreesItsPort) {
    ASSERT_TRUE(start({}));
    ServerOptions again;
    again.port = port();
    m_collector->stop();
    Collector next(makeReportStore(kavo::test::freshDatabase()));
    std::string error;
    EXPECT_TRUE(next.start(again, error)) << error;
}

} // namespace
} // namespace kavo::collector
