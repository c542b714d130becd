#pragma once
// One delivery round: the reports waiting in the outbox go first, oldest first, then the
// current report, if any. The first report that does not arrive stops the round: it and
// every later one (the current report too) wait in the outbox for the next round. A report
// arrives when its server answers with a status below 500; one that no request could ever
// send (a bad address) is not kept. Rounds of all controls and processes that share the
// outbox take turns through its lock, so no round sends a waiting report that another one
// has sent. A report sent again carries the header "X-Kavo-Resent" with the time its first
// delivery failed (UTC, "2026-12-18T22:50:15Z"); the current report's request is exactly
// what it would be without an outbox.
//
// Synchronous, like each request: a round waits for the outbox's lock at most `lockWait`
// (then it sends only the current report) and stops at the first failed request, so it is
// bounded by one failure's time plus the answered requests.

#include "status/report_outbox.h"
#include "status/report_request.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace kavo::status {

struct PendingReport {
    std::string address; // the report address as the page gave it
    std::string query;   // the report with its values encoded
};

struct RoundResult {
    // The current report's delivery; when the round stopped before it, the delivery that
    // stopped the round. Sent when there was no current report and nothing failed.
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
    // Sends the waiting reports until one fails; that one's delivery, or nothing.
    std::optional<ReportDelivery> sendWaiting(RoundResult& result);
    // Writes the report into the outbox (then the bounds, when the lock is held).
    bool keep(const PendingReport& report, bool locked);

    ReportOutbox m_outbox;
    std::chrono::milliseconds m_lockWait;
};

} // namespace kavo::status
