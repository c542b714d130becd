#pragma once
// Sends the reports waiting in an outbox on a thread of its own, so that no waiting report
// holds up the user-interface thread: one round per start, over every server's waiting
// reports, oldest first, the first failure stopping its server (ReportRound). A control
// stops it before it delivers a report of its own, so that the two never send at once and
// its report overtakes none that waits for its server.
//
// Threading: start and stop are called on one thread (the user-interface thread); the round
// runs on the resender's thread and touches only the outbox folder and the network.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace kavo::status {

class ReportResender {
public:
    // The process's resender.
    static ReportResender& instance();
    ReportResender() = default;
    // Stops the round (its request in progress is cancelled).
    ~ReportResender();
    ReportResender(const ReportResender&) = delete;
    ReportResender& operator=(const ReportResender&) = delete;

    // Starts a round over the outbox `folder`, unless one runs.
    void start(const std::filesystem::path& folder);
    // Ends the round and returns once its thread has ended: no further request starts, and
    // the one in progress is cancelled at once, unless it goes to `server`, which may then
    // finish until `deadline` (a report to that server must come after it). A cancelled
    // report stays in the outbox for a later round.
    void stop(const std::string& server, std::chrono::steady_clock::time_point deadline);
    // Whether a round runs (for tests).
    bool running() const { return m_thread.joinable() && !m_done.load(); }

private:
    void run(std::filesystem::path folder);
    // Called by the round before each request: false once stopped.
    bool beforeRequest(const std::string& server);

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_done{false};
    std::mutex m_mutex;
    std::string m_inFlight; // the server of the request in progress; guarded by m_mutex
};

} // namespace kavo::status
