/*
 * Sets up and takes down the surroundings of one run and moves its virtual clock. The constructor
 * installs the clock and display, start() opens the outputs and hooks the session into requests
 * and idle time, and the destructor undoes those hooks. In between, control arrives through
 * callbacks: the idle handler prints reports and advances the clock, and the message window's
 * timer ends the run. A null m_clock means real time, and onIdle() then leaves the clock alone.
 */
#include "host/session.h"

#include "host/host_modules.h"
#include "host/js_text.h"
#include "host/message_window.h"
#include "host/run_end.h"
#include "host/script_engine.h"
#include "platform/display/headless_display.h"
#include "platform/display/window_display.h"
#include "platform/gdi/png.h"
#include "platform/inet/wininet.h"
#include "platform/ole/com.h"
#include "platform/win/loop.h"
#include "platform/win/window_system.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kavo::host {

namespace {

constexpr char kSessionClass[] = "KavoHostRun";
constexpr UINT_PTR kRunForTimer = 1;
// The longest sleep while real media holds real time.
constexpr std::int64_t kRealTimeSliceMs = 50;

std::string hostOf(const std::string& url) {
    std::size_t scheme = url.find("://");
    return scheme == std::string::npos ? url : url.substr(scheme + 3);
}

std::string inetErrorName(DWORD error) {
    switch (error) {
    case ERROR_INTERNET_TIMEOUT:
        return "timeout";
    case ERROR_INTERNET_INVALID_URL:
        return "invalid address";
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
        return "name not resolved";
    case ERROR_INTERNET_CANNOT_CONNECT:
        return "cannot connect";
    case ERROR_INTERNET_CONNECTION_ABORTED:
        return "connection aborted";
    case ERROR_INTERNET_CONNECTION_RESET:
        return "connection reset";
    default:
        return "error " + std::to_string(error);
    }
}

} // namespace

// Only a reference to the options is kept, so they must outlive the session.
Session::Session(const Options& options) : m_options(options) {
    setUpDisplay();
}

Session::~Session() {
    if (m_window)
        DestroyWindow(m_window);
    printReports();
    // The print after this takes up reports that came in between the first print and the stop.
    m_sink.stop();
    printReports();
    // Both callbacks hold this object's address, so they are cleared before it goes.
    win::setIdleHandler(nullptr);
    inet::setRequestObserver(nullptr);
    // False when start() gave up at the trace or the sink, before CoInitialize.
    if (m_comStarted) {
        CoFreeUnusedLibraries();
        CoUninitialize();
    }
}

void Session::setUpDisplay() {
    const char* display = std::getenv("DISPLAY");
    m_headless = m_options.headless || !display || !*display;
    if (m_options.virtualClock) {
        m_clock = std::make_shared<VirtualClock>(0);
        installClock(m_clock);
    } else {
        installClock(std::make_shared<SteadyClock>());
    }
    if (!m_headless) {
        std::string error;
        std::shared_ptr<display::Display> window =
            display::openWindowDisplay(m_options.width, m_options.height, "kavo-host", error);
        if (window) {
            m_display = window;
            win::installDisplay(window);
            return;
        }
        std::fprintf(stderr, "kavo-host: no window (%s); running headless\n", error.c_str());
        m_headless = true;
    }
    m_display = std::make_shared<display::HeadlessDisplay>(m_options.width, m_options.height);
    win::installDisplay(m_display);
}

