#pragma once
// Runs a command line through the shell and collects what it prints, for the tests of the
// command-line tools. Header-only, so that programs which do not link kavo_test_support can
// use it too.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace kavo::test {

struct CommandOutcome {
    int status;         // the exit status, -1 when the command did not exit normally
    std::string output; // standard output and standard error together
};

inline CommandOutcome runCommand(const std::string& command) {
    CommandOutcome outcome{-1, {}};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return outcome;
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), int(buffer.size()), pipe))
        outcome.output += buffer.data();
    int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

} // namespace kavo::test
