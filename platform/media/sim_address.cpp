/*
 * Turns a "sim:" address into a SimMedia by splitting off the name at the first '?' and then
 * applying the '&'-separated pairs in order. Each pair overwrites a default, so a repeated key
 * takes its last value. The first bad pair ends the parse with no media at all.
 */
#include "platform/media/sim_address.h"

#include <charconv>
#include <cmath>

namespace kavo::media {

namespace {

constexpr double kLongestSeconds = 1e7;
constexpr int kLargestPicture = 8192;

// The whole text must be a number from 0 to limit, so "12s" and an empty text fail while "1e3"
// gives 1000. On failure `out` keeps its value.
bool parseNumber(std::string_view text, double limit, double& out) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0 || value > limit)
        return false;
    out = value;
    return true;
}

// Goes through a double, so "320.0" is accepted as 320 and "320.5" is refused. The limit is an
// int, which keeps the cast in range.
bool parseInteger(std::string_view text, int limit, int& out) {
    double value = 0;
    if (!parseNumber(text, limit, value) || value != std::floor(value))
        return false;
    out = static_cast<int>(value);
    return true;
}

// Applies one "key=value" pair; false when the key is unknown or the value malformed.
bool applyParameter(std::string_view key, std::string_view value, SimMedia& media) {
    if (key == "duration")
        return parseNumber(value, kLongestSeconds, media.duration);
    if (key == "width")
        return parseInteger(value, kLargestPicture, media.width);
    if (key == "height")
        return parseInteger(value, kLargestPicture, media.height);
    if (key == "connect")
        return parseNumber(value, kLongestSeconds, media.connect);
    if (key == "buffer")
        return parseNumber(value, kLongestSeconds, media.buffer);
    if (key == "bandwidth")
        return parseInteger(value, 2'000'000'000, media.bandwidth);
    if (key == "fail") {
        media.failOpen = value == "open";
        return media.failOpen;
    }
    return false;
}

} // namespace

bool isSimAddress(std::string_view address) {
    return address.starts_with(kSimScheme);
}

std::optional<SimMedia> parseSimAddress(std::string_view address, std::string& error) {
    if (!isSimAddress(address)) {
        error = "not a sim: address";
        return std::nullopt;
    }
    std::string_view rest = address.substr(kSimScheme.size());
    std::size_t query = rest.find('?');
    SimMedia media;
    // Without a '?' the find gives npos, and substr then takes the whole rest as the name.
    media.name = std::string(rest.substr(0, query));
    if (query == std::string_view::npos)
        return media;
    rest.remove_prefix(query + 1);
    while (!rest.empty()) {
        std::size_t amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        // Empty pairs, as from "&&", are skipped and are no error.
        if (pair.empty())
            continue;
        std::size_t eq = pair.find('=');
        std::string_view key = pair.substr(0, eq);
        // A key without '=' gets an empty value, which applyParameter refuses for each key it
        // knows.
        std::string_view value =
            eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
        if (!applyParameter(key, value, media)) {
            error = "bad parameter \"" + std::string(pair) + "\" in " + std::string(address);
            return std::nullopt;
        }
    }
    return media;
}

} // namespace kavo::media
