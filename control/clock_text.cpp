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

int digitsAt(std::string_view text, size_t from) {
    if (from >= text.size())
        return 0;
    std::string part(text.substr(from, 2));
    return std::atoi(part.c_str());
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
    return digitsAt(clock, 0) * 3600 + digitsAt(clock, 3) * 60 + digitsAt(clock, 6);
}

} // namespace kavo::control
