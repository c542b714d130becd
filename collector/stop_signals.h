#pragma once
// SIGINT and SIGTERM end a serving process: it blocks them before it starts any thread (every
// thread inherits the mask) and then waits for one of them. SIGPIPE is ignored, so that a
// client gone before its answer does not end the process.

#include <csignal>

namespace kavo::collector {

class StopSignals {
public:
    // Blocks SIGINT and SIGTERM in the calling thread and ignores SIGPIPE.
    StopSignals();
    // Waits until SIGINT or SIGTERM arrives.
    void wait() const;

private:
    sigset_t m_signals;
};

} // namespace kavo::collector
