/*
 * Sends the waiting reports under the outbox lock, then the current one. Both steps share one map
 * of failed servers, so a server that failed for a waiting report gets no second request in the
 * same round. The lock object lives until deliver() returns, so a current report that has to wait
 * is written while the lock is still held, if it was obtained.
 */
#include "status/report_round.h"

#include "platform/win32.h"
#include "status/outbox_lock.h"
#include "status/report_address.h"

#include <ctime>

namespace kavo::status {

namespace {

constexpr char kResentHeader[] = "X-Kavo-Resent: ";

std::string serverOf(const std::string& address) {
    return ReportAddress::split(address).host;
}

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

std::string ReportRound::resentHeader(std::int64_t failedAt) {
    const std::time_t time = static_cast<std::time_t>(failedAt);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    // A failedAt of 0 gives "X-Kavo-Resent: 1970-01-01T00:00:00Z".
    return kResentHeader + std::string(text);
}

RoundResult ReportRound::deliver(const std::optional<PendingReport>& current) {
    RoundResult result;
    std::error_code error;
    // The error_code overload does not throw; a folder that cannot be examined counts as absent.
    if (!current && !std::filesystem::exists(m_outbox.folder(), error))
        return result; // nothing waits, and nothing is made
    const OutboxLock lock(m_outbox.folder(), m_lockWait);
    FailedServers failed;
    if (lock.held())
        sendWaiting(result, failed);
    if (!current)
        return result;
    if (const auto stopped = failed.find(serverOf(current->address)); stopped != failed.end()) {
        result.current = stopped->second;
    } else {
        result.currentReached = true;
        result.current = ReportRequest::send(current->address, current->query);
    }
    // A report that was not tried is kept whatever the earlier failure was; one that was tried is
    // kept only if a retry can help.
    if (!result.currentReached || ReportRequest::worthRetrying(result.current))
        result.currentKept = keep(*current, lock.held());
    return result;
}

void ReportRound::sendWaiting(RoundResult& result, FailedServers& failed) {
    for (const WaitingReport& waiting : m_outbox.waiting()) {
        const OutboxRecord& record = waiting.record;
        const std::string server = serverOf(record.address);
        if (failed.count(server))
            continue;
        const ReportDelivery delivery =
            ReportRequest::send(record.address, record.query, resentHeader(record.failedAt));
        if (ReportRequest::worthRetrying(delivery)) {
            // Records the first failure only; deliver() overwrites it when there is a current
            // report.
            if (failed.empty())
                result.current = delivery;
            failed.emplace(server, delivery);
            continue;
        }
        if (delivery == ReportDelivery::Sent)
            ++result.resent;
        else
            OutputDebugStringA(("Report outbox: a waiting report to " + record.address +
                                " can never be sent; it is dropped\n")
                                   .c_str());
        // Reached by sent and hopeless reports alike; the retryable ones have left through
        // continue and stay stored.
        m_outbox.remove(waiting);
    }
}

bool ReportRound::keep(const PendingReport& report, bool locked) {
    if (!m_outbox.add({report.address, report.query, secondsNow()}))
        return false;
    if (locked)
        m_outbox.enforceBounds();
    return true;
}

} // namespace kavo::status
