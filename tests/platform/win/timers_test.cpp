// Timers on the virtual clock.
#include "tests/platform/win/test_windows.h"

using kavo::test::WindowTest;

namespace {

struct Tick {
    std::int64_t time;
    UINT_PTR id;
};

// A timer callback is a plain function with no access to the fixture, so its ticks go to a global.
// It outlives a test, so a test clears it before use.
std::vector<Tick> g_threadTicks;

void CALLBACK timerProc(HWND, UINT, UINT_PTR id, DWORD time) {
    g_threadTicks.push_back({time, id});
}

} // namespace

class TimerTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        window = make("timed", WS_POPUP, {0, 0, 10, 10});
        // The window stays hidden, so no paint messages mix with the timers. Tests that call on()
        // for WM_TIMER replace this handler, and ticks then fills only if theirs does it.
        on(window, WM_TIMER, [this](HWND, WPARAM id, LPARAM) -> LRESULT {
            ticks.push_back({desktop.now(), id});
            return 0;
        });
    }
    std::vector<std::int64_t> timesOf(UINT_PTR id) const {
        std::vector<std::int64_t> times;
        for (const Tick& t : ticks)
            if (t.id == id)
                times.push_back(t.time);
        return times;
    }

    HWND window = nullptr;
    std::vector<Tick> ticks;
};

TEST_F(TimerTest, FiresEveryPeriodAsOftenAsItFallsDue) {
    ASSERT_EQ(SetTimer(window, 10, 1000, nullptr), 10u);
    desktop.advance(999);
    EXPECT_TRUE(ticks.empty());
    desktop.advance(1);
    // One advance from 1000 to 4500 passes three due times, and each must bring its own tick at
    // its exact time: 2000, 3000 and 4000.
    desktop.advance(3500);
    EXPECT_EQ(timesOf(10), (std::vector<std::int64_t>{1000, 2000, 3000, 4000}));
}

TEST_F(TimerTest, TimersFireInTimeOrderWithTheMessagesTheyCauseInBetween) {
    SetTimer(window, 1, 300, nullptr);
    SetTimer(window, 2, 500, nullptr);
    std::vector<std::string> order;
    on(window, WM_TIMER, [&](HWND h, WPARAM id, LPARAM) -> LRESULT {
        order.push_back(std::to_string(desktop.now()) + ":" + std::to_string(id));
        // The posted message must be handled before the clock moves to the next due time, so each
        // "posted" entry directly follows its tick.
        PostMessage(h, WM_USER, id, 0);
        return 0;
    });
    on(window, WM_USER, [&](HWND, WPARAM id, LPARAM) -> LRESULT {
        order.push_back("posted" + std::to_string(id));
        return 0;
    });
    desktop.advance(1000);
    EXPECT_EQ(order,
              (std::vector<std::string>{"300:1", "posted1", "500:2", "posted2", "600:1", "posted1",
                                        "900:1", "posted1", "1000:2", "posted2"}));
}

TEST_F(TimerTest, SettingAnIdAgainRestartsItAndKillStopsIt) {
    SetTimer(window, 7, 1000, nullptr);
    desktop.advance(600);
    SetTimer(window, 7, 1000, nullptr);
    desktop.advance(600);
    EXPECT_TRUE(ticks.empty()) << "the restart began a new period at 600";
    desktop.advance(400);
    // The first setting would have fired at 1000. Setting it again at 600 moves the tick to 600 +
    // 1000 = 1600, which is also where the clock stands now.
    EXPECT_EQ(timesOf(7), (std::vector<std::int64_t>{1600}));
    SetTimer(window, 7, 250, nullptr);
    desktop.advance(500);
    // Set at 1600 with a period of 250, the timer falls due at 1850 and 2100, the second exactly
    // at the end of the advance.
    EXPECT_EQ(timesOf(7), (std::vector<std::int64_t>{1600, 1850, 2100}));
    EXPECT_TRUE(KillTimer(window, 7));
    EXPECT_FALSE(KillTimer(window, 7));
    desktop.advance(5000);
    EXPECT_EQ(timesOf(7).size(), 3u);
}

TEST_F(TimerTest, ADueTimerNeverPilesUp) {
    SetTimer(window, 3, 100, nullptr);
    // The clock jumps far without the loop running: one WM_TIMER, not fifty.
    kavo::VirtualClock* clock = &desktop.clock();
    clock->set(5000);
    desktop.pump();
    EXPECT_EQ(timesOf(3).size(), 1u);
    // The late tick came at 5000, so the next is due at 5100; 5050 is too early.
    clock->set(5050);
    desktop.pump();
    EXPECT_EQ(timesOf(3).size(), 1u) << "the next tick is a period after the late one";
    clock->set(5100);
    desktop.pump();
    EXPECT_EQ(timesOf(3).size(), 2u);
    MSG msg;
    clock->set(6000);
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    // The peek with PM_NOREMOVE left the message pending, so this one finds it again. Removing it
    // uses up the tick, although several periods passed between 5100 and 6000.
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
        << "at most one WM_TIMER is pending per timer";
}

TEST_F(TimerTest, TimersDieWithTheirWindowAndCallbacksRun) {
    SetTimer(window, 1, 100, nullptr);
    DestroyWindow(window);
    desktop.advance(1000);
    EXPECT_TRUE(ticks.empty());

    g_threadTicks.clear();
    // Without a window the system chooses the id, so it must be kept for KillTimer. The clock
    // stands at 1000 here, which puts the ticks at 1200 and 1400 and the end of the advance at
    // 1450.
    UINT_PTR id = SetTimer(nullptr, 0, 200, timerProc);
    EXPECT_NE(id, 0u);
    desktop.advance(450);
    ASSERT_EQ(g_threadTicks.size(), 2u);
    EXPECT_EQ(g_threadTicks[0].time, 1200);
    EXPECT_EQ(g_threadTicks[1].id, id);
    KillTimer(nullptr, id);
    EXPECT_EQ(GetTickCount(), 1450u);
}

TEST_F(TimerTest, AHandlerLongerThanItsPeriodDelaysTheOthersButNeverSilencesThem) {
    // Timer 1's handler takes 150 ms of a 100 ms period until the clock reaches 5 s; timer 2
    // (a one-second status tick) still fires, each tick a period after the last one fired
    // and late by at most one such handler.
    constexpr std::int64_t kBusyUntil = 5000;
    SetTimer(window, 1, 100, nullptr);
    SetTimer(window, 2, 1000, nullptr);
    on(window, WM_TIMER, [this](HWND, WPARAM id, LPARAM) -> LRESULT {
        ticks.push_back({desktop.now(), id});
        // Moving the clock inside the handler imitates slow work: timer 1 is already overdue again
        // when the handler returns, so it could crowd out timer 2.
        if (id == 1 && desktop.now() < kBusyUntil)
            desktop.clock().set(desktop.now() + 150);
        return 0;
    });
    desktop.advance(kBusyUntil);
    auto status = timesOf(2);
    // With gaps of 1000 to 1150 ms the fourth tick comes at 4600 at the latest, so four fit even
    // when each is late.
    ASSERT_EQ(status.size(), 4u);
    std::int64_t fired = 0;
    for (std::int64_t time : status) {
        EXPECT_GE(time - fired, 1000);
        EXPECT_LE(time - fired, 1150);
        fired = time;
    }
    // Handlers of 150 ms fit about 33 times into 5000 ms, so timer 1 must keep running almost
    // without a pause.
    EXPECT_GT(timesOf(1).size(), 30u);
}
