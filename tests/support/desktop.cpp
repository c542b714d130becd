/*
 * Runs a test's windows on virtual time over a headless screen. The constructor installs the
 * clock, the display and the hooks for beeps, idle loops and modal UI, which are process-wide, and
 * the destructor puts the previous clock, display and modal responder back. The input helpers go
 * through the driver, which hands its events to inject, and a pump follows unless an idle action
 * is running. A loop that runs dry calls onIdle, which plays the next scripted action or waits for
 * another thread.
 */
#include "tests/support/desktop.h"
#include "tests/support/output_dir.h"

#include "platform/gdi/png.h"
#include "platform/win/keyboard_layout.h"
#include "platform/win/loop.h"
#include "platform/win/window_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace kavo::test {

namespace {

std::string outputFolder() {
    return kavo::test::outputDir().string();
}

// Parameterized tests carry slashes in their names, which would turn the file name into folders:
// Sizes/PanelTest.Fits/0 becomes Sizes_PanelTest.Fits_0. Outside a running test the name is
// "desktop".
std::string currentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info)
        return "desktop";
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    return name;
}

} // namespace

Desktop::Desktop(int width, int height)
    : m_clock(std::make_shared<VirtualClock>(0)),
      m_display(std::make_shared<display::HeadlessDisplay>(width, height)) {
    win::resetWindowSystem();
    m_previousClock = installClock(m_clock);
    m_previousDisplay = win::installDisplay(m_display);
    win::setBeepObserver([this](UINT type) { m_beeps.push_back(type); });
    win::setIdleHandler([this] { return onIdle(); });
    m_previousResponder = win::setModalResponder([this](const win::ModalEvent& event) {
        m_modalEvents.push_back(event);
        return m_responder ? m_responder(event) : std::nullopt;
    });
    pump();
}

Desktop::~Desktop() {
    // The picture has to be taken before the reset below, which destroys the windows it should
    // show.
    if (::testing::Test::HasFailure())
        savePng(currentTestName() + ".failed");
    win::resetWindowSystem();
    win::setModalResponder(std::move(m_previousResponder));
    if (m_previousDisplay)
        win::installDisplay(m_previousDisplay);
    installClock(m_previousClock);
}

std::int64_t Desktop::now() const {
    return m_clock->now();
}

// After each run of the loop a pending WM_QUIT is taken off the queue and the loop runs again,
// until none is left. A later quit code replaces an earlier one, and the WM_QUIT taken here is not
// added to the count.
int Desktop::pump() {
    int handled = 0;
    for (;;) {
        handled += win::MessageLoop().pump();
        MSG quit;
        if (!PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
            return handled;
        m_quitCode = int(quit.wParam);
    }
}

void Desktop::advance(std::int64_t ms) {
    std::int64_t target = m_clock->now() + std::max<std::int64_t>(ms, 0);
    pump();
    // The next due time is read again after each pump, because a handler may start or stop timers.
    // With the clock at 0 and a 400 ms timer, advance(1000) stops at 400 and 800, sees 1200 beyond
    // the target and ends at 1000.
    while (auto due = win::nextScheduledTime()) {
        if (*due > target)
            break;
        m_clock->set(*due);
        pump();
    }
    m_clock->set(target);
    pump();
}

void Desktop::inject(const display::InputEvent& event) {
    win::injectInput(event);
    afterInput();
}

void Desktop::afterInput() {
    // Inside an idle action some loop further up the stack is waiting for this input; pumping here
    // would take it away from that loop.
    if (m_idleDepth == 0)
        pump();
}

void Desktop::moveTo(POINT point) {
    m_input.moveTo(point);
}

void Desktop::press(POINT point, display::MouseButton button) {
    m_input.press(point, button);
}

void Desktop::release(POINT point, display::MouseButton button) {
    m_input.release(point, button);
}

void Desktop::click(POINT point) {
    m_input.click(point);
}

void Desktop::doubleClick(POINT point) {
    m_input.doubleClick(point);
}

void Desktop::rightClick(POINT point) {
    m_input.rightClick(point);
}

void Desktop::wheel(POINT point, int delta) {
    m_input.wheel(point, delta);
}

void Desktop::keyDown(int virtualKey) {
    m_input.keyDown(virtualKey);
}

void Desktop::keyUp(int virtualKey) {
    m_input.keyUp(virtualKey);
}

void Desktop::key(int virtualKey) {
    m_input.key(virtualKey);
}

void Desktop::chord(int modifier, int virtualKey) {
    m_input.chord(modifier, virtualKey);
}

void Desktop::type(std::string_view text) {
    for (char c : text)
        if (!m_input.type(c))
            ADD_FAILURE() << "the test desktop cannot type character " << int(c);
}

void Desktop::whenIdle(std::function<void()> action) {
    m_idleActions.push_back(std::move(action));
}

bool Desktop::onIdle() {
    // One action runs per call and leaves the queue before it starts, so a loop that it opens and
    // that runs dry in turn gets the next action. The depth is a counter because such calls nest.
    if (!m_idleActions.empty()) {
        auto action = std::move(m_idleActions.front());
        m_idleActions.pop_front();
        ++m_idleDepth;
        action();
        --m_idleDepth;
        return true;
    }
    // Nothing the test scripted: only another thread can still post something.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The limit is real time, since other threads do not follow the virtual clock. A message is
    // left in the queue for the waiting loop, and the time left is worked out anew after each
    // wake-up, so wake-ups without a message cannot stretch the ten seconds.
    for (;;) {
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        m_display->wait(int(left.count()));
    }
    ADD_FAILURE() << "a loop waits for input that the test never gives; ending it with WM_QUIT";
    PostQuitMessage(0);
    return true;
}

const gdi::Surface& Desktop::screen() const {
    return m_display->screen();
}

gdi::Pixel Desktop::pixel(int x, int y) const {
    const gdi::Surface& s = screen();
    return s.contains(x, y) ? s.at(x, y) : 0;
}

COLORREF Desktop::color(int x, int y) const {
    return gdi::colorFromPixel(pixel(x, y));
}

std::string Desktop::savePng(const std::string& name) const {
    std::filesystem::path folder = outputFolder();
    // A folder that cannot be created shows up as a write error below.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::string path = (folder / (name + ".png")).string();
    std::string error = gdi::writePng(screen(), path);
    if (!error.empty()) {
        ADD_FAILURE() << "could not write " << path << ": " << error;
        return {};
    }
    return path;
}

std::optional<RECT> Desktop::litCaret() {
    pump();
    return m_display->lastOverlay().caret;
}

std::vector<std::string> Desktop::messageBoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& e : m_modalEvents)
        if (e.kind == win::ModalEvent::Kind::MessageBox)
            texts.push_back(e.text);
    return texts;
}

} // namespace kavo::test
