// The lecture control's outbox across two runs of the container: a report that no collector
// took waits beside the profile and arrives first, marked as sent again, when the next run
// has a collector on that port.

#include "host_fixture.h"

#include "status/report_outbox.h"
#include "tests/platform/inet/listener.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using kavo::test::HostFolder;
using kavo::test::HostResult;

namespace {

// A page that reports to `address` and plays the units one after the other, every
// `seconds`, moving on by its own FileOpen.
std::string lecturePage(const std::string& address, const std::vector<std::string>& units,
                        int seconds) {
    std::string page = "<body onload=\"start()\">\n<object id=\"kavo\" classid=\"" +
                       std::string(kavo::test::kLectureControl) +
                       "\" width=\"640\" height=\"480\"></object>\n<script>\nvar units = [";
    for (const std::string& unit : units)
        page += "\"" + unit + "\",";
    page +=
        "];\nfunction play(n) {\n"
        "  kavo.FileOpen(\"sim:\" + units[n] + \"?duration=30\", units[n], 0, \"2026-12-18\");\n"
        "  if (n + 1 < units.length) setTimeout(function () { play(n + 1); }, " +
        std::to_string(seconds * 1000) +
        ");\n}\nfunction start() {\n"
        "  kavo.InitPlayInfo(\"" +
        address +
        "\", \"kim01\", \"R7\", \"LC1\", \"10.0.0.1\", 0);\n"
        "  play(0);\n}\n</script>\n";
    return page;
}

// The units of the printed reports in order, each marked "again" when it was sent again.
std::vector<std::string> printedReports(const std::string& out) {
    std::vector<std::string> found;
    std::size_t at = 0;
    while ((at = out.find("report /rep.asp", at)) != std::string::npos) {
        const std::size_t lineEnd = out.find('\n', at);
        const bool again = out.substr(at, lineEnd - at).find("(sent again") != std::string::npos;
        const std::size_t unit = out.find("  UCD   ", lineEnd);
        found.push_back(unit == std::string::npos
                            ? "?"
                            : out.substr(unit + 8, out.find('\n', unit) - unit - 8) +
                                  (again ? " again" : ""));
        at = lineEnd;
    }
    return found;
}

TEST(HostOutbox, AReportNoCollectorTookArrivesFirstAtTheNextRunsCollector) {
    HostFolder folder;
    if (!std::filesystem::exists(kavo::test::binFolder() + "/KAVOPLAYERVER20.OCX"))
        GTEST_SKIP() << "the lecture control is not built";
    const int port = kavo::test::closedPort();
    const std::string address = "127.0.0.1:" + std::to_string(port) + "/rep.asp";

    // No collector: the first unit's report (at the page's FileOpen of the second) and the
    // second's (when the page closes) cannot be delivered.
    folder.write("page.html", lecturePage(address, {"U1", "U2"}, 3));
    const HostResult first =
        folder.run({"page.html", "--headless", "--virtual-clock", "--run-for", "5"});
    EXPECT_EQ(first.status, 0) << first.dump();
    const int failed = first.find("http GET " + address + "?ID=kim01");
    EXPECT_GE(failed, 0) << first.dump();
    EXPECT_TRUE(first.mentions("&UCD=U1&")) << first.dump();
    EXPECT_TRUE(first.mentions("-> failed: cannot connect")) << first.dump();
    EXPECT_TRUE(first.mentions("msgbox")) << first.dump();

    // The next run has the collector on that port: what waited arrives first, as it was.
    folder.write("page.html", lecturePage(address, {"U3"}, 3));
    const HostResult second = folder.run({"page.html", "--headless", "--virtual-clock", "--run-for",
                                          "3", "--report-sink", std::to_string(port)});
    EXPECT_EQ(second.status, 0) << second.dump();
    EXPECT_EQ(printedReports(second.out), (std::vector<std::string>{"U1 again", "U2 again", "U3"}))
        << second.dump();
    EXPECT_FALSE(second.mentions("msgbox")) << second.dump();
    for (const auto& entry :
         std::filesystem::directory_iterator(folder.file("profile/KAVOPLAYERVER20.outbox")))
        EXPECT_NE(entry.path().extension(), ".report") << entry.path() << " still waits";
}

// Under a file-size limit of 0 the report that cannot be delivered cannot be kept either: the
// player tells the viewer and goes on as on a full disk, and leaves no temporary file.
TEST(HostOutbox, AFileSizeLimitIsLikeAFullDisk) {
    HostFolder folder;
    if (!std::filesystem::exists(kavo::test::binFolder() + "/KAVOPLAYERVER20.OCX"))
        GTEST_SKIP() << "the lecture control is not built";
    const std::string address = "127.0.0.1:" + std::to_string(kavo::test::closedPort()) + "/r";
    folder.write("page.html", lecturePage(address, {"U1", "U2"}, 2));
    // Registered before, as registration writes the registry.
    for (const char* module : {"KAVOPLAYERVER20.OCX", "kavoplayer7.so", "kavoplayer64.so"})
        ASSERT_TRUE(folder.registerModule(module)) << module;
    // The limit is this process's for the moment of the start only; the player inherits it.
    // Its trace goes to a pipe, which the limit does not bound.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit none = before;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    int out = -1;
    const pid_t pid = folder.start({folder.file("page.html"), "--headless", "--virtual-clock",
                                    "--run-for", "4", "--trace", "-"},
                                   out);
    setrlimit(RLIMIT_FSIZE, &before);
    ASSERT_GT(pid, 0);
    std::string trace;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out, buffer, sizeof buffer)) > 0;)
        trace.append(buffer, std::size_t(n));
    ::close(out);
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << trace;
    EXPECT_EQ(WEXITSTATUS(status), 0) << trace;
    EXPECT_NE(trace.find("Send Error"), std::string::npos) << trace;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(folder.file("profile"), error))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// A report waits for a server that accepts and never answers. The player plays, and at
