#pragma once
// One delivery round: the reports waiting in the outbox go first, oldest first, then the
// current report, if any. The first report that does not arrive stops the round for its
// server (the host part of its address): it and every later report to that server (the
// current report too) wait in the outbox for the next round. Reports to other servers still
// go, so a site that has gone for good never holds back the reports of another. A report
// arrives when its server answers with a status below 500; one that no request could ever
// send (a bad address) is not kept. Rounds of all controls and processes that share the
// outbox take turns through its lock, so no round sends a waiting report that another one
// has sent. A report sent again carries the header "X-Kavo-Resent" with the time its first
// delivery failed (UTC, "2026-12-18T22:50:15Z"); the current report's request is exactly
// what it would be without an outbox.
//
// Synchronous, like each request: a round waits for the outbox's lock at most `lockWait`
// (then it sends only the current report) and makes at most one failed request per server,
// so it is bounded by those failures' time plus the answered requests.

#include "status/report_outbox.h"
#include "status/report_request.h"

#include <chrono>
#include <cstddef>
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

class ReportRound {
public:
    ReportRound(ReportOutbox outbox, std::chrono::milliseconds lockWait)
        : m_outbox(std::move(outbox)), m_lockWait(lockWait) {}

    RoundResult deliver(const std::optional<PendingReport>& current);

    // The header line a report sent again carries.
    static std::string resentHeader(std::int64_t failedAt);

private:
    // The servers whose request failed in this round, with that delivery.
    using FailedServers = std::map<std::string, ReportDelivery>;
    // Sends the waiting reports, skipping those to a server that has failed.
    void sendWaiting(RoundResult& result, FailedServers& failed);
    // Writes the report into the outbox (then the bounds, when the lock is held).
    bool keep(const PendingReport& report, bool locked);

    ReportOutbox m_outbox;
    std::chrono::milliseconds m_lockWait;
};

} // namespace kavo::status
