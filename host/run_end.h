#pragma once
// The end of a run, as every part of the container that waits or runs script sees it: the
// --run-for deadline on the platform clock, or a stop signal. A script running when the run
// ends is stopped, no further script block of a loading page runs, and a fetch in progress is
// abandoned; what the page does while it closes (its unload handlers) runs after that.
//
// Any thread.

#include <cstdint>
#include <optional>

namespace kavo::host {

// The run ends when the platform clock reaches `clockMs`.
void endRunAt(std::int64_t clockMs);
// The run ends now (a stop signal).
void endRunNow();
// Whether the run has ended.
bool runEnded();
// Milliseconds of the platform clock until the deadline (0 once it has passed); nothing when
// the run has no deadline.
std::optional<std::int64_t> runMsLeft();

} // namespace kavo::host
