// The report's delivery to a listener on 127.0.0.1, reached by a "host:port" address or
// through the proxy variable: the request line and Host header, failures that tell the
// viewer and those that do not.
#include "status/report_request.h"

#include "tests/platform/inet/listener.h"

#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstdlib>

using kavo::status::ReportDelivery;
namespace report_request = kavo::status::report_request;

namespace {

// Content-Length has to match the two bytes of "ok", and Connection: close tells the client that
// no second response follows.
const char kOk[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";

class ReportRequestTest : public ::testing::Test {
protected:
    // The proxy variables belong to the whole process, so one inherited from the shell would send
    // these requests past the local listener. Both are cleared before each test.
    void SetUp() override {
        unsetenv("http_proxy");
        unsetenv("no_proxy");
        kavo::inet::setTimeouts({2000, 5000});
    }
    // Tests here set http_proxy and shorten the timeouts. Undoing both keeps later tests in the
    // same process from inheriting them.
    void TearDown() override {
        unsetenv("http_proxy");
        kavo::inet::setTimeouts({});
    }
    static std::string firstLine(const std::string& head) {
        return head.substr(0, head.find("\r\n"));
    }
    // The line breaks on both sides make this a whole-line match: "Host: lecture.example" does not
    // match a header that goes on with ":80".
    static bool hasHeader(const std::string& head, const std::string& line) {
        return head.find("\r\n" + line + "\r\n") != std::string::npos;
    }
};

// The query must arrive byte for byte. If %26 were decoded to "&" on the way, the value "a&b"
// would split into two parameters.
TEST_F(ReportRequestTest, GetsThePathWithTheQueryFromTheHostAndPort) {
    Listener site(kOk);
    const std::string host = "127.0.0.1:" + std::to_string(site.port());
    EXPECT_EQ(report_request::send(host + "/lms/report.asp", "ID=a%26b&ET=3"),
              ReportDelivery::Sent);
    const auto heads = site.requests();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(firstLine(heads[0]), "GET /lms/report.asp?ID=a%26b&ET=3 HTTP/1.1");
    EXPECT_TRUE(hasHeader(heads[0], "Host: " + host)) << heads[0];
}

// A proxy needs the absolute URL in the request line to know where to forward, while Host still
// names the target and not the proxy's own address.
TEST_F(ReportRequestTest, GoesThroughThePreconfiguredProxy) {
    Listener proxy(kOk);
    setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy.port())).c_str(), 1);
    EXPECT_EQ(report_request::send("lecture.example/report.asp", "ID=x"), ReportDelivery::Sent);
    const auto heads = proxy.requests();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(firstLine(heads[0]), "GET http://lecture.example/report.asp?ID=x HTTP/1.1");
    EXPECT_TRUE(hasHeader(heads[0], "Host: lecture.example")) << heads[0];
}

// A server that answers has the report, unless it says it failed itself (5xx).
TEST_F(ReportRequestTest, TheStatusTellsWhetherTheReportArrived) {
    // The cases sit on the edges of the 5xx range: 499 still counts as delivered, while 500 and
    // 599 do not.
    struct Case {
        const char* statusLine;
        ReportDelivery delivery;
    } cases[] = {{"200 OK", ReportDelivery::Sent},
                 {"302 Found", ReportDelivery::Sent},
                 {"404 Not Found", ReportDelivery::Sent},
                 {"499 Client Closed", ReportDelivery::Sent},
                 {"500 Oops", ReportDelivery::ServerError},
                 {"503 Service Unavailable", ReportDelivery::ServerError},
                 {"599 Network Timeout", ReportDelivery::ServerError}};
    for (const Case& c : cases) {
        Listener site("HTTP/1.1 " + std::string(c.statusLine) +
                      "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(report_request::send("127.0.0.1:" + std::to_string(site.port()) + "/r", "ID="),
                  c.delivery)
            << c.statusLine;
    }
}

TEST_F(ReportRequestTest, ExtraHeadersGoWithTheRequest) {
    Listener site(kOk);
    EXPECT_EQ(report_request::send("127.0.0.1:" + std::to_string(site.port()) + "/r", "ID=x",
                                   "X-Kavo-Resent: 2026-12-18T22:50:15Z"),
              ReportDelivery::Sent);
    const auto heads = site.requests();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(firstLine(heads[0]), "GET /r?ID=x HTTP/1.1");
    EXPECT_TRUE(hasHeader(heads[0], "X-Kavo-Resent: 2026-12-18T22:50:15Z")) << heads[0];
}

// A refused connection is SendFailed; NotConnected is the result for an address that names no
// host.
TEST_F(ReportRequestTest, NothingListeningFailsTheSend) {
    EXPECT_EQ(report_request::send("127.0.0.1:" + std::to_string(closedPort()) + "/r", "ID=x"),
              ReportDelivery::SendFailed);
}

TEST_F(ReportRequestTest, AServerThatNeverAnswersEndsWithinTheBounds) {
    Listener silent(kOk, false);
    // These replace the longer limits from SetUp, so the unanswered request fails quickly. The
    // single recorded request shows that the send did reach the server and was not repeated.
    kavo::inet::setTimeouts({200, 400});
    EXPECT_EQ(report_request::send("127.0.0.1:" + std::to_string(silent.port()) + "/r", "ID=x"),
              ReportDelivery::SendFailed);
    EXPECT_EQ(silent.requests().size(), 1u);
}

TEST_F(ReportRequestTest, AnAddressWithoutAHostConnectsNowhere) {
    Listener site(kOk);
    // With the proxy set, even a request for a bogus host would reach this listener, so its empty
    // request list proves that no connection carried one.
    setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(site.port())).c_str(), 1);
    EXPECT_EQ(report_request::send("report.asp", "ID=x"), ReportDelivery::NotConnected);
    EXPECT_EQ(report_request::send("/report.asp", "ID=x"), ReportDelivery::NotConnected);
    EXPECT_TRUE(site.requests().empty());
}

// Blanks separate the parts of a request line, so a raw one in the query would break it. Refused
// sets this apart from a network failure.
TEST_F(ReportRequestTest, AnUnencodedBlankIsRefusedBeforeAnythingIsSent) {
    Listener site(kOk);
    EXPECT_EQ(report_request::send("127.0.0.1:" + std::to_string(site.port()) + "/r", "ID=a b"),
              ReportDelivery::Refused);
    EXPECT_TRUE(site.requests().empty());
}

} // namespace
