/*
 * Starts Xvfb as a child process, learns its display number through a pipe read until a newline,
 * end of file or a 15-second deadline, and ends and reaps the child in the destructor.
 */
#include "tests/support/xvfb.h"

#include "tests/support/child_process.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace kavo::test {

XvfbServer::XvfbServer() {
    int fds[2];
    if (pipe(fds) != 0)
        return;
    m_pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", "-nocursor"});
    // The parent's write end must go, or read would not report end of file if Xvfb exits before
    // writing its newline.
    close(fds[1]);
    // Xvfb writes the display number and a newline to the pipe once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (m_pid && std::chrono::steady_clock::now() < deadline) {
        // Waiting 100 ms at a time lets the loop check the deadline while Xvfb is silent.
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (!number.empty())
        m_display = ":" + number;
}

XvfbServer::~XvfbServer() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        reap(m_pid, std::chrono::seconds(10));
    }
}

bool XvfbServer::screenshot(const std::filesystem::path& png) const {
    std::string command = "/usr/bin/import -display " + m_display + " -window root '" +
                          png.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

} // namespace kavo::test
