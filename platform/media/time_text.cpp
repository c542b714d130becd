#include "platform/media/time_text.h"

#include <cstdio>

namespace kavo::media {

std::string timeText(double seconds) {
    // The bound keeps the conversion defined for absurd values; NaN reads as 0.
    constexpr double kLongest = 1e12;
    long long s = seconds > 0 ? static_cast<long long>(seconds < kLongest ? seconds : kLongest) : 0;
    char text[32];
    if (s < 3600)
        std::snprintf(text, sizeof text, "%02lld:%02lld", s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s % 3600 / 60, s % 60);
    return text;
}

} // namespace kavo::media
