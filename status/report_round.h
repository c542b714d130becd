#pragma once
// One delivery round: the reports waiting in the outbox go first, oldest first, then the
// current report, if any. With a current report only the waiting reports to its server (the
// host part of its address) go, so that the current one overtakes none of them and the round
// costs no other server's time; without one, every server's go. The first report that does
// not arrive stops the round for its server: it and every later report to that server (the
// current report too) wait in the outbox for the next round. Reports to other servers still
// go, so a site that has gone for good never holds back the reports of another. A report
// arrives when its server answers with a status below 500; one that no request could ever
// send (a bad address) is not kept. Rounds of all controls and processes that share the
// outbox take turns through its lock, so no round sends a waiting report that another one
// has sent. A report sent again carries the header "X-Kavo-Resent" with the time its first
// delivery failed (UTC, "2026-12-18T22:50:15Z"); the current report's request is exactly
// what it would be without an outbox.
//
// Synchronous, like each request, on the calling thread: a round waits for the outbox's lock
// at most `lockWait` (then it sends only the current report) and makes at most one failed
// request per server; its limits can bound it further (a deadline that no wait or request
// passes, flags that stop it from another thread).

#include "status/report_outbox.h"
#include "status/report_request.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace kavo::status {

struct PendingReport {
    std::string address; // the report address as the page gave it
    std::string query;   // the report with its values encoded
};

struct RoundResult {
    // The current report's delivery; when its server failed earlier in the round, that
    // failure. Without a current report, the first failure, or Sent when nothing failed.
    ReportDelivery current = ReportDelivery::Sent;
    bool currentReached = false; // the current report's request was made
    bool currentKept = false;    // the current report waits in the outbox
    std::size_t resent = 0;      // waiting reports that arrived in this round
};

// What bounds a round beyond the platform's request bounds. The flags and the function are
// the caller's and outlive the round.
struct RoundLimits {
    // No wait for the lock and no request runs past it.
    std::optional<std::chrono::steady_clock::time_point> deadline;
    // Once set (from any thread), no further request starts.
    const std::atomic<bool>* stop = nullptr;
    // Once set (from any thread), the request in progress is cancelled.
    const std::atomic<bool>* cancel = nullptr;
    // Called before each request with its server; false stops the round instead.
    std::function<bool(const std::string& server)> beforeRequest;
};

class ReportRound {
public:
    ReportRound(ReportOutbox outbox, std::chrono::milliseconds lockWait, RoundLimits limits = {})
        : m_outbox(std::move(outbox)), m_lockWait(lockWait), m_limits(std::move(limits)) {}

    RoundResult deliver(const std::optional<PendingReport>& current);

    // The header line a report sent again carries.
    static std::string resentHeader(std::int64_t failedAt);

private:
    // The servers whose request failed in this round, with that delivery.
    using FailedServers = std::map<std::string, ReportDelivery>;
    // Sends the waiting reports (only those to `server` when it is given), skipping those to
    // a server that has failed; stops when the limits say so.
    void sendWaiting(RoundResult& result, FailedServers& failed,
                     const std::optional<std::string>& server);
    // Whether the limits let another request start (to `server`).
    bool mayStart(const std::string& server) const;
    // Whether a report to `server` waits in the outbox.
    bool waitsFor(const std::string& server) const;
    std::chrono::milliseconds lockWait() const;
    // Writes the report into the outbox (then the bounds, when the lock is held).
    bool keep(const PendingReport& report, bool locked);

    ReportOutbox m_outbox;
    std::chrono::milliseconds m_lockWait;
    RoundLimits m_limits;
};

} // namespace kavo::status
