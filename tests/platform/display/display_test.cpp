// The headless display's sleep and wake-up, and the real window refusing to open without a
// display instead of falling back to an invisible one.
#include "platform/display/headless_display.h"
#include "platform/display/sdl_display.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

using kavo::display::HeadlessDisplay;

TEST(HeadlessDisplay, AWakeFromAnotherThreadEndsTheWait) {
    HeadlessDisplay display(320, 200);
    EXPECT_EQ(display.screen().width(), 320);
    EXPECT_EQ(display.screen().height(), 200);
    // The sleep gives the main thread time to enter its wait before the wake comes; the opposite
    // order is tested further down.
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        display.wake();
    });
    display.wait(-1); // returns only because of the wake
    waker.join();

    display.wake();
    display.wait(-1); // a wake that came before the wait is not lost
    auto start = std::chrono::steady_clock::now();
    display.wait(10);
    // Half the requested 10 ms is enough, which leaves room for coarse timing. The check also
    // shows that a wait uses up the wake that ended it, since a leftover one would end this wait
    // at once.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5))
        << "with no wake pending the wait lasts its timeout";
}

TEST(SdlDisplay, WithoutAnX11DisplayOpeningFailsWithAReason) {
    // Copied into a string because the pointer from getenv may not outlive unsetenv.
    std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    std::string error;
    auto display = kavo::display::SdlDisplay::open(100, 100, "nowhere", error);
    EXPECT_EQ(display, nullptr);
    EXPECT_NE(error.find("X11"), std::string::npos) << error;
    if (!saved.empty())
        setenv("DISPLAY", saved.c_str(), 1);
}

TEST(WinShow, WritesAHeadlessSnapshotAndRefusesUnknownArguments) {
    const char* bin = std::getenv("KAVO_BIN");
    const char* output = std::getenv("KAVO_TEST_OUTPUT");
    ASSERT_TRUE(bin && output);
    std::filesystem::create_directories(output);
    std::string png = std::string(output) + "/winshow-snapshot.png";
    // A snapshot left by an earlier run would satisfy the signature check even if the program
    // wrote nothing.
    std::filesystem::remove(png);
    std::string program = std::string(bin) + "/kavo-winshow";
    EXPECT_EQ(std::system((program + " --snapshot " + png).c_str()), 0);
    std::ifstream file(png, std::ios::binary);
    char signature[8] = {};
    file.read(signature, sizeof signature);
    // A PNG file starts with the byte 0x89 and then these three letters. If the file is missing
    // the buffer stays zero and the comparison fails.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    int status = std::system((program + " --bogus 2>/dev/null").c_str());
    // std::system returns a wait status, not the exit code: exit code 2 arrives as 0x0200.
    EXPECT_EQ(WEXITSTATUS(status), 2);
}
