#include "control/clock_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kavo::control {

namespace {

std::string formatClock(long long total) {
    char text[48];
    std::snprintf(text, sizeof text, "%2lld:%2lld:%2lld", total / 3600, total % 3600 / 60,
                  total % 3600 % 60);
    std::string clock = text;
    std::replace(clock.begin(), clock.end(), ' ', '0');
    return clock;
}

// The decimal field of `text` that starts at `from`, up to the next colon (0 when empty),
// limited to 0..2^31-1.
long long fieldAt(std::string_view text, size_t& from) {
    size_t colon = std::min(text.find(':', from), text.size());
    std::string field(
        text.substr(std::min(from, text.size()), colon - std::min(from, text.size())));
    from = colon + 1;
    return std::clamp<long long>(std::strtoll(field.c_str(), nullptr, 10), 0, 0x7FFFFFFF);
}

} // namespace

std::string clockText(double seconds) {
    if (!(seconds > 0))
        return {};
    return formatClock(static_cast<long long>(seconds));
}

std::string withHours(std::string text) {
    if (text.size() == 5)
        text.insert(0, "00:");
    return text;
}

std::string bookmarkClockText(std::string_view seconds) {
    std::string text;
    for (char c : seconds)
        if (c != ' ')
            text += c;
    if (text.empty() || text == "0")
        return {};
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    // A leading integer beyond the 32-bit range reads as atoi's would: limited, never negative
    // here.
    value = std::clamp<long long>(value, 0, 0x7FFFFFFF);
    return formatClock(value);
}

int bookmarkSeconds(std::string_view clock) {
    size_t from = 0;
    long long hours = fieldAt(clock, from);
    long long minutes = fieldAt(clock, from);
    long long seconds = fieldAt(clock, from);
    return static_cast<int>(
        std::clamp<long long>(hours * 3600 + minutes * 60 + seconds, 0, 0x7FFFFFFF));
}

} // namespace kavo::control
