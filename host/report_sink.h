#pragma once
// The built-in report collector: the collector's own server (collector/) on 127.0.0.1:PORT, with
// a store that keeps nothing but hands each report it takes to this sink. A report is answered
// 200 as kavo-collect answers it, a request that is not a report 400 (and printed as refused).
// The caller takes the queue and prints each report (percent-decoded, code page 949 to UTF-8)
// as a table, marked when it was sent again from the control's outbox (its "X-Kavo-Resent"
// header, the time the first delivery failed).

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace kavo::collector {
class Collector;
}

namespace kavo::host {

struct ReceivedReport {
    std::string path;
    std::string query;
    std::string resentSince; // empty for a report delivered at once
    std::string refusedFor;  // why the request is not a report; empty for a report
};

class ReportSink {
public:
    ReportSink();
    ~ReportSink();
    ReportSink(const ReportSink&) = delete;
    ReportSink& operator=(const ReportSink&) = delete;

    // Port 0 picks a free port. False with `error` when it cannot listen.
    bool start(int port, std::string& error);
    int port() const { return m_port; }
    // Waits up to `timeoutMs` for reports (0: no wait) and takes what has arrived.
    std::deque<ReceivedReport> take(int timeoutMs);
    void stop();

    // Called by the sink's store on the collector's writer thread.
    void arrived(std::deque<ReceivedReport> reports);

private:
    std::unique_ptr<collector::Collector> m_collector;
    int m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<ReceivedReport> m_queue;
};

// Writes the report as a table: every field in its order, then the tenths when the report
// has B1..B10 and T1..T10. A report sent again says so on its first line; a refused request is
// one line with its reason.
void printReport(const ReceivedReport& report, std::FILE* out);
std::string percentDecode(const std::string& text);

} // namespace kavo::host
