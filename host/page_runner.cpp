#include "host/page_runner.h"

#include "host/host_modules.h"
#include "host/input_script.h"
#include "host/js_text.h"
#include "host/page.h"
#include "host/page_objects.h"
#include "host/report_sink.h"
#include "host/script_engine.h"
#include "host/trace.h"
#include "platform/base/clock.h"
#include "platform/base/codepage.h"
#include "platform/display/headless_display.h"
#include "platform/display/sdl_display.h"
#include "platform/gdi/png.h"
#include "platform/inet/wininet.h"
#include "platform/ole/com.h"
#include "platform/win/keyboard_layout.h"
#include "platform/win/loop.h"
#include "platform/win/modal.h"
#include "platform/win/window_system.h"
#include "platform/win32.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <pthread.h>
#include <thread>

namespace kavo::host {

namespace {

constexpr char kControlClass[] = "KavoHostRun";
constexpr UINT_PTR kRunForTimer = 1;
constexpr UINT_PTR kInputTimer = 2;
constexpr char kAlertCaption[] = "kavo-host";

// Ends the loop on SIGINT/SIGTERM: a thread waits for them (blocked everywhere else).
void catchSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        int signal = 0;
        sigwait(&set, &signal);
        PostQuitMessage(0);
    }).detach();
}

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

class Run {
public:
    explicit Run(const Options& options) : m_options(options) {}

    int go() {
        if (!setUpDisplay())
            return 1;
        if (!m_options.trace.empty() && !m_trace.open(m_options.trace)) {
            std::fprintf(stderr, "kavo-host: the trace %s cannot be written\n",
                         m_options.trace.c_str());
            return 1;
        }
        std::string error;
        Page page;
        if (!loadPage(m_options.page, page, error))
            return fail(error);
        if (!m_options.input.empty() && !loadInput(m_options.input, m_input, error))
            return fail(error);
        if (m_options.reportSink && !m_sink.start(*m_options.reportSink, error))
            return fail(error);
        if (m_options.reportSink)
            std::printf("kavo-host: collecting reports on 127.0.0.1:%d\n", m_sink.port()),
                std::fflush(stdout);

        CoInitialize(nullptr);
        int status = runLoaded(page);
        CoFreeUnusedLibraries();
        CoUninitialize();
        return status;
    }

private:
    int fail(const std::string& error) {
        std::fprintf(stderr, "kavo-host: %s\n", error.c_str());
        m_trace.line("fail " + error);
        return 1;
    }

    bool setUpDisplay() {
        bool headless = m_options.headless || !std::getenv("DISPLAY") || !*std::getenv("DISPLAY");
        m_headless = headless;
        if (m_options.virtualClock) {
            m_clock = std::make_shared<VirtualClock>(0);
            installClock(m_clock);
        } else {
            installClock(std::make_shared<SteadyClock>());
        }
        if (!headless) {
            std::string error;
            std::shared_ptr<display::Display> window =
                display::SdlDisplay::open(m_options.width, m_options.height, "kavo-host", error);
            if (window) {
                win::installDisplay(window);
                return true;
            }
            std::fprintf(stderr, "kavo-host: no window (%s); running headless\n", error.c_str());
            m_headless = true;
        }
        win::installDisplay(
            std::make_shared<display::HeadlessDisplay>(m_options.width, m_options.height));
        return true;
    }

