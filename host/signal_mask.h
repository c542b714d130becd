#pragma once
// SIGINT and SIGTERM, the signals that end a run. They are blocked in every thread (block
// them on the main thread before any other thread starts, so that threads inherit the mask)
// and taken by one waiter, never by an asynchronous handler.

#include <csignal>
#include <functional>

namespace kavo::host {

sigset_t stopSignalSet();
// Blocks the stop signals in the calling thread.
void blockStopSignals();
// Starts a thread that calls `onStop` with 1, 2, ... for each stop signal that arrives. The
// thread runs until the process ends; `onStop` runs on it.
void watchStopSignals(std::function<void(int count)> onStop);
// Takes a pending stop signal without waiting; true when one was pending.
bool takeStopSignal();

} // namespace kavo::host
