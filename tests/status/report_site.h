#pragma once
// A report collector on 127.0.0.1 for the outbox tests: listens on a given port (0 picks a
// free one) from construction to destruction, so a test can bring a site down and up again
// on the same port, answers each request with the status it is set to (after a delay, when
// set), and records each request's line and its "X-Kavo-Resent" header. Every wait is
// bounded.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SiteRequest {
    std::string line;   // "GET /r?ID=... HTTP/1.1"
    std::string resent; // the header's value, empty without it
    std::string query() const;
};

class ReportSite {
public:
    explicit ReportSite(int port = 0);
    ~ReportSite();
    ReportSite(const ReportSite&) = delete;
    ReportSite& operator=(const ReportSite&) = delete;

    int port() const { return m_port; }
    std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }
    void answerWith(int status) { m_status = status; }
    // The next request alone gets `status`; the ones after it get what answerWith set.
    void answerNextWith(int status) { m_next = status; }
    void delayAnswers(int ms) { m_delayMs = ms; }
    std::vector<SiteRequest> requests();
    std::vector<std::string> queries();

private:
    void serve();
    void handle(int connection);
    int m_socket = -1;
    int m_port = 0;
    std::atomic<int> m_status{200};
    std::atomic<int> m_next{0};
    std::atomic<int> m_delayMs{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<SiteRequest> m_requests;
    std::thread m_thread;
};

// A port on 127.0.0.1 where nothing listens (until a site is made on it).
int freePort();
