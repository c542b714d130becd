#include "platform/inet/wininet.h"

#include "listener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <sys/resource.h>

namespace {

const std::string kNotFound =
    "HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\nConnection: close\r\n\r\nnope!";

// The error is set only when sending fails, the status and body only when it succeeds.
struct Result {
    BOOL sent = FALSE;
    DWORD error = 0;
    DWORD status = 0;
    std::string body;
};

// Sends a report request as the control does: GET, HTTP/1.1, the given flags.
Result get(const std::string& server, const std::string& object,
           DWORD flags = INTERNET_FLAG_NO_CACHE_WRITE) {
    Result r;
    HINTERNET session = InternetOpenA(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    EXPECT_NE(session, nullptr);
    HINTERNET connection =
        InternetConnectA(session, server.c_str(), 0, "", "", INTERNET_SERVICE_HTTP, 0, 0);
    EXPECT_NE(connection, nullptr);
    HINTERNET request =
        HttpOpenRequestA(connection, "GET", object.c_str(), "HTTP/1.1", nullptr, nullptr, flags, 0);
    EXPECT_NE(request, nullptr);
    r.sent = HttpSendRequestA(request, nullptr, 0, nullptr, 0);
    // Read right after the failed call, before closing the handles can change the last error.
    r.error = r.sent ? 0 : GetLastError();
    if (r.sent) {
        DWORD length = sizeof r.status;
        // The number flag makes the call write a DWORD; without it the status comes back as text.
        EXPECT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER,
                                   &r.status, &length, nullptr));
        char buffer[64];
        DWORD read = 0;
        // A successful read of 0 bytes marks the end of the body. Longer bodies arrive in pieces
        // of at most 64 bytes.
        while (InternetReadFile(request, buffer, sizeof buffer, &read) && read > 0)
            r.body.append(buffer, read);
    }
    // Handles are closed from the innermost outwards, the reverse of how they were opened.
    EXPECT_TRUE(InternetCloseHandle(request));
    EXPECT_TRUE(InternetCloseHandle(connection));
    EXPECT_TRUE(InternetCloseHandle(session));
    return r;
}

std::string requestLine(const std::string& head) {
    // Without a line end, find returns npos and the whole head is returned.
    return head.substr(0, head.find("\r\n"));
}

bool hasHeader(const std::string& head, const std::string& line) {
    // The line ends on both sides make this match whole lines only: "Host: a:80" is not found in
    // "Host: a:8080". The last header matches too, because a blank line follows it.
    return head.find("\r\n" + line + "\r\n") != std::string::npos;
}

class Http : public ::testing::Test {
protected:
    // Proxy settings from the environment would send the requests elsewhere, and long timeouts
    // would slow the test whose server never answers.
    void SetUp() override {
        unsetenv("http_proxy");
        unsetenv("HTTP_PROXY");
        unsetenv("no_proxy");
        unsetenv("NO_PROXY");
        kavo::inet::setTimeouts({500, 1000});
    }
    void TearDown() override {
        unsetenv("http_proxy");
        unsetenv("no_proxy");
        kavo::inet::setTimeouts({});
        // An observer may refer to local variables of the test that set it, and those are gone by
        // now, so it must not be called again.
        kavo::inet::setRequestObserver(nullptr);
    }
};

} // namespace

TEST_F(Http, SendsTheExactRequestLineAndHost) {
    Listener server(kNotFound);
    std::vector<kavo::inet::RequestRecord> seen;
    kavo::inet::setRequestObserver([&](const kavo::inet::RequestRecord& r) { seen.push_back(r); });
    std::string host = "127.0.0.1:" + std::to_string(server.port());
    Result r = get(host, "/lecture/report.asp?ID=kim&LHF=-1&T1=0",
                   INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE);
    EXPECT_TRUE(r.sent) << "a 404 is still a sent request";
    EXPECT_EQ(r.status, 404u);
    EXPECT_EQ(r.body, "nope!");
    auto heads = server.requests();
    // Exactly one head also shows that the 404 did not lead to a second attempt.
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(requestLine(heads[0]), "GET /lecture/report.asp?ID=kim&LHF=-1&T1=0 HTTP/1.1");
    EXPECT_TRUE(hasHeader(heads[0], "Host: " + host)) << heads[0];
    EXPECT_TRUE(hasHeader(heads[0], "Pragma: no-cache")) << heads[0];
    EXPECT_EQ(heads[0].find("User-Agent"), std::string::npos) << "no agent name was given";
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].status, 404);
    EXPECT_TRUE(seen[0].sent);
}

