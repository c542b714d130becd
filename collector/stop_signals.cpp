#include "collector/stop_signals.h"

#include <pthread.h>

namespace kavo::collector {

StopSignals::StopSignals() {
    sigemptyset(&m_signals);
    sigaddset(&m_signals, SIGINT);
    sigaddset(&m_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &m_signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

void StopSignals::wait() const {
    int signal = 0;
    sigwait(&m_signals, &signal);
}

} // namespace kavo::collector