bool Session::start(std::string& error) {
    if (!m_options.trace.empty() && !m_trace.open(m_options.trace)) {
        error = "the trace " + m_options.trace + " cannot be written";
        return false;
    }
    if (m_options.reportSink) {
        if (!m_sink.start(*m_options.reportSink, error))
            return false;
        std::printf("kavo-host: collecting reports on 127.0.0.1:%d\n", m_sink.port());
        // Flushed so that a program reading the output through a pipe learns the port at once.
        std::fflush(stdout);
    }
    CoInitialize(nullptr);
    m_comStarted = true;
    registerOwnModules(programFolder(), m_trace);
    inet::setRequestObserver([this](const inet::RequestRecord& r) {
        m_trace.line("http " + r.method + " " + hostOf(r.url) + " -> " +
                     (r.sent ? std::to_string(r.status) : "failed: " + inetErrorName(r.error)));
    });
    win::setIdleHandler([this] { return onIdle(); });
    m_window = createMessageWindow(kSessionClass, windowProc, this);
    if (m_options.runFor) {
        // The timer ends the page's loop; the deadline stops whatever runs or waits then.
        const UINT ms = UINT(std::max(*m_options.runFor * 1000.0, 1.0));
        // ms is at least 1: a runFor of 2.5 gives 2500, and 0 gives 1.
        endRunAt(currentClock().now() + ms);
        SetTimer(m_window, kRunForTimer, ms, nullptr);
    }
    return true;
}

LRESULT CALLBACK Session::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* session = ownerOfMessageWindow<Session>(hwnd);
    if (message == WM_TIMER && wParam == kRunForTimer && session) {
        // A SetTimer timer repeats until killed; this one is to fire once.
        KillTimer(hwnd, kRunForTimer);
        session->m_timeUp = true;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// requestStop() is static and cannot set m_timeUp; runEnded() covers that way out.
bool Session::ending() const {
    return m_timeUp || runEnded();
}

void Session::requestStop() {
    // The run is marked ended first, so that ending() already holds when the interrupted script or
    // loop returns.
    endRunNow();
    ScriptEngine::interrupt();
    PostQuitMessage(0);
    win::MessageLoop::wake();
}

int Session::fail(const std::string& error) {
    std::fprintf(stderr, "kavo-host: %s\n", error.c_str());
    m_trace.line("fail " + error);
    return 1;
}

bool Session::onIdle() {
    printReports();
    if (!m_clock)
        return false;
    if (realTimeHeld())
        return followRealTime(win::nextScheduledTime());
    // Drops the anchor so that the next hold starts from its own moment; an old one would add the
    // real time passed between the two holds.
    m_realAnchor.reset();
    if (auto due = win::nextScheduledTime()) {
        // An overdue timer doesn't turn the clock back: one due at 900 when it is 1000 leaves
        // 1000.
        m_clock->set(std::max(*due, m_clock->now()));
        return true;
    }
    PostQuitMessage(0); // nothing is left to happen: the page has ended
    return true;
}

bool Session::followRealTime(std::optional<std::int64_t> due) {
    using namespace std::chrono;
    if (!m_realAnchor)
        m_realAnchor = RealAnchor{steady_clock::now(), m_clock->now()};
    auto following = [this] {
        return m_realAnchor->virtualMs +
               duration_cast<milliseconds>(steady_clock::now() - m_realAnchor->real).count();
    };
    // With the anchor at virtual 1000 and 30 ms of real time gone, now is 1030. A timer due at
    // 1100 is 70 away, so the wait is cut to 50; the next call waits the remaining 20, and if it
    // wakes at 1103 the clock is still set to 1100.
    std::int64_t now = following();
    if (!due || *due > now) {
        // Woken early by input or the media's own messages; a hold that ends is seen soon.
        std::int64_t wait =
            due ? std::min<std::int64_t>(*due - now, kRealTimeSliceMs) : kRealTimeSliceMs;
        m_display->wait(int(wait));
        now = following();
    }
    // A timer that real time has reached runs at its own time, as under the jumping clock.
    m_clock->set(due ? std::min(now, *due) : now);
    return true;
}

void Session::printReports() {
    for (const ReceivedReport& report : m_sink.take(0))
        printReport(report, stdout);
}

void Session::takeSnapshot() {
    if (m_options.snapshot.empty())
        return;
    // Handles the messages still queued, such as repaints, before the screen is read.
    win::MessageLoop().pump();
    std::string error = gdi::writePng(win::screenSurface(), m_options.snapshot);
    if (!error.empty())
        std::fprintf(stderr, "kavo-host: the snapshot cannot be written: %s\n", error.c_str());
    else
        m_trace.line("snapshot " + jsQuoted(m_options.snapshot));
}

} // namespace kavo::host
