#pragma once
// The set-up of one run of the container, shared by the pages it opens: the display (a
// window, or headless) and the clock (steady or virtual), the trace, the report sink, COM,
// the registration of the project's own modules, the trace of HTTP requests, the idle
// handler (which moves the virtual clock and prints arrived reports) and the end of the run
// (--run-for, a stop signal, or nothing left to happen under the virtual clock). The virtual
// clock jumps to the next timer only while no real media opens or plays (RealTimeHold);
// meanwhile it runs at the real rate.
//
// User-interface thread, except requestStop().

#include "host/options.h"
#include "host/report_sink.h"
#include "host/trace.h"
#include "platform/base/clock.h"
#include "platform/display/display.h"
#include "platform/win32.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kavo::host {

class Session {
public:
    explicit Session(const Options& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens the trace and the sink, initialises COM, registers the modules and starts the
    // --run-for timer; false with `error` when the run cannot start.
    bool start(std::string& error);

    const Options& options() const { return m_options; }
    Trace& trace() { return m_trace; }
    bool headless() const { return m_headless; }
    // Whether the run is over (time is up or a stop signal came): no further page opens.
    bool ending() const;
    // Any thread (the stop-signal watcher): ends the loops and the script running now.
    static void requestStop();
    // Traces the failure and writes it to standard error; returns the exit status 1.
    int fail(const std::string& error);
    void printReports();
    // Writes the screen to --snapshot.
    void takeSnapshot();

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void setUpDisplay();
    bool onIdle();
    // While real media moves, the virtual clock follows real time from where it was when the
    // media started to move; the loop sleeps until the next timer is due by it.
    bool followRealTime(std::optional<std::int64_t> due);

    const Options& m_options;
    Trace m_trace;
    ReportSink m_sink;
    std::shared_ptr<VirtualClock> m_clock;
    std::shared_ptr<display::Display> m_display;
    struct RealAnchor {
        std::chrono::steady_clock::time_point real;
        std::int64_t virtualMs;
    };
    std::optional<RealAnchor> m_realAnchor;
    bool m_headless = true;
    bool m_comStarted = false;
    HWND m_window = nullptr;
    bool m_timeUp = false;
};

} // namespace kavo::host
