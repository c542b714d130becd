/*
 * Converts between player values and slider or button positions; out-of-range doubles pass through
 * truncatedToInt, because casting them to int directly is undefined.
 */
#include "panel/panel_arithmetic.h"

#include "panel/panel_items.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace kavo::panel {

namespace {

constexpr double kVolumeSpan = -3000.0;
constexpr int kQuietest = -3000;
constexpr double kPerMille = 0.001;

} // namespace

int panel_arithmetic::truncatedToInt(double value) {
    // NaN needs its own test, as it fails both comparisons below and would reach the cast.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

int panel_arithmetic::seekThumbPosition(double total, double current) {
    if (total == 0)
        return 0;
    return truncatedToInt(current * static_cast<double>(kSeekRange) / total);
}

int panel_arithmetic::seekTarget(int position, int duration) {
    const std::int64_t second = std::int64_t(position) * duration / kSeekRange;
    return static_cast<int>(second);
}

int panel_arithmetic::volumeLevel(int position) {
    // For 145 the product falls just short of -435, so t is -434 and the level -2566.
    const double t = std::trunc(position * kPerMille * kVolumeSpan);
    return kQuietest - static_cast<int>(t);
}

// Comparing printed text absorbs small differences: 1.04 prints as "1.0" and gives index 2.
std::optional<int> panel_arithmetic::speedIndex(double speed) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", speed);
    for (std::size_t j = 0; j < kSpeeds.size(); ++j) {
        char listed[32];
        std::snprintf(listed, sizeof listed, "%.1f", kSpeeds[j]);
        if (std::string_view(text) == listed)
            return int(j);
    }
    return std::nullopt;
}

} // namespace kavo::panel
