#pragma once
// The description of simulated media carried in a "sim:" address:
//   sim:NAME?duration=S&width=W&height=H&connect=S&buffer=S&bandwidth=BPS&fail=open
// Every parameter is optional. Seconds may have fractions.

#include <optional>
#include <string>
#include <string_view>

namespace kavo::media {

constexpr std::string_view kSimScheme = "sim:";

struct SimMedia {
    std::string name;
    double duration = 60;
    int width = 320;
    int height = 240;
    double connect = 0; // seconds in the connecting state
    double buffer = 0;  // seconds in the buffering state before playback first runs
    int bandwidth = 0;
    bool failOpen = false;
};

bool isSimAddress(std::string_view address);

// Parses a "sim:" address. An unknown parameter, a malformed or negative number or a missing
// scheme gives nullopt and the reason in `error`.
std::optional<SimMedia> parseSimAddress(std::string_view address, std::string& error);

} // namespace kavo::media
