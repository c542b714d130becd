// The loop on the real clock, as the container runs it: waiting for messages sleeps until
// the next timer falls due (no test desktop, no virtual clock).
#include "platform/base/clock.h"
#include "platform/display/headless_display.h"
#include "platform/win/loop.h"
#include "platform/win/window_system.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

namespace {

int g_ticks = 0;

LRESULT CALLBACK tickingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && ++g_ticks == 3)
        PostQuitMessage(5);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

TEST(RealClockLoop, SleepsUntilTheNextTimerAndRunsUntilQuit) {
    kavo::win::resetWindowSystem();
    auto previousClock = kavo::installClock(std::make_shared<kavo::SteadyClock>());
    auto previousDisplay =
        kavo::win::installDisplay(std::make_shared<kavo::display::HeadlessDisplay>(200, 100));
    WNDCLASS wc{};
    wc.lpfnWndProc = tickingProc;
    wc.lpszClassName = "KavoTicking";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND hwnd = CreateWindowEx(0, "KavoTicking", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_TRUE(hwnd);
    g_ticks = 0;
    SetTimer(hwnd, 1, 20, nullptr);
    EXPECT_EQ(kavo::win::MessageLoop().run(), 5);
    EXPECT_EQ(g_ticks, 3);
    kavo::win::resetWindowSystem();
    kavo::win::installDisplay(previousDisplay);
    kavo::installClock(previousClock);
}
