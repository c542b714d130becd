#pragma once
// The player's texts for a position or a duration.

#include <string>

namespace kavo::media {

// Whole seconds (truncated) as "mm:ss" below an hour and "hh:mm:ss" from an hour on
// (more hour digits from 100 hours). A negative time reads as 0, "00:00".
std::string timeText(double seconds);

} // namespace kavo::media
