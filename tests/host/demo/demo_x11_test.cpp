// The demo lecture under Xvfb: demo/run makes its clips, opens the page in a real window, and
// the X screen (ImageMagick's screenshot) shows the first unit's picture in the video area.
#include "tests/support/child_process.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// RGB bytes of a screenshot as ImageMagick writes them with `options`; empty on failure.
std::string rgbBytes(const std::string& png, const std::string& options) {
    std::string command = "/usr/bin/convert '" + png + "' " + options + " -depth 8 rgb:-";
    std::string bytes;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return bytes;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        bytes.append(buffer, n);
    return pclose(pipe) == 0 ? bytes : std::string();
}

// The video area of a screenshot.
std::string videoArea(const std::string& png) {
    return rgbBytes(png, "-crop " + std::to_string(kVideoWidth) + "x" +
                             std::to_string(kVideoHeight) + "+" + std::to_string(kVideoLeft) + "+" +
                             std::to_string(kVideoTop) + " +repage");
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

// The whole screen (1024 x 768).
std::string screenBytes(const std::string& png) {
    return rgbBytes(png, "");
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

Rgb at(const std::string& screen, int x, int y) {
    std::size_t i = 3 * (std::size_t(y) * kScreenWidth + std::size_t(x));
    if (i + 2 >= screen.size())
        return {};
    return {static_cast<unsigned char>(screen[i]), static_cast<unsigned char>(screen[i + 1]),
            static_cast<unsigned char>(screen[i + 2])};
}

// Pixels of the screen rectangle (x, y, w, h) that are near white.
int whiteIn(const std::string& screen, int x, int y, int w, int h) {
    int count = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            Rgb p = at(screen, i, j);
            count += p.r > 230 && p.g > 230 && p.b > 230;
        }
    return count;
}

std::string readFile(const std::filesystem::path& path) {
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

void xdotool(const std::string& arguments) {
    std::string command = "xdotool " + arguments;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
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
    // The user's own profile, with a report waiting in its outbox: the demo leaves it be.
    const std::filesystem::path userProfile = std::filesystem::absolute(output / "user-profile");
    std::filesystem::remove_all(userProfile);
    std::filesystem::create_directories(userProfile / "KAVOPLAYERVER20.outbox");
    std::ofstream(userProfile / "KAVOPLAYERVER20.outbox" / "0000000000000001-1-000000.report")
        << "kept by the user's player";
    setenv("KAVO_PROFILE_DIR", userProfile.c_str(), 1);
    // A report an earlier demo run kept: its collector is gone, so it is not tried again.
    const std::filesystem::path earlier = demoDir / "profile" / "KAVOPLAYERVER20.outbox";
    std::filesystem::create_directories(earlier);
    std::ofstream(earlier / "0000000000000001-1-000000.report") << "kept by an earlier demo";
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

    EXPECT_TRUE(seen.picture()) << "the video area of " << shot
                                << " shows no test picture: " << seen.litShare * 100
                                << "% lit, green " << seen.green << ", magenta " << seen.magenta;
    EXPECT_EQ(status, 0) << "kavo-host did not close the page cleanly";
    EXPECT_TRUE(std::filesystem::exists(demoDir / "U01.webm"));
    unsetenv("KAVO_PROFILE_DIR");
    std::vector<std::string> userFiles;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(userProfile))
        userFiles.push_back(std::filesystem::relative(entry.path(), userProfile).string());
    std::sort(userFiles.begin(), userFiles.end());
    EXPECT_EQ(userFiles, (std::vector<std::string>{
                             "KAVOPLAYERVER20.outbox",
                             "KAVOPLAYERVER20.outbox/0000000000000001-1-000000.report"}));
    EXPECT_FALSE(std::filesystem::exists(earlier / "0000000000000001-1-000000.report"));
    EXPECT_TRUE(std::filesystem::exists(demoDir / "profile"));
}

// The panel of the demo page in the real window, used with real X input: play/pause, a seek by
// dragging the thumb, a speed button and a unit pick, each seen in the trace and on the screen.
class DemoPanel : public ::testing::Test {
protected:
    // The panel's top left corner on the screen, and a point of the panel.
    static constexpr int kPanelLeft = kVideoLeft;
    static constexpr int kPanelTop = kVideoTop + kVideoHeight;
    static std::string at(int x, int y) {
        return std::to_string(kPanelLeft + x) + " " + std::to_string(kPanelTop + y);
    }
    // The seek slider (panel x 104, y 6, 406 wide) and its thumb for a position 0..10000.
    static constexpr int kSliderLeft = 104;
    static constexpr int kSliderTop = 6;
    static int thumbLeft(int position) { return 10 + (406 - 27) * position / 10000; }

    // Waits until the trace has a line containing `text` (after `from`); its offset or npos.
    std::size_t waitForTrace(const std::string& text, std::size_t from = 0, int seconds = 15) {
        auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < deadline) {
            std::string trace = readFile(m_trace);
            std::size_t found = trace.find(text, from);
            if (found != std::string::npos)
                return found;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return std::string::npos;
    }
    std::string shot(const std::string& name) {
        std::string png = (m_output / (name + ".png")).string();
        EXPECT_TRUE(m_server.screenshot(png)) << png;
        return screenBytes(png);
    }

    XvfbServer m_server;
    std::filesystem::path m_output;
    std::filesystem::path m_trace;
};

TEST_F(DemoPanel, PlayPauseSeekSpeedAndUnitPickInARealWindow) {
    std::string bin = envOr("KAVO_BIN", ".");
    if (!std::filesystem::exists(bin + "/KAVOPLAYERVER20.OCX"))
        GTEST_SKIP() << "the lecture control is not built";
    ASSERT_FALSE(m_server.display().empty()) << "Xvfb did not start";
    m_output = std::filesystem::path(envOr("KAVO_TEST_OUTPUT", "test-output")) / "panel";
    std::filesystem::remove_all(m_output);
    std::filesystem::create_directories(m_output);
    std::filesystem::path demoDir = std::filesystem::absolute(m_output / "demo");
    m_trace = std::filesystem::absolute(m_output / "trace.txt");
    setenv("DISPLAY", m_server.display().c_str(), 1);
    setenv("KAVO_DEMO_DIR", demoDir.c_str(), 1);
    unsetenv("KAVO_REGISTRY");
    pid_t demo = spawn({envOr("KAVO_DEMO_RUN", "demo/run"), bin + "/..", "--run-for", "90",
                        "--trace", m_trace.string()});
    ASSERT_GT(demo, 0);

    // Playing: the first status 3 of the first unit.
    ASSERT_NE(waitForTrace("status 3 at", 0, 40), std::string::npos) << readFile(m_trace);
    std::this_thread::sleep_for(std::chrono::seconds(2));

    // Play/pause pauses: the trace has the paused status, the picture stands still.
    xdotool("mousemove --sync " + at(50, 73) + " click 1");
    std::size_t paused = waitForTrace("status 2 at");
    ASSERT_NE(paused, std::string::npos) << readFile(m_trace);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    shot("paused-1");
    std::string first = videoArea((m_output / "paused-1.png").string());
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    shot("paused-2");
    std::string second = videoArea((m_output / "paused-2.png").string());
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second) << "the paused picture stands still";

    // The paused clock (whole seconds) places the thumb; drag it to the middle (35 of 70 s).
    std::string trace = readFile(m_trace);
    int minutes = std::atoi(trace.c_str() + paused + 15);
    int secs = std::atoi(trace.c_str() + paused + 18);
    int position = (minutes * 60 + secs) * 10000 / 70;
    int grab = kSliderLeft + thumbLeft(position) + 3;
    int middle = kSliderLeft + 10 + (406 - 20) / 2;
    xdotool("mousemove --sync " + at(grab, kSliderTop + 5) + " mousedown 1");
    xdotool("mousemove --sync " + at(grab + 40, kSliderTop + 5));
    xdotool("mousemove --sync " + at(middle, kSliderTop + 5) + " mouseup 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    std::string seeked = shot("seeked");
    // The thumb's frame (the skin's dark tone) now lies at the middle of the channel.
    Rgb frame =
        ::at(seeked, kPanelLeft + kSliderLeft + thumbLeft(5000) + 3, kPanelTop + kSliderTop);
    EXPECT_LT(frame.r + frame.g + frame.b, 3 * 90) << "the thumb is in the middle";
    // Play again: the trace shows the new position.
    xdotool("mousemove --sync " + at(50, 73) + " click 1");
    EXPECT_NE(waitForTrace("status 3 at 00:00:3", paused), std::string::npos)
        << "playing on from the middle: " << readFile(m_trace);

    // Speed 1.4 (panel x b + 272 = 259, y 50): the event in the trace, the button grey.
    std::string before = shot("before-speed");
    EXPECT_GT(whiteIn(before, kPanelLeft + 260, kPanelTop + 51, 14, 9), 70) << "white at rest";
    xdotool("mousemove --sync " + at(267, 55) + " click 1");
    EXPECT_NE(waitForTrace("event player.SetSpeed(1.4)"), std::string::npos) << readFile(m_trace);
    EXPECT_NE(waitForTrace("log speed 1.4 chosen"), std::string::npos);
    xdotool("mousemove --sync " + at(300, 150));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    std::string chosen = shot("speed-chosen");
    EXPECT_LT(whiteIn(chosen, kPanelLeft + 260, kPanelTop + 51, 14, 9), 40)
        << "grey with light figures when chosen";

    // The unit list (panel x b + 221 = 208, y 135): opened by a click, it shows its three
    // units above the face (no room below on the screen); the third, just above the face, is
    // picked with the mouse.
    xdotool("mousemove --sync " + at(400, 140) + " click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::string open = shot("unit-list-open");
    EXPECT_GT(whiteIn(open, kPanelLeft + 220, kPanelTop + 100, 300, 30), 2000)
        << "the list is open";
    xdotool("mousemove --sync " + at(300, 128) + " click 1");
    EXPECT_NE(waitForTrace("event player.SelectDanwonList(\"U03\")"), std::string::npos)
        << readFile(m_trace);
    EXPECT_NE(waitForTrace("U03.webm"), std::string::npos) << "the page opened the third unit";
    EXPECT_NE(waitForTrace("http GET"), std::string::npos) << "the report of the first unit";
    // The third unit's picture: full-height 100 % bars, white at the bottom left.
    bool third = false;
    for (int i = 0; i < 20 && !third; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::string screen = shot("third-unit");
        Rgb p = ::at(screen, kVideoLeft + 170, kVideoTop + 350);
        third = p.r > 200 && p.g > 200 && p.b > 200;
    }
    EXPECT_TRUE(third) << "the third unit's test picture shows";

    kill(demo, SIGTERM);
    EXPECT_EQ(reap(demo, std::chrono::seconds(15)), 0);
}

} // namespace
