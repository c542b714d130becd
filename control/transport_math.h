#pragma once
// The arithmetic of the transport: the volume scale, whole seconds of a player's time and the
// Windows version code.

#include "platform/kernel/system.h"
#include "platform/win32.h"

#include <optional>

namespace kavo::control {

// The player's volume 0..100 of a control level -3000..0; nothing for a level outside it.
std::optional<int> playerVolume(int level);
// The panel's volume slider position 0..1000 of a control level -3000..0.
int volumeSliderPosition(int level);
// A player time as the control reports it: truncated to 32 bits, read as unsigned.
double wholeSeconds(double seconds);
// The version code 0..7 of a GetVersionEx answer.
int winVersionCode(const OSVERSIONINFOA& info);

} // namespace kavo::control
