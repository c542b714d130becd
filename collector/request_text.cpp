/*
 * Turns untrusted request bytes and the clock into short plain ASCII text, with no state between
 * calls.
 */
#include "collector/request_text.h"

#include "collector/percent_encoding.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace kavo::collector {

std::string RequestText::printablePath(std::string_view path) {
    // A "%" already there stays, so a blank and a literal "%20" both come out as "%20".
    return percentEncoded(path, [](unsigned char byte) { return byte > 0x20 && byte < 0x7F; });
}

std::string RequestText::headerValue(std::string_view value, std::size_t limit) {
    std::string out;
    for (char c : value)
        if (c > ' ' && c < 0x7F && out.size() < limit)
            out += c;
    return out;
}

std::string RequestText::timestampNow() {
    const auto now = std::chrono::system_clock::now();
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // Seconds and milliseconds come from one clock reading, so 1500 gives second 1 and ".500".
    const std::time_t seconds = std::time_t(milliseconds / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  int(milliseconds % 1000));
    return text;
}

} // namespace kavo::collector
