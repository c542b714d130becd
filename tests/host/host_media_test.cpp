// kavo-host playing real clips in the lecture control: under the virtual clock, time runs at
// the real rate while a real clip opens and plays, so the viewing report has the tenths the
// clip reached.

#include "host_fixture.h"

#include "platform/base/malloc_policy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using kavo::test::HostResult;
using kavo::test::HostTest;
using kavo::test::kLectureControl;
using kavo::test::lectureControlBuilt;
using kavo::test::PageServer;

namespace {

// The 20-second test clip the build made.
std::string clip() {
    const char* path = std::getenv("KAVO_HOST_CLIP");
    return path ? path : "";
}

// A lecture page that reports to `report` and opens `address`.
std::string lecturePage(const std::string& report, const std::string& address) {
    return std::string("<body onload=\"start()\">\n<object id=\"kavo\" classid=\"") +
           kLectureControl + "\" width=\"320\" height=\"403\"></object>\n<script>\n" +
           "function start() {\n  kavo.InitPlayInfo(\"" + report +
           "\", \"kim01\", \"R7\", \"LC1\", \"10.0.0.1\", 0);\n  kavo.FileOpen(\"" + address +
           "\", \"U1\", 0, \"2026-12-18\");\n}\n</script>\n";
}

// The value of `field` in the query of a request line ("GET /rep.asp?A=1&B=2 HTTP/1.1").
std::string field(const std::string& line, const std::string& name) {
    std::size_t at = line.find("&" + name + "=");
    if (at == std::string::npos)
        at = line.find("?" + name + "=");
    if (at == std::string::npos)
        return {};
    at += name.size() + 2;
    return line.substr(at, line.find_first_of("& ", at) - at);
}

// Whether the file holds `text`, waiting up to `seconds` for it.
bool waitForText(const std::string& path, const std::string& text, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(path);
        std::stringstream all;
        all << in.rdbuf();
        if (all.str().find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The malloc arenas beside the main one that process `pid` has: glibc places each arena's
// heap at an address aligned to its 64 MiB heap size, an anonymous read-write mapping.
int extraMallocArenas(pid_t pid) {
    constexpr unsigned long kHeapAlignment = 64ul << 20;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, path;
        fields >> range >> perms >> offset >> device >> inode >> path;
        unsigned long start = std::stoul(range.substr(0, range.find('-')), nullptr, 16);
        if (perms == "rw-p" && inode == "0" && path.empty() && start % kHeapAlignment == 0)
            ++count;
    }
    return count;
}

} // namespace

TEST_F(HostTest, ARealClipPlaysOnRealTimeUnderTheVirtualClockAndReportsItsTenths) {
    if (!lectureControlBuilt())
        GTEST_SKIP() << "the lecture control is not built";
    ASSERT_TRUE(std::filesystem::exists(clip())) << clip();
    PageServer reports;
    std::string report = "127.0.0.1:" + std::to_string(reports.port()) + "/rep.asp";
    HostResult r = runPage(lecturePage(report, clip()), {"--run-for", "7"});
    EXPECT_EQ(r.status, 0) << r.dump();
    ASSERT_EQ(reports.lines().size(), 1u) << r.dump();
    std::string line = reports.lines()[0];
    // Tenths of 2 seconds: the first two were reached in 7 seconds, the last ones not.
    EXPECT_EQ(field(line, "B1"), "1") << line << "\n" << r.dump();
    EXPECT_EQ(field(line, "B2"), "1") << line;
    EXPECT_EQ(field(line, "B10"), "0") << line;
    EXPECT_GE(std::atoi(field(line, "ET").c_str()), 5) << line;
}

TEST_F(HostTest, AClipAddressIsResolvedAgainstThePageAndAClipThatCannotOpenIsTraced) {
    if (!lectureControlBuilt())
        GTEST_SKIP() << "the lecture control is not built";
    std::filesystem::create_directories(m_folder.file("lec"));
    std::filesystem::copy_file(clip(), m_folder.file("lec/lecture1.webm"));
    std::string page = std::string("<object id=\"kavo\" classid=\"") + kLectureControl +
                       "\" width=\"320\" height=\"403\"></object>\n<script>\n"
                       "kavo.FileOpen(\"lecture1.webm\", \"U1\", 0, \"2026-12-18\");\n"
                       "setTimeout(function () {\n"
                       "  kavo.FileOpen(\"missing.webm\", \"U2\", 0, \"2026-12-18\");\n"
                       "}, 2000);\n</script>\n";
    m_folder.write("lec/page.html", page);
    // Run from the folder above the page's: the clip lies beside the page, not there.
    HostResult local =
        m_folder.run({"lec/page.html", "--headless", "--virtual-clock", "--run-for", "3"});
    EXPECT_EQ(local.status, 0) << local.dump();
    EXPECT_TRUE(local.has("1.000 event kavo.ChangeStatus(3)")) << local.dump(); // playing
    std::string missing =
        "file://" + std::filesystem::canonical(m_folder.path()).string() + "/lec/missing.webm";
    EXPECT_TRUE(local.mentions("2.000 media error " + missing + ": ")) << local.dump();
    EXPECT_EQ(local.find("media error"), local.find("media error " + missing)) << local.dump();

    // Over HTTP the address is the page's URL's neighbour; the server has no clip there. The
    // refusal comes from the pipeline's own threads, so the run leaves it time on a busy machine.
    PageServer site;
    site.serve("/lec/page.html", page);
    HostResult remote = m_folder.run(
        {site.url("/lec/page.html"), "--headless", "--virtual-clock", "--run-for", "3"});
    EXPECT_TRUE(remote.mentions(" media error " + site.url("/lec/lecture1.webm") + ": "))
        << remote.dump();
}

// The report collector's threads start before the first clip opens GStreamer: the cap on
// malloc arenas holds for the pipeline's threads only when it was set before those threads.
TEST_F(HostTest, APlayingClipBesideTheReportCollectorKeepsOneMallocArenaBesideTheMainOne) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's heap has no malloc arenas";
#endif
    if (!lectureControlBuilt())
        GTEST_SKIP() << "the lecture control is not built";
    ASSERT_TRUE(std::filesystem::exists(clip())) << clip();
    m_folder.write("page.html", lecturePage("127.0.0.1:9/rep.asp", clip()));
    int out = -1;
    pid_t host = m_folder.start({m_folder.file("page.html"), "--headless", "--report-sink", "0",
                                 "--run-for", "20", "--trace", m_folder.file("trace.txt")},
                                out);
    ASSERT_GT(host, 0);
    bool playing = waitForText(m_folder.file("trace.txt"), "event kavo.ChangeStatus(3)", 15);
    // Long enough for every streaming thread to have allocated.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int arenas = extraMallocArenas(host);
    kill(host, SIGKILL);
    waitpid(host, nullptr, 0);
    close(out);
    ASSERT_TRUE(playing);
    EXPECT_LE(arenas, kavo::kMallocArenas - 1);
}