    int runLoaded(const Page& page) {
        registerOwnModules(programFolder(), m_trace);
        inet::setRequestObserver([this](const inet::RequestRecord& r) {
            m_trace.line("http " + r.method + " " + hostOf(r.url) + " -> " +
                         (r.sent ? std::to_string(r.status) : "failed: " + inetErrorName(r.error)));
        });
        win::setModalResponder([this](const win::ModalEvent& e) { return onModal(e); });
        win::setIdleHandler([this] { return onIdle(); });

        int status = 0;
        {
            ScriptEngine engine(m_trace, std::chrono::milliseconds(m_options.scriptTimeoutMs),
                                [](const std::string& text) {
                                    MessageBoxA(nullptr, utf8ToCp949(text).c_str(), kAlertCaption,
                                                MB_OK);
                                });
            PageObjects objects(m_trace, engine);
            std::string error;
            m_trace.line("page " + jsQuoted(page.path));
            if (!objects.create(page, error)) {
                status = fail(error);
            } else {
                objects.bindHandlers(page);
                loadScripts(page, engine);
                if (engine.errorCount() > 0)
                    status = 1;
                runUntilClosed();
                if (!m_options.snapshot.empty())
                    takeSnapshot();
                m_trace.line("close");
                objects.close();
                win::MessageLoop().pump();
            }
            if (m_controlWindow)
                DestroyWindow(m_controlWindow);
        }
        printReports(0);
        m_sink.stop();
        printReports(0);
        win::setIdleHandler(nullptr);
        win::setModalResponder(nullptr);
        inet::setRequestObserver(nullptr);
        return status;
    }

    void loadScripts(const Page& page, ScriptEngine& engine) {
        for (const PageScript& script : page.scripts)
            if (script.forId.empty())
                engine.run(script.code, script.fileName, script.line);
        for (const PageScript& script : page.scripts)
            if (script.forId == "window" && script.event.rfind("onload", 0) == 0)
                engine.run(script.code, script.fileName, script.line);
        if (!page.bodyOnload.empty())
            engine.run(page.bodyOnload, page.path, page.bodyOnloadLine);
        else
            engine.callOnload();
    }