TEST_F(Http, AcceptTypesReferrerAndExtraHeadersAreSent) {
    Listener server(kNotFound);
    HINTERNET session =
        InternetOpenA("KavoAgent/1.0", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    // Here the port is given as an argument and not in the name, yet the Host header must still
    // include it.
    HINTERNET connection = InternetConnectA(session, "127.0.0.1", INTERNET_PORT(server.port()), "",
                                            "", INTERNET_SERVICE_HTTP, 0, 0);
    LPCSTR accept[] = {"text/html", "*/*", nullptr};
    HINTERNET request =
        HttpOpenRequestA(connection, "GET", "/a", "HTTP/1.0", "http://lecture/page", accept, 0, 0);
    const char extra[] = "X-Unit: 7\r\n";
    // A length of -1 means the header string is null-terminated.
    ASSERT_TRUE(HttpSendRequestA(request, extra, DWORD(-1), nullptr, 0));
    char status[8];
    DWORD length = sizeof status;
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE, status, &length, nullptr));
    EXPECT_STREQ(status, "404");
    // Reuses the request that was just sent. The server must still have only one head at the end,
    // so the malformed header has to be refused before anything goes out.
    EXPECT_FALSE(HttpSendRequestA(request, "Bad\r\nheader", DWORD(-1), nullptr, 0))
        << "no name: value";
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_INVALID_URL);
    InternetCloseHandle(request);
    InternetCloseHandle(connection);
    InternetCloseHandle(session);
    auto heads = server.requests();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(requestLine(heads[0]), "GET /a HTTP/1.0");
    EXPECT_TRUE(hasHeader(heads[0], "Accept: text/html, */*")) << heads[0];
    EXPECT_TRUE(hasHeader(heads[0], "Referer: http://lecture/page")) << heads[0];
    EXPECT_TRUE(hasHeader(heads[0], "User-Agent: KavoAgent/1.0")) << heads[0];
    EXPECT_TRUE(hasHeader(heads[0], "X-Unit: 7")) << heads[0];
    EXPECT_TRUE(hasHeader(heads[0], "Host: 127.0.0.1:" + std::to_string(server.port())))
        << heads[0];
}

TEST_F(Http, ThePreconfiguredProxyIsHonoured) {
    Listener proxy("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    Listener direct("HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\ndirect");
    setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy.port())).c_str(), 1);
    // Names under .invalid never resolve, so an "ok" can only have come through the proxy.
    Result r = get("lecture.invalid", "/report.asp?ID=a");
    EXPECT_TRUE(r.sent) << r.error;
    EXPECT_EQ(r.body, "ok");
    auto heads = proxy.requests();
    ASSERT_EQ(heads.size(), 1u);
    // A proxy gets the full URL in the request line, while a server reached directly gets just the
    // path.
    EXPECT_EQ(requestLine(heads[0]), "GET http://lecture.invalid/report.asp?ID=a HTTP/1.1");
    EXPECT_TRUE(hasHeader(heads[0], "Host: lecture.invalid")) << heads[0];

    // A host on no_proxy is reached directly.
    setenv("no_proxy", "127.0.0.1", 1);
    r = get("127.0.0.1:" + std::to_string(direct.port()), "/x");
    EXPECT_EQ(r.body, "direct");
    EXPECT_EQ(proxy.requests().size(), 1u);
    ASSERT_EQ(direct.requests().size(), 1u);
    EXPECT_EQ(requestLine(direct.requests()[0]), "GET /x HTTP/1.1");
}

