/*
 * Takes the two stop signals synchronously: they are blocked first and then fetched from the
 * pending set, either by a waiting thread or by a single poll.
 */
#include "host/signal_mask.h"

#include <pthread.h>
#include <thread>

namespace kavo::host {

sigset_t stopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

void blockStopSignals() {
    sigset_t set = stopSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void watchStopSignals(std::function<void(int count)> onStop) {
    // Blocked before the thread is created, because the thread inherits this mask and sigwait
    // needs the signals blocked.
    blockStopSignals();
    std::thread([onStop = std::move(onStop)] {
        sigset_t set = stopSignalSet();
        for (int count = 1;; ++count) {
            int signal = 0;
            if (sigwait(&set, &signal) != 0)
                return;
            onStop(count);
        }
    }).detach();
}

bool takeStopSignal() {
    sigset_t set = stopSignalSet();
    timespec zero{0, 0};
    // With a zero timeout the call returns at once: the signal's number, or -1 when none is
    // pending.
    return sigtimedwait(&set, nullptr, &zero) > 0;
}

} // namespace kavo::host
