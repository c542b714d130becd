#pragma once
// Synthesised user input at screen points, as a user makes it: a click is a move, a press
// and a release; a double click two clicks; a chord holds its modifier around the key; text
// is typed key by key on the US layout. Each raw event goes to a sink, by default the
// window system's input (injectInput); the test desktop's sink also pumps the loop.
//
// User-interface thread only. A sink may not return at once: an event can open modal UI
// (a menu on a right click, a message box on a double click) whose loop runs inside it.

#include "platform/display/input_event.h"

#include <functional>
#include <string_view>

namespace kavo::win {

class InputDriver {
public:
    using Sink = std::function<void(const display::InputEvent&)>;
    InputDriver();
    explicit InputDriver(Sink sink);

    void moveTo(POINT point);
    // Moves to the point first.
    void press(POINT point, display::MouseButton button = display::MouseButton::Left);
    void release(POINT point, display::MouseButton button = display::MouseButton::Left);
    void click(POINT point, display::MouseButton button = display::MouseButton::Left);
    void doubleClick(POINT point);
    void rightClick(POINT point);
    void wheel(POINT point, int delta);
    void keyDown(int virtualKey);
    void keyUp(int virtualKey);
    void key(int virtualKey);
    // Presses `virtualKey` while `modifier` (VK_SHIFT, VK_CONTROL, VK_MENU) is held.
    void chord(int modifier, int virtualKey);
    // Types one character; false (and nothing sent) for a character off the layout.
    bool type(char c);
    // Types each character on the layout; returns how many were off it (and skipped).
    int type(std::string_view text);

private:
    void send(const display::InputEvent& event) const { m_sink(event); }
    Sink m_sink;
};

} // namespace kavo::win