TEST_F(Http, FailuresAreBoundedAndReported) {
    Result refused = get("127.0.0.1:" + std::to_string(closedPort()), "/report");
    EXPECT_FALSE(refused.sent);
    EXPECT_EQ(refused.error, ERROR_INTERNET_CANNOT_CONNECT);

    // Accepts the connection and reads the request but sends nothing, so the client has to give up
    // by itself.
    Listener silent("", false);
    Result timedOut = get("127.0.0.1:" + std::to_string(silent.port()), "/report");
    EXPECT_FALSE(timedOut.sent);
    EXPECT_EQ(timedOut.error, ERROR_INTERNET_TIMEOUT);
    EXPECT_EQ(silent.requests().size(), 1u) << "the request arrived but was never answered";
}

// A blank or line end in the path would end the request target early or start a new header. The
// server names fail for a blank, a line end, a port that is not a number, one above 65535 and a
// missing host.
TEST_F(Http, RequestsThatWouldSplitAreRefused) {
    Listener server(kNotFound);
    std::string host = "127.0.0.1:" + std::to_string(server.port());
    struct Case {
        std::string server;
        std::string object;
    };
    const Case cases[] = {
        {host, "/report?ID=a b"},
        {host, "/report?ID=a\r\nX-Injected: 1"},
        {host, "/report\t"},
        {"127.0.0.1 x:" + std::to_string(server.port()), "/report"},
        {"127.0.0.1:" + std::to_string(server.port()) + "\n", "/report"},
        {"127.0.0.1:http", "/report"},
        {"127.0.0.1:70000", "/report"},
        {":" + std::to_string(server.port()), "/report"},
    };
    for (const auto& c : cases) {
        // The helper expects all three handles to open, so even a bad server name has to get past
        // InternetConnectA and is refused only on sending.
        Result r = get(c.server, c.object);
        EXPECT_FALSE(r.sent) << c.server << " " << c.object;
        EXPECT_EQ(r.error, ERROR_INTERNET_INVALID_URL) << c.server << " " << c.object;
    }
    EXPECT_TRUE(server.requests().empty());

    HINTERNET session = InternetOpenA(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    // An entirely empty name is different: it is refused when connecting.
    EXPECT_EQ(InternetConnectA(session, "", 0, "", "", INTERNET_SERVICE_HTTP, 0, 0), nullptr);
    // A request needs a connection handle, and this passes the session.
    EXPECT_EQ(HttpOpenRequestA(session, "GET", "/", "HTTP/1.1", nullptr, nullptr, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    EXPECT_TRUE(InternetCloseHandle(session));
    // The handle is already closed, so closing it again must fail.
    EXPECT_FALSE(InternetCloseHandle(session));
}

// A server name is a host and an optional port; no text of it reaches libcurl as user
// information, a path or a query that would send the request elsewhere.
TEST_F(Http, AServerNameIsAHostWithAnOptionalPort) {
    Listener server(kNotFound);
    const std::string port = std::to_string(server.port());
    const std::string refused[] = {
        "evil@127.0.0.1:" + port,
        "user:secret@127.0.0.1:" + port,
        "127.0.0.1:" + port + "?@127.0.0.2:8",
        "127.0.0.1:" + port + "#@127.0.0.2:8",
        "127.0.0.1:" + port + "/x",
        "127.0.0.1:" + port + ":" + port,
        "127.0.0.1%3a" + port,
        "127.0.0.1\\@x:" + port,
        "[::1:" + port,
        "[]:" + port,
        "[::1]x:" + port,
    };
    for (const std::string& name : refused) {
        Result r = get(name, "/r?ID=a");
        EXPECT_FALSE(r.sent) << name;
        EXPECT_EQ(r.error, ERROR_INTERNET_INVALID_URL) << name;
    }
    EXPECT_TRUE(server.requests().empty());

    std::vector<std::string> urls;
    kavo::inet::setRequestObserver(
        [&](const kavo::inet::RequestRecord& r) { urls.push_back(r.url); });
    for (const std::string& name : {"127.0.0.1:" + port, "localhost:" + port})
        EXPECT_TRUE(get(name, "/r?ID=a").sent) << name;
    EXPECT_EQ(urls, (std::vector<std::string>{"http://127.0.0.1:" + port + "/r?ID=a",
                                              "http://localhost:" + port + "/r?ID=a"}));
    EXPECT_EQ(server.requests().size(), 2u);
    // An IPv6 address in brackets is a server name (nothing listens there).
    EXPECT_NE(get("[::1]:" + std::to_string(closedPort()), "/r").error, ERROR_INTERNET_INVALID_URL);
}

// A thread's request scope ends a request to a server that never answers: by its deadline,
// or as soon as another thread sets its cancel flag, long before the platform's own bounds.
TEST_F(Http, ARequestScopeEndsARequestByItsDeadlineOrACancel) {
    kavo::inet::setTimeouts({20000, 20000});
    Listener silent("", false);
    const std::string server = "127.0.0.1:" + std::to_string(silent.port());
    struct Case {
        const char* name;
        bool cancel;
        DWORD error;
    } cases[] = {{"deadline", false, ERROR_INTERNET_TIMEOUT},
                 {"cancel", true, ERROR_INTERNET_OPERATION_CANCELLED}};
    for (const Case& c : cases) {
        std::atomic<bool> cancel{false};
        const auto start = std::chrono::steady_clock::now();
        const auto deadline =
            c.cancel ? start + std::chrono::seconds(60) : start + std::chrono::milliseconds(300);
        std::thread canceller([&] {
            if (!c.cancel)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            cancel = true;
        });
        Result r;
        {
            const kavo::inet::RequestScope scope(deadline, &cancel);
            r = get(server, "/r");
        }
        canceller.join();
        EXPECT_FALSE(r.sent) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
    }
    // Past its scope the thread's requests have their usual bounds again; a deadline that
    // has passed fails at once, before anything is sent.
    {
        const kavo::inet::RequestScope scope(std::chrono::steady_clock::now(), nullptr);
        EXPECT_EQ(get(server, "/r").error, ERROR_INTERNET_TIMEOUT);
    }
    EXPECT_EQ(silent.requests().size(), 2u);
}

namespace {

// The largest resident set the process has had so far, in bytes.
long peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports this value in kilobytes. It is a high-water mark and never falls.
    return usage.ru_maxrss * 1024;
}

} // namespace

TEST_F(Http, EndlessResponsesAreCutAtASmallBound) {
    // 32 MiB, the most a single response may add to the peak.
    constexpr long kAllowedGrowth = 32L << 20;
    const std::string chunk(64 * 1024, 'x');
    struct Case {
        const char* name;
        std::string head;
        std::string endless;
        std::size_t bodyBytes;
    };
    // The chunk is 64 * 1024 = 65536 bytes, which is 10000 in hexadecimal, the size given before
    // each chunk. The last case never sends the blank line that ends the headers, and must still
    // give its status with an empty body.
    const Case cases[] = {
        {"endless body", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", chunk,
         kavo::inet::kMaxResponseBodyBytes},
        {"endless chunked body", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
         "10000\r\n" + chunk + "\r\n", kavo::inet::kMaxResponseBodyBytes},
        {"endless headers", "HTTP/1.1 404 Not Found\r\n",
         "X-Pad: " + std::string(1000, 'y') + "\r\n", 0},
    };
    for (const Case& c : cases) {
        Listener server(c.head, c.endless);
        // Because the peak never falls, a later case may show no growth if an earlier one already
        // used as much.
        const long before = peakResidentBytes();
        Result r = get("127.0.0.1:" + std::to_string(server.port()), "/report?ID=kim");
        EXPECT_TRUE(r.sent) << c.name << ": " << r.error;
        EXPECT_EQ(r.status, c.endless.starts_with("X-") ? 404u : 200u) << c.name;
        // The body must stop exactly at the limit, and to the caller the cut looks like a normal
        // end of data.
        EXPECT_EQ(r.body.size(), c.bodyBytes) << c.name;
        EXPECT_LT(peakResidentBytes() - before, kAllowedGrowth) << c.name;
    }
}
