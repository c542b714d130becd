#pragma once
// The test desktop: one fixture for every test that has windows. It installs a headless
// display of a chosen size and the virtual clock, injects input at screen points, pumps the
// loop, records message boxes (and other modal UI) and beeps, answers modal UI through a
// responder, reads pixels and writes PNGs of the screen ($KAVO_TEST_OUTPUT), and saves the
// screen when a check of the running test has failed.
//
// Use one Desktop per test (a fixture member); its destructor destroys the windows the test
// left behind, restores the previous clock and display and resets the window system. The
// windows' procedures still run while they are destroyed, so declare the Desktop after the
// fixture members those procedures use (members die in reverse order), or destroy the
// windows in TearDown.
// Every input call pumps the loop afterwards, so the messages it causes have been handled
// when it returns.

#include "platform/base/clock.h"
#include "platform/display/headless_display.h"
#include "platform/win/input_driver.h"
#include "platform/win/modal.h"
#include "platform/win32.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::test {

class Desktop {
public:
    explicit Desktop(int width = display::HeadlessDisplay::kDefaultWidth,
                     int height = display::HeadlessDisplay::kDefaultHeight);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // The virtual clock.
    std::int64_t now() const;
    // The clock itself, to move it without firing timers (as a stalled loop would see it).
    VirtualClock& clock() { return *m_clock; }
    // Moves the clock `ms` forward, firing each timer that falls due in time order, as many
    // times as it falls due, and pumping the messages each one causes before moving on.
    void advance(std::int64_t ms);

    // Handles every ready message, paints, and returns how many messages were handled. A
    // WM_QUIT met on the way is taken and remembered (quitCode), and pumping goes on.
    int pump();
    std::optional<int> quitCode() const { return m_quitCode; }

    // Input at screen points.
    void moveTo(POINT point);
    void press(POINT point, display::MouseButton button = display::MouseButton::Left);
    void release(POINT point, display::MouseButton button = display::MouseButton::Left);
    void click(POINT point);
    void doubleClick(POINT point);
    void rightClick(POINT point);
    void wheel(POINT point, int delta);
    // Keys by virtual-key code.
    void keyDown(int virtualKey);
    void keyUp(int virtualKey);
    void key(int virtualKey);
    // Presses `virtualKey` while `modifier` (VK_SHIFT, VK_CONTROL, VK_MENU) is held.
    void chord(int modifier, int virtualKey);
    // Types text on the US layout (letters, digits, punctuation, space, Enter, Tab).
    void type(std::string_view text);

    // Runs `action` the next time a loop waits for input that has not come (inside a modal
    // loop, for example); input injected from there is not pumped by the desktop, the waiting
    // loop handles it.
    void whenIdle(std::function<void()> action);

    // The screen.
    const gdi::Surface& screen() const;
    gdi::Pixel pixel(int x, int y) const;
    COLORREF color(int x, int y) const;
    // Writes the screen as $KAVO_TEST_OUTPUT/<name>.png and returns the path (empty when it
    // could not be written).
    std::string savePng(const std::string& name) const;
    // The caret rectangle as the display shows it at the moment, if lit.
    std::optional<RECT> litCaret();
    // The headless display the desktop shows.
    display::HeadlessDisplay& display() { return *m_display; }

    // Modal UI that reported itself, in order, and the beeps.
    const std::vector<win::ModalEvent>& modalEvents() const { return m_modalEvents; }
    std::vector<std::string> messageBoxTexts() const;
    const std::vector<UINT>& beeps() const { return m_beeps; }
    // Answers modal UI after it is recorded; without a responder modal UI runs its loop.
    void setResponder(win::ModalResponder responder) { m_responder = std::move(responder); }

private:
    void inject(const display::InputEvent& event);
    void afterInput();
    bool onIdle();

    std::shared_ptr<VirtualClock> m_clock;
    std::shared_ptr<Clock> m_previousClock;
    std::shared_ptr<display::HeadlessDisplay> m_display;
    std::shared_ptr<display::Display> m_previousDisplay;
    win::ModalResponder m_previousResponder;
    win::ModalResponder m_responder;
    std::vector<win::ModalEvent> m_modalEvents;
    std::vector<UINT> m_beeps;
    std::deque<std::function<void()>> m_idleActions;
    int m_idleDepth = 0;
    std::optional<int> m_quitCode;
    win::InputDriver m_input{[this](const display::InputEvent& e) { inject(e); }};
};

} // namespace kavo::test