// SIGTERM it sends the viewer's report to the live site and ends without waiting for the
// other; that one stays in the outbox.
TEST(HostOutbox, SigtermDoesNotWaitForAWaitingReport) {
    HostFolder folder;
    if (!std::filesystem::exists(kavo::test::binFolder() + "/KAVOPLAYERVER20.OCX"))
        GTEST_SKIP() << "the lecture control is not built";
    Listener silent("", false);
    Listener live("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    const std::string outbox = folder.file("profile/KAVOPLAYERVER20.outbox");
    const std::string waiting = "127.0.0.1:" + std::to_string(silent.port()) + "/rep.asp";
    ASSERT_TRUE(kavo::status::ReportOutbox(outbox).add({waiting, "ID=waiting", 1}));
    folder.write("page.html",
                 lecturePage("127.0.0.1:" + std::to_string(live.port()) + "/rep.asp", {"U1"}, 3));
    for (const char* module : {"KAVOPLAYERVER20.OCX", "kavoplayer7.so", "kavoplayer64.so"})
        ASSERT_TRUE(folder.registerModule(module)) << module;
    int out = -1;
    const pid_t pid = folder.start({folder.file("page.html"), "--headless"}, out);
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (silent.requests().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(silent.requests().empty()) << "the waiting report is being sent";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto signalled = std::chrono::steady_clock::now();
    kill(pid, SIGTERM);
    int status = -1;
    while (waitpid(pid, &status, WNOHANG) == 0 &&
           std::chrono::steady_clock::now() - signalled < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto took = std::chrono::steady_clock::now() - signalled;
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ::close(out);
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(live.requests().size(), 1u);
    EXPECT_NE(live.requests()[0].find("&UCD=U1&"), std::string::npos);
    std::vector<std::string> kept;
    for (const auto& report : kavo::status::ReportOutbox(outbox).waiting())
        kept.push_back(report.record.query);
    EXPECT_EQ(kept, std::vector<std::string>{"ID=waiting"});
}

} // namespace