// The first picture drawn after the clip opens, and the first at the new position after a
// seek, are traced once each with where they lie in the stream.
TEST_F(HostTest, TheFirstPictureAfterAnOpenAndAfterASeekIsTracedWithItsPosition) {
    if (!lectureControlBuilt())
        GTEST_SKIP() << "the lecture control is not built";
    ASSERT_TRUE(std::filesystem::exists(clip())) << clip();
    PageServer reports;
    std::string report = "127.0.0.1:" + std::to_string(reports.port()) + "/rep.asp";
    std::string page =
        lecturePage(report, clip()) +
        "<script>setTimeout(function () { kavo.SetPosition(12); }, 2500);</script>\n";
    HostResult r = runPage(page, {"--run-for", "4"});
    EXPECT_EQ(r.status, 0) << r.dump();
    std::vector<double> pictures;
    const std::string mark = " media picture " + clip() + " at ";
    int seek = r.find("call kavo.SetPosition(12)");
    ASSERT_GE(seek, 0) << r.dump();
    int afterSeek = -1;
    for (std::size_t i = 0; i < r.trace.size(); ++i) {
        std::size_t at = r.trace[i].find(mark);
        if (at == std::string::npos)
            continue;
        pictures.push_back(std::atof(r.trace[i].c_str() + at + mark.size()));
        if (int(i) > seek && afterSeek < 0)
            afterSeek = int(pictures.size()) - 1;
    }
    ASSERT_EQ(pictures.size(), 2u) << r.dump();
    EXPECT_GE(pictures[0], 0.0);
    EXPECT_LT(pictures[0], 2.5);
    ASSERT_EQ(afterSeek, 1) << r.dump();
    // Ten pictures a second: the one at 12 s.
    EXPECT_NEAR(pictures[1], 12.0, 0.05) << r.dump();
}
