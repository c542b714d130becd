/*
 * Maps a playback position to the slot it earns, in whole-second integer arithmetic built on
 * tenthLength.
 */
#include "status/tenth_rule.h"

namespace kavo::status::tenth_rule {

namespace {
constexpr std::int64_t kTenthsOfTenth = 10;
constexpr std::int64_t kLastTenthShareOfTenth = 8; // 98 % is 9.8 tenths
} // namespace

std::int64_t tenthLength(std::int64_t duration) {
    return duration / kTenths;
}

std::int64_t lastTenthThreshold(std::int64_t duration) {
    const std::int64_t length = tenthLength(duration);
    // For 95 seconds, L is 9 and the threshold is 81 + 72 / 10 = 88.
    return kLastTenth * length + (kLastTenthShareOfTenth * length) / kTenthsOfTenth;
}

std::optional<int> slotAt(std::int64_t position, std::int64_t duration,
                          std::span<const BOOL, kTenths> done) {
    if (duration == 0 || position == 0)
        return std::nullopt;
    const std::int64_t length = tenthLength(duration);
    std::optional<int> slot;
    if (position > kLastTenth * length) {
        // At 98 of 100 seconds slot 9 is chosen; at 95, or once slot 9 is closed, slot 8 is.
        if (position >= lastTenthThreshold(duration) && !done[kLastTenth])
            slot = kLastTenth;
        else
            slot = kNinetyPercentTenth;
    } else if (position < length) {
        return std::nullopt;
    } else {
        // L is not 0 here: with L = 0, positions above 0 took the first branch and negative ones
        // the second. With L = 10, position 35 gives slot 2.
        slot = int(position / length) - 1;
    }
    if (*slot < 0 || *slot > kLastTenth || done[size_t(*slot)])
        return std::nullopt;
    return slot;
}

std::optional<std::int64_t> tenthsBefore(std::int64_t position, std::int64_t duration) {
    const std::int64_t length = tenthLength(duration);
    if (length == 0)
        return std::nullopt;
    return position / length;
}

} // namespace kavo::status::tenth_rule
