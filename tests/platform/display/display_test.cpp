// The headless display's sleep and wake-up, and the real window refusing to open without a
// display instead of falling back to an invisible one.
#include "platform/display/headless_display.h"
#include "platform/display/sdl_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using kavo::display::HeadlessDisplay;

TEST(HeadlessDisplay, AWakeFromAnotherThreadEndsTheWait)
{
    HeadlessDisplay display(320, 200);
    EXPECT_EQ(display.screen().width(), 320);
    EXPECT_EQ(display.screen().height(), 200);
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
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5))
        << "with no wake pending the wait lasts its timeout";
}

TEST(SdlDisplay, WithoutAnX11DisplayOpeningFailsWithAReason)
{
    std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    std::string error;
    auto display = kavo::display::SdlDisplay::open(100, 100, "nowhere", error);
    EXPECT_EQ(display, nullptr);
    EXPECT_NE(error.find("X11"), std::string::npos) << error;
    if (!saved.empty())
        setenv("DISPLAY", saved.c_str(), 1);
}
