/*
 * Works through an outbox one request at a time and then settles the current report. deliver takes
 * the lock, has sendWaiting go through the files, and decides from the servers that failed whether
 * the current report is sent or goes to the outbox through keep. The failed map links the two: it
 * holds only failures worth retrying, and the first one for a server shuts that server out for the
 * rest of the round. Without the lock, no waiting report is sent or removed.
 */
#include "status/report_round.h"

#include "platform/win32.h"
#include "status/outbox_lock.h"
#include "status/report_address.h"

#include <algorithm>
#include <ctime>

namespace kavo::status {

namespace {

constexpr char kResentHeader[] = "X-Kavo-Resent: ";

// Only the host counts, so reports to different paths on one host share a single failure.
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
    // The text takes 20 characters, as in 1970-01-01T00:00:00Z for 0, so the buffer has room to
    // spare.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return kResentHeader + std::string(text);
}

std::chrono::milliseconds ReportRound::lockWait() const {
    if (!m_limits.deadline)
        return m_lockWait;
    // With 5000 ms allowed and 1200 ms left the wait is 1200 ms; a deadline already past gives 0,
    // not a negative wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        *m_limits.deadline - std::chrono::steady_clock::now());
    return std::max(std::chrono::milliseconds(0), std::min(m_lockWait, left));
}

bool ReportRound::waitsFor(const std::string& server) const {
    for (const OutboxRecord& record : m_outbox.peek())
        if (serverOf(record.address) == server)
            return true;
    return false;
}

bool ReportRound::mayStart(const std::string& server) const {
    if ((m_limits.stop && m_limits.stop->load()) || (m_limits.cancel && m_limits.cancel->load()))
        return false;
    return !m_limits.beforeRequest || m_limits.beforeRequest(server);
}

RoundResult ReportRound::deliver(const std::optional<PendingReport>& current) {
    RoundResult result;
    std::error_code error;
    if (!current && !std::filesystem::exists(m_outbox.folder(), error))
        return result; // nothing waits, and nothing is made
    const OutboxLock lock(m_outbox.folder(), lockWait(), m_limits.stop);
    const kavo::inet::RequestScope bounds(m_limits.deadline, m_limits.cancel);
    FailedServers failed;
    const std::optional<std::string> server =
        current ? std::optional(serverOf(current->address)) : std::nullopt;
    if (lock.held())
        sendWaiting(result, failed, server);
    if (!current)
        return result;
    if (const auto stopped = failed.find(*server); stopped != failed.end()) {
        result.current = stopped->second;
    } else if (!lock.held() && waitsFor(*server)) {
        // Older reports to its server wait and cannot be sent now: it must not overtake them.
        result.current = ReportDelivery::SendFailed;
    } else {
        result.currentReached = true;
        result.current = report_request::send(current->address, current->query);
    }
    // A report held back is kept without a request of its own; one that was sent is kept only if a
    // retry could help.
    if (!result.currentReached || report_request::worthRetrying(result.current))
        result.currentKept = keep(*current, lock.held());
    return result;
}

void ReportRound::sendWaiting(RoundResult& result, FailedServers& failed,
                              const std::optional<std::string>& only) {
    for (const WaitingReport& waiting : m_outbox.waiting()) {
        const OutboxRecord& record = waiting.record;
        const std::string server = serverOf(record.address);
        if (failed.count(server) || (only && server != *only))
            continue;
        if (!mayStart(server))
            return;
        const ReportDelivery delivery =
            report_request::send(record.address, record.query, resentHeader(record.failedAt));
        if (report_request::worthRetrying(delivery)) {
            // The first failure is the result of a round without a current report; with one,
            // deliver overwrites it.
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
        // Failures worth retrying have skipped this line, so their files stay for a later round.
        m_outbox.remove(waiting);
    }
}

bool ReportRound::keep(const PendingReport& report, bool locked) {
    if (!m_outbox.add({report.address, report.query, secondsNow()}))
        return false;
    // Adding needs no lock but dropping the oldest does, so without it the folder may stay over
    // its bounds for now.
    if (locked)
        m_outbox.enforceBounds();
    return true;
}

} // namespace kavo::status
