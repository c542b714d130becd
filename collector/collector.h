#pragma once
// A running collector: a store, its group committer and the HTTP server in front of them.
// kavo-collect serve runs one; the container's report sink runs one in-process on a memory
// store.

#include "collector/group_commit.h"
#include "collector/report_server.h"

#include <memory>
#include <string>

namespace kavo::collector {

class Collector {
public:
    explicit Collector(std::unique_ptr<ReportStore> store);
    ~Collector();
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    // Before start(): another connection that commits alongside the first (GroupCommitter).
    void addWriter(std::unique_ptr<ReportStore> store) { m_committer.addWriter(std::move(store)); }
    void setAnswerDelay(std::chrono::milliseconds delay) { m_committer.setAnswerDelay(delay); }
    void setPages(PageHandler pages) { m_server.setPages(std::move(pages)); }
    // Opens the store, then listens; false with `error` when either fails.
    bool start(const ServerOptions& options, std::string& error);
    int port() const { return m_server.port(); }
    // Stops accepting, answers every report that waits (after its commit), then closes.
    void stop();

private:
    GroupCommitter m_committer;
    ReportServer m_server;
    bool m_started = false;
};

} // namespace kavo::collector
