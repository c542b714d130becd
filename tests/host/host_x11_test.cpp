// kavo-host in a real X window under Xvfb, closed from outside as a window manager (or
// `xdotool windowclose`) closes it: the X window is destroyed under the program.

#include "host_fixture.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

using kavo::test::HostFolder;
using kavo::test::kTestControl;
using kavo::test::object;
using kavo::test::PageServer;
using kavo::test::readFile;
using kavo::test::XvfbServer;

namespace {

// The exit status of `pid` once it ends within `seconds`; -1 (and the process killed) if not.
int waitFor(pid_t pid, int seconds) {
    // The deadline uses the steady clock, so a change of the system time can neither shorten nor
    // lengthen the wait.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        // With WNOHANG waitpid returns 0 while the process is still running, and the loop tries
        // again after 20 ms. A death by signal is reported as a shell does, for example 128 + 15 =
        // 143 for SIGTERM, so it cannot pass for status 0.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The process is killed and then waited for, so that no process is left behind for the next
    // test.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

} // namespace

TEST(HostX11, AWindowDestroyedFromOutsideEndsTheRunAsAWindowCloseDoes) {
    XvfbServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    HostFolder folder;
    ASSERT_TRUE(folder.registerModule("kavo_host_test_control.so"));
    // The host must open its window on the test's own server, not on a display of the person
    // running the tests.
    folder.setVariable("DISPLAY", server.display());
    PageServer reports;
    std::string report = "127.0.0.1:" + std::to_string(reports.port()) + "/rep.asp?ID=u1";
    folder.write("page.html", object("t", kTestControl) + "<script>t.ReportUrl = \"" + report +
                                  "\";\nwindow.onunload = function () { console.log('unload'); "
                                  "};\n</script>\n");
    int out = -1;
    pid_t host = folder.start(
        {folder.file("page.html"), "--run-for", "60", "--trace", folder.file("trace.txt")}, out);
    ASSERT_GT(host, 0);
    // The --sync option makes xdotool wait until the window exists, and timeout bounds that wait.
    // The variable's name hides the system call, hence ::close further down.
    std::string close = "DISPLAY=" + server.display() +
                        " timeout 20 xdotool search --sync --name '^kavo-host$' windowclose";
    EXPECT_EQ(std::system(close.c_str()), 0);
    int status = waitFor(host, 20);
    ::close(out);
    std::string trace = readFile(folder.file("trace.txt"));
    EXPECT_EQ(status, 0) << trace;
    std::size_t unload = trace.find(" log unload\n");
    std::size_t closed = trace.find(" close\n");
    std::size_t destroyed = trace.find(" destroy t\n");
    EXPECT_NE(unload, std::string::npos) << trace;
    // npos is the largest value, so the rising order with a found destroy line proves that all
    // three lines are present.
    EXPECT_TRUE(unload < closed && closed < destroyed && destroyed != std::string::npos) << trace;
    EXPECT_NE(trace.find("http GET " + report + " -> 200"), std::string::npos) << trace;
    // Exactly one report: the destroyed window and the object's own end must not each send one.
    EXPECT_EQ(reports.lines().size(), 1u) << trace;
}