    void runUntilClosed() {
        WNDCLASS wc{};
        wc.lpfnWndProc = controlProc;
        wc.lpszClassName = kControlClass;
        RegisterClass(&wc);
        m_controlWindow = CreateWindowEx(0, kControlClass, "", WS_POPUP, 0, 0, 0, 0, nullptr,
                                         nullptr, nullptr, nullptr);
        SetWindowLongPtr(m_controlWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        if (m_options.runFor)
            SetTimer(m_controlWindow, kRunForTimer, UINT(std::max(*m_options.runFor * 1000.0, 1.0)),
                     nullptr);
        scheduleInput();
        win::MessageLoop().run();
    }

    static LRESULT CALLBACK controlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* run = reinterpret_cast<Run*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
        if (message == WM_TIMER && run) {
            KillTimer(hwnd, wParam);
            if (wParam == kRunForTimer)
                PostQuitMessage(0);
            else if (wParam == kInputTimer)
                run->playDueInput();
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }

    void scheduleInput() {
        if (m_nextInput >= m_input.size())
            return;
        std::int64_t wait = m_input[m_nextInput].atMs - currentClock().now();
        SetTimer(m_controlWindow, kInputTimer, UINT(std::max<std::int64_t>(wait, 1)), nullptr);
    }

    void playDueInput() {
        while (m_nextInput < m_input.size() && m_input[m_nextInput].atMs <= currentClock().now()) {
            InputAction action = m_input[m_nextInput++];
            play(action);
        }
        scheduleInput();
    }

    void inject(display::InputKind kind, POINT at,
                display::MouseButton button = display::MouseButton::Left, int key = 0) {
        display::InputEvent e;
        e.kind = kind;
        e.point = at;
        e.button = button;
        e.virtualKey = key;
        win::injectInput(e);
    }

    void click(POINT at, display::MouseButton button) {
        inject(display::InputKind::MouseMove, at);
        inject(display::InputKind::ButtonDown, at, button);
        inject(display::InputKind::ButtonUp, at, button);
    }

    void pressKey(int vk) {
        inject(display::InputKind::KeyDown, {}, display::MouseButton::Left, vk);
        inject(display::InputKind::KeyUp, {}, display::MouseButton::Left, vk);
    }

    void play(const InputAction& a) {
        POINT at{a.x, a.y};
        std::string where =
            a.text.empty() ? std::to_string(a.x) + " " + std::to_string(a.y) : jsQuoted(a.text);
        m_trace.line("input " + a.verb + (a.verb == "ok" ? "" : " " + where));
        if (a.verb == "click" || a.verb == "dblclick") {
            click(at, display::MouseButton::Left);
            if (a.verb == "dblclick")
                click(at, display::MouseButton::Left);
        } else if (a.verb == "rclick") {
            click(at, display::MouseButton::Right);
        } else if (a.verb == "move") {
            inject(display::InputKind::MouseMove, at);
        } else if (a.verb == "key") {
            pressKey(virtualKeyOf(a.text));
        } else if (a.verb == "type") {
            for (char c : a.text)
                if (auto stroke = win::keyOfCharacter(c)) {
                    if (stroke->shift)
                        inject(display::InputKind::KeyDown, {}, display::MouseButton::Left,
                               VK_SHIFT);
                    pressKey(stroke->virtualKey);
                    if (stroke->shift)
                        inject(display::InputKind::KeyUp, {}, display::MouseButton::Left, VK_SHIFT);
                }
        } else if (a.verb == "ok") {
            pressOk();
        } else if (a.verb == "menu") {
            chooseMenuItem(a.text);
        }
    }

    void pressOk() {
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
            if (it->kind == win::ModalEvent::Kind::PopupMenu || !IsWindow(it->window))
                continue;
            HWND window = it->window;
            std::string closed = closedLine(*it);
            SendMessage(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(window, IDOK)));
            m_trace.line(closed);
            return;
        }
        m_trace.line("error input: no message box or dialog is open");
    }

    // Chooses an item of the open menu with the keyboard, as a user would: Down to each
    // item on the way (separators are passed over), Right into each submenu on the way
    // (which selects its first item), Enter on the item.
    void chooseMenuItem(const std::string& wanted) {
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
            if (it->kind != win::ModalEvent::Kind::PopupMenu || !IsWindow(it->window))
                continue;
            std::vector<int> path;
            if (!findMenuPath(win::menuOfPopupWindow(it->window), utf8ToCp949(wanted), path)) {
                m_trace.line("error input: the menu has no item " + jsQuoted(wanted));
                return;
            }
            for (std::size_t level = 0; level < path.size(); ++level) {
                if (level > 0)
                    pressKey(VK_RIGHT);
                for (int i = level > 0 ? 1 : 0; i <= path[level]; ++i)
                    pressKey(VK_DOWN);
            }
            pressKey(VK_RETURN);
            return;
        }
        m_trace.line("error input: no menu is open");
    }

    // The place of the first item whose text (without "&" prefixes) is `wanted`, submenus
    // searched in order: for each level, the item's index among the non-separator items.
    static bool findMenuPath(HMENU menu, const std::string& wanted, std::vector<int>& path) {
        int count = menu ? GetMenuItemCount(menu) : 0;
        int selectable = -1;
        for (int position = 0; position < count; ++position) {
            if (GetMenuState(menu, UINT(position), MF_BYPOSITION) & MF_SEPARATOR)
                continue;
            ++selectable;
            char text[256] = {};
            GetMenuStringA(menu, UINT(position), text, sizeof text, MF_BYPOSITION);
            std::string label = win::withoutPrefixes(text);
            label = label.substr(0, label.find('\t'));
            path.push_back(selectable);
            if (label == wanted)
                return true;
            if (HMENU submenu = GetSubMenu(menu, position); submenu &&
                findMenuPath(submenu, wanted, path))
                return true;
            path.pop_back();
        }
        return false;
    }

    std::string closedLine(const win::ModalEvent& e) {
        if (e.kind == win::ModalEvent::Kind::Dialog)
            return "dialog " + std::to_string(e.resourceId) + " closed";
        if (e.kind == win::ModalEvent::Kind::MessageBox)
            return "msgbox closed";
        return "menu closed";
    }

    bool inputWillAnswer(win::ModalEvent::Kind kind) const {
        for (std::size_t i = m_nextInput; i < m_input.size(); ++i) {
            const std::string& v = m_input[i].verb;
            if (kind == win::ModalEvent::Kind::PopupMenu ? v == "menu" : v == "ok")
                return true;
        }
        return false;
    }

    std::optional<INT_PTR> onModal(const win::ModalEvent& e) {
        using Kind = win::ModalEvent::Kind;
        switch (e.kind) {
        case Kind::MessageBox:
            m_trace.line("msgbox " + jsQuoted(cp949ToUtf8(e.caption)) + " " +
                         jsQuoted(cp949ToUtf8(e.text)));
            break;
        case Kind::Dialog:
            m_trace.line("dialog " + std::to_string(e.resourceId) + " shown");
            break;
        case Kind::PopupMenu: {
            std::string items = cp949ToUtf8(e.text);
            for (char& c : items)
                if (c == '\n')
                    c = '|';
            m_trace.line("menu " + std::to_string(e.resourceId) + " shown " + jsQuoted(items));
            break;
        }
        }
        std::erase_if(m_open, [](const win::ModalEvent& o) { return !IsWindow(o.window); });
        if (inputWillAnswer(e.kind) || !m_headless) {
            m_open.push_back(e);
            return std::nullopt;
        }
        m_trace.line(closedLine(e) + (e.kind == Kind::PopupMenu ? "" : " (OK)"));
        return e.kind == Kind::PopupMenu ? INT_PTR(0) : INT_PTR(IDOK);
    }

    bool onIdle() {
        printReports(0);
        if (!m_clock)
            return false;
        if (auto due = win::nextScheduledTime()) {
            m_clock->set(std::max(*due, m_clock->now()));
            return true;
        }
        PostQuitMessage(0); // nothing is left to happen: the page has ended
        return true;
    }

    void printReports(int waitMs) {
        for (const ReceivedReport& report : m_sink.take(waitMs))
            printReport(report, stdout);
    }

    void takeSnapshot() {
        win::MessageLoop().pump();
        std::string error = gdi::writePng(win::screenSurface(), m_options.snapshot);
        if (!error.empty())
            std::fprintf(stderr, "kavo-host: the snapshot cannot be written: %s\n", error.c_str());
        else
            m_trace.line("snapshot " + jsQuoted(m_options.snapshot));
    }

    const Options& m_options;
    Trace m_trace;
    ReportSink m_sink;
    std::shared_ptr<VirtualClock> m_clock;
    bool m_headless = true;
    std::vector<InputAction> m_input;
    std::size_t m_nextInput = 0;
    std::vector<win::ModalEvent> m_open;
    HWND m_controlWindow = nullptr;
};

} // namespace

int runPage(const Options& options) {
    catchSignals();
    return Run(options).go();
}

int runReportSink(const Options& options) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    ReportSink sink;
    std::string error;
    if (!sink.start(*options.reportSink, error)) {
        std::fprintf(stderr, "kavo-host: %s\n", error.c_str());
        return 1;
    }
    std::printf("kavo-host: collecting reports on 127.0.0.1:%d\n", sink.port());
    std::fflush(stdout);
    auto end = std::chrono::steady_clock::now() +
               std::chrono::milliseconds(options.runFor ? std::int64_t(*options.runFor * 1000) : 0);
    timespec zero{0, 0};
    for (;;) {
        for (const ReceivedReport& report : sink.take(100))
            printReport(report, stdout);
        if (sigtimedwait(&set, nullptr, &zero) > 0)
            break;
        if (options.runFor && std::chrono::steady_clock::now() >= end)
            break;
    }
    sink.stop();
    for (const ReceivedReport& report : sink.take(0))
        printReport(report, stdout);
    return 0;
}

} // namespace kavo::host
