/*
 * Runs one ReportRound without a current report on a background thread and lets the owner end it
 * early. start launches run, which hands the round both flags and beforeRequest; stop sets the
 * flags and joins. m_stop keeps new requests from starting, m_cancel breaks off the one in
 * progress, and m_done marks the round as over.
 */
#include "status/report_resender.h"

#include "platform/win32.h"
#include "status/report_round.h"

namespace kavo::status {

namespace {

constexpr std::chrono::milliseconds kPollPeriod{10};

} // namespace

ReportResender& ReportResender::instance() {
    static ReportResender resender;
    return resender;
}

ReportResender::~ReportResender() {
    stop({}, std::chrono::steady_clock::now());
}

void ReportResender::start(const std::filesystem::path& folder) {
    if (running())
        return;
    // A finished thread stays joinable, and assigning to a joinable std::thread ends the process.
    if (m_thread.joinable())
        m_thread.join(); // the last round has ended
    m_stop = false;
    m_cancel = false;
    m_done = false;
    m_inFlight.clear();
    m_thread = std::thread([this, folder] { run(folder); });
}

void ReportResender::stop(const std::string& server,
                          std::chrono::steady_clock::time_point deadline) {
    if (!m_thread.joinable())
        return;
    {
        // beforeRequest takes the same mutex, so a request is either already named in m_inFlight
        // here or refused there.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        if (server.empty() || m_inFlight != server)
            m_cancel = true;
    }
    while (!m_done.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kPollPeriod);
    // Past the deadline even a request to `server` is cancelled, so the join does not wait for its
    // answer.
    m_cancel = true;
    m_thread.join();
}

bool ReportResender::beforeRequest(const std::string& server) {
    const std::lock_guard lock(m_mutex);
    if (m_stop.load())
        return false;
    m_inFlight = server;
    return true;
}

void ReportResender::run(std::filesystem::path folder) {
    RoundLimits limits;
    limits.stop = &m_stop;
    limits.cancel = &m_cancel;
    limits.beforeRequest = [this](const std::string& server) { return beforeRequest(server); };
    const RoundResult result =
        ReportRound(ReportOutbox(std::move(folder)),
                    std::chrono::milliseconds(kavo::inet::timeouts().totalMs), std::move(limits))
            .deliver(std::nullopt);
    if (result.resent)
        OutputDebugStringA(
            ("Report outbox: " + std::to_string(result.resent) + " waiting report(s) sent again\n")
                .c_str());
    m_done = true;
}

} // namespace kavo::status
