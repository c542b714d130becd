#pragma once
// Programs a test starts and stops itself (an X server, a demo script), found on PATH.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace kavo::test {

// Starts args[0] with the rest as its arguments and this process's environment; returns its
// process id, or 0 when it cannot be started. The caller reaps it with reap().
pid_t spawn(const std::vector<std::string>& args);

// Waits up to `limit` for the process to end, then kills it; returns its exit status (128 plus
// the signal when a signal ended it, -1 when it had to be killed).
int reap(pid_t pid, std::chrono::seconds limit);

} // namespace kavo::test
