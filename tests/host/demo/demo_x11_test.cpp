// The demo lecture under Xvfb: demo/run makes its clips, opens the page in a real window, and
// the X screen (ImageMagick's screenshot) shows the first unit's picture in the video area.
#include "tests/support/child_process.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using kavo::test::reap;
using kavo::test::spawn;
using kavo::test::XvfbServer;
using Clock = std::chrono::steady_clock;

// The control's video area on the screen: the demo's 640 x 643 window, which SDL centres on the
// 1024 x 768 X screen, less the 163-pixel panel at its bottom.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 643;
constexpr int kVideoWidth = kWindowWidth;
constexpr int kVideoHeight = kWindowHeight - 163;
constexpr int kVideoLeft = (kScreenWidth - kWindowWidth) / 2;
constexpr int kVideoTop = (kScreenHeight - kWindowHeight) / 2;

std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// The video area of a screenshot as RGB bytes, read through ImageMagick; empty on failure.
std::string videoArea(const std::string& png) {
    std::string command = "/usr/bin/convert '" + png + "' -crop " + std::to_string(kVideoWidth) +
                          "x" + std::to_string(kVideoHeight) + "+" + std::to_string(kVideoLeft) + "+" +
                          std::to_string(kVideoTop) + " +repage -depth 8 rgb:-";
    std::string bytes;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return bytes;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        bytes.append(buffer, n);
    return pclose(pipe) == 0 ? bytes : std::string();
}

// What a person would see in the video area: how much of it is not black, and whether the test
// picture's green and magenta bars are there (the idle screen has neither).
struct Look {
    double litShare = 0;
    bool green = false;
    bool magenta = false;
    bool picture() const { return litShare > 0.1 && green && magenta; }
};

Look look(const std::string& rgb) {
    Look seen;
    std::size_t lit = 0, pixels = rgb.size() / 3;
    for (std::size_t i = 0; i < pixels; ++i) {
        int r = static_cast<unsigned char>(rgb[3 * i]);
        int g = static_cast<unsigned char>(rgb[3 * i + 1]);
        int b = static_cast<unsigned char>(rgb[3 * i + 2]);
        lit += r + g + b > 60;
        seen.green |= g > 160 && r < 80 && b < 80;
        seen.magenta |= r > 160 && b > 160 && g < 80;
    }
    seen.litShare = pixels ? double(lit) / double(pixels) : 0;
    return seen;
}

TEST(DemoLecture, PlaysTheFirstUnitInARealWindow) {
    std::string bin = envOr("KAVO_BIN", ".");
    if (!std::filesystem::exists(bin + "/KAVOPLAYERVER20.OCX"))
        GTEST_SKIP() << "the lecture control is not built";
    XvfbServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    std::filesystem::path output = envOr("KAVO_TEST_OUTPUT", "test-output");
    std::filesystem::create_directories(output);
    std::filesystem::path demoDir = std::filesystem::absolute(output / "demo");
    std::filesystem::remove_all(demoDir);

    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("KAVO_DEMO_DIR", demoDir.c_str(), 1);
    unsetenv("KAVO_REGISTRY"); // demo/run keeps its own beside the page
    pid_t demo = spawn({envOr("KAVO_DEMO_RUN", "demo/run"), bin + "/..", "--run-for", "30"});
    ASSERT_GT(demo, 0) << "demo/run cannot be started";

    // The clips are made first (a few seconds); then the window opens and the unit plays.
    std::string shot = (output / "demo-screen.png").string();
    Look seen;
    auto deadline = Clock::now() + std::chrono::seconds(25);
    while (Clock::now() < deadline && waitpid(demo, nullptr, WNOHANG) == 0) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (!server.screenshot(shot))
            continue;
        seen = look(videoArea(shot));
        if (seen.picture())
            break;
    }
    kill(demo, SIGTERM);
    int status = reap(demo, std::chrono::seconds(15));

    EXPECT_TRUE(seen.picture()) << "the video area of " << shot << " shows no test picture: "
                                << seen.litShare * 100 << "% lit, green " << seen.green
                                << ", magenta " << seen.magenta;
    EXPECT_EQ(status, 0) << "kavo-host did not close the page cleanly";
    EXPECT_TRUE(std::filesystem::exists(demoDir / "U01.webm"));
}

} // namespace
