#pragma once
// The built-in report collector: listens on 127.0.0.1:PORT, answers every HTTP GET with 200
// and keeps the request's path and query, and whether it is a report sent again from the
// control's outbox (its "X-Kavo-Resent" header, the time the first delivery failed). A small thread
// serves the connections (each one bounded in size and time) and only queues what it received; the
// caller takes the queue and prints each report (percent-decoded, code page 949 to UTF-8) as a
// table.

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace kavo::host {

struct ReceivedReport {
    std::string path;
    std::string query;
    std::string resentSince; // empty for a report delivered at once
};

class ReportSink {
public:
    ReportSink() = default;
    ~ReportSink();
    ReportSink(const ReportSink&) = delete;
    ReportSink& operator=(const ReportSink&) = delete;

    // Port 0 picks a free port. False with `error` when it cannot listen.
    bool start(int port, std::string& error);
    int port() const { return m_port; }
    // Waits up to `timeoutMs` for reports (0: no wait) and takes what has arrived.
    std::deque<ReceivedReport> take(int timeoutMs);
    void stop();

private:
    void serve();
    void handle(int connection);

    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<ReceivedReport> m_queue;
    bool m_stopping = false;
};

// Writes the report as a table: every field in its order, then the tenths when the report
// has B1..B10 and T1..T10. A report sent again says so on its first line.
void printReport(const ReceivedReport& report, std::FILE* out);
std::string percentDecode(const std::string& text);

} // namespace kavo::host
