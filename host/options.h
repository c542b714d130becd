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
    std::string charset; // forces the page's charset
    bool help = false;   // --help: print the usage and do nothing else
};

// The largest --run-for (seconds) and --script-timeout (milliseconds): both become
// millisecond timers, which hold at most 2^31 - 1.
constexpr double kMaxRunForSeconds = 2147483.0;
constexpr double kMaxScriptTimeoutMs = 2147483647.0;

// False with `error` for a command line that cannot be used.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);
const char* usageText();

} // namespace kavo::host
