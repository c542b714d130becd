/*
 * Plain integer arithmetic on volume levels, player times and a Windows version answer; no
 * function here keeps state.
 */
#include "control/transport_math.h"

#include "control/constants.h"

#include <cstdint>

namespace kavo::control {

// A level outside the range gives no value instead of a clamped one; -1500 gives 50.
std::optional<int> playerVolume(int level) {
    if (level > kVolumeMax || level < kVolumeMin)
        return std::nullopt;
    return (level - kVolumeMin) / kVolumeStep;
}

// The range is not checked here, unlike in playerVolume: a level below the minimum gives a
// negative position.
int volumeSliderPosition(int level) {
    return (level - kVolumeMin) / kVolumeSliderScale;
}

std::uint32_t secondsAs32Bits(double seconds) {
    // Out-of-range times (negative after a reverse scan, NaN) keep the defined 32-bit pattern.
    std::int64_t whole = (seconds == seconds && seconds > -9.2e18 && seconds < 9.2e18)
                             ? static_cast<std::int64_t>(seconds)
                             : 0;
    // The conversion wraps modulo 2^32: -1.5 is truncated to -1 and becomes 0xFFFFFFFF.
    return static_cast<std::uint32_t>(whole);
}

int winVersionCode(const OSVERSIONINFOA& info) {
    if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
        if (info.dwMajorVersion < 4 || (info.dwMajorVersion == 4 && info.dwMinorVersion == 0))
            return 1;
        if (info.dwMinorVersion == 90)
            return 4;
        if (info.szCSDVersion[0] != '\0' && info.szCSDVersion[1] == 'A')
            return 3;
        return 2;
    }
    if (info.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        if (info.dwMajorVersion <= 4)
            return 5;
        if (info.dwMajorVersion == 5 && info.dwMinorVersion == 1)
            return 7;
        // Reached by 5.0 and by every version after 5.1 alike.
        return 6;
    }
    return 0;
}

} // namespace kavo::control
