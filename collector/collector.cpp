/*
 * Ties the committer's life to the server's: start() brings the committer up first and takes it
 * down again if the server can't start.
 */
#include "collector/collector.h"

namespace kavo::collector {

Collector::Collector(std::unique_ptr<ReportStore> store)
    : m_committer(std::move(store)), m_server(m_committer) {}

Collector::~Collector() {
    stop();
}

bool Collector::start(const ServerOptions& options, std::string& error) {
    if (!m_committer.start(error))
        return false;
    if (!m_server.start(options, error)) {
        m_committer.stop();
        return false;
    }
    m_started = true;
    return true;
}

void Collector::stop() {
    if (!m_started)
        return;
    m_started = false;
    // The committer stops between quiesce() and stop(), while the server can still send answers.
    m_server.quiesce();
    m_committer.stop();
    m_server.stop();
}

} // namespace kavo::collector
