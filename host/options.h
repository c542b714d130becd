#pragma once
// The command line of kavo-host (see host/README.md).

#include <optional>
#include <string>

namespace kavo::host {

struct Options {
    std::string page;
    bool headless = false;
    int width = 1024;
    int height = 768;
    bool virtualClock = false;
    std::optional<double> runFor; // seconds
    std::string snapshot;
    std::string input;
    std::string trace;
    std::optional<int> reportSink; // port; 0 picks a free one
    int scriptTimeoutMs = 5000;
};

// False with `error` for a command line that cannot be used.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);
const char* usageText();

} // namespace kavo::host
