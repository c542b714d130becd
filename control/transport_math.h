#pragma once
// The arithmetic of the transport: the volume scale, whole seconds of a player's time and the
// Windows version code.

#include "platform/kernel/system.h"
#include "platform/win32.h"

#include <cstdint>
#include <optional>

namespace kavo::control {

// The player's volume 0..100 of a control level -3000..0; nothing for a level outside it.
std::optional<int> playerVolume(int level);
// The panel's volume slider position 0..1000 of a control level -3000..0.
int volumeSliderPosition(int level);
// A player time in seconds as the control holds it: truncated toward zero to a 32-bit
// pattern (0 for NaN and times beyond 64 bits). GetPosition and GetAllPlayTime read the
// pattern as unsigned, the viewing report as signed.
std::uint32_t secondsAs32Bits(double seconds);
// The version code 0..7 of a GetVersionEx answer.
int winVersionCode(const OSVERSIONINFOA& info);

} // namespace kavo::control
