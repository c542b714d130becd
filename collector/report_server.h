#pragma once
// The collector's HTTP server (libmicrohttpd): takes the control's GET at any path (or only at
// `path`), reads the report, hands it to the group committer and answers once it is committed:
// 200 stored or already stored, 400 not a report (kept with its reason), 503 not stored now
// (the sender keeps it and tries again). Answers only HTTP; all state is in the database.
//
// Threading: connections are served by a small pool of event-driven threads; a report waiting
// for its commit is suspended, holding no thread. Pages (when set) are answered on a serving
// thread and must not block.

#include "collector/bounds.h"
#include "collector/group_commit.h"

#include <array>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct MHD_Daemon;
struct MHD_Connection;
struct MHD_Response;

namespace kavo::collector {

struct ServerOptions {
    std::string address = "127.0.0.1"; // IPv4 or IPv6 literal
    int port = 8080;                   // 0 picks a free port
    std::optional<std::string> path;   // only this path takes reports (as sent, undecoded)
    // The bounds (bounds.h); tests shorten them.
    unsigned maxConnections = bounds::kMaxConnections;
    std::chrono::seconds idleTimeout = bounds::kIdleTimeout;
    std::chrono::milliseconds headDeadline = bounds::kRequestHeadDeadline;
};

// What a page handler answers (e.g. a dashboard under /kavo/).
struct Page {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers; // more header lines
};
// Gets the path, the raw query and the Authorization header ("" when none) of a GET; nothing
// when the path is not one of its pages.
using PageHandler =
    std::function<std::optional<Page>(std::string_view, std::string_view, std::string_view)>;

class ReportServer {
public:
    explicit ReportServer(GroupCommitter& committer);
    ~ReportServer();
    ReportServer(const ReportServer&) = delete;
    ReportServer& operator=(const ReportServer&) = delete;

    // Set before start().
    void setPages(PageHandler pages) { m_pages = std::move(pages); }
    bool start(const ServerOptions& options, std::string& error);
    int port() const { return m_port; }
    // Stops accepting, lets the committer answer what waits, then closes every connection. The
    // committer must be stopped between quiesce() and stop() (Collector does this).
    void quiesce();
    void stop();

private:
    struct Request;
    struct Connection;
    friend struct ServerCallbacks;

    // The first call for a request whose head has arrived: true when an answer was queued or
    // the request was suspended for its commit.
    bool begin(MHD_Connection* connection, Request& request, const char* method);
    bool refuse(MHD_Connection* connection, Request& request, int status, std::string reason);
    void sweep();

    struct ResponseRelease {
        void operator()(MHD_Response* response) const;
    };

    GroupCommitter& m_committer;
    PageHandler m_pages;
    // The answers to reports, by Answer, made once and queued on every connection (libmicrohttpd
    // counts their uses).
    std::array<std::unique_ptr<MHD_Response, ResponseRelease>, 3> m_answers;
    ServerOptions m_options;
    MHD_Daemon* m_daemon = nullptr;
    int m_listener = -1; // the listening socket once quiesced, closed by stop()
    int m_port = 0;
    // Open connections whose request head is still arriving, for the head deadline.
    std::mutex m_connectionsMutex;
    std::set<Connection*> m_connections;
    std::thread m_sweeper;
    std::mutex m_sweepMutex;
    std::condition_variable m_sweepWake;
    bool m_stopping = false;
};

} // namespace kavo::collector
