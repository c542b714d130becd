/*
 * Builds each user gesture from a few primitive input events and hands them to the sink one by
 * one. Compound gestures call the simpler methods, so the order of calls is the order of events,
 * and an event starts only after the sink has returned from the one before.
 */
#include "platform/win/input_driver.h"

#include "platform/base/vkeys.h"
#include "platform/win/keyboard_layout.h"
#include "platform/win/window_system.h"

namespace kavo::win {

using display::InputEvent;
using display::InputKind;

InputDriver::InputDriver() : m_sink([](const InputEvent& e) { injectInput(e); }) {}

InputDriver::InputDriver(Sink sink) : m_sink(std::move(sink)) {}

void InputDriver::moveTo(POINT point) {
    InputEvent e;
    e.kind = InputKind::MouseMove;
    e.point = point;
    send(e);
}

void InputDriver::press(POINT point, display::MouseButton button) {
    moveTo(point);
    InputEvent e;
    e.kind = InputKind::ButtonDown;
    e.point = point;
    e.button = button;
    send(e);
}

// No move comes first, but the event carries its own point: press at one place and release at
// another to end a drag.
void InputDriver::release(POINT point, display::MouseButton button) {
    InputEvent e;
    e.kind = InputKind::ButtonUp;
    e.point = point;
    e.button = button;
    send(e);
}

void InputDriver::click(POINT point, display::MouseButton button) {
    press(point, button);
    release(point, button);
}

// Sends no special event; injectMouse recognises the second press by its time and place.
void InputDriver::doubleClick(POINT point) {
    click(point);
    click(point);
}

void InputDriver::rightClick(POINT point) {
    click(point, display::MouseButton::Right);
}

void InputDriver::wheel(POINT point, int delta) {
    // Needed because injectMouse ignores a wheel event's point and uses the cursor position.
    moveTo(point);
    InputEvent e;
    e.kind = InputKind::Wheel;
    e.point = point;
    e.wheelDelta = delta;
    send(e);
}

void InputDriver::keyDown(int virtualKey) {
    InputEvent e;
    e.kind = InputKind::KeyDown;
    e.virtualKey = virtualKey;
    send(e);
}

void InputDriver::keyUp(int virtualKey) {
    InputEvent e;
    e.kind = InputKind::KeyUp;
    e.virtualKey = virtualKey;
    send(e);
}

void InputDriver::key(int virtualKey) {
    keyDown(virtualKey);
    keyUp(virtualKey);
}

void InputDriver::chord(int modifier, int virtualKey) {
    keyDown(modifier);
    key(virtualKey);
    // The modifier goes up last, so the key's release still sees it held.
    keyUp(modifier);
}

bool InputDriver::type(char c) {
    auto stroke = keyOfCharacter(c);
    if (!stroke)
        return false;
    if (stroke->shift)
        chord(VK_SHIFT, stroke->virtualKey);
    else
        key(stroke->virtualKey);
    return true;
}

// A "\r\n" pair presses Enter twice, since each of the two characters maps to that key.
int InputDriver::type(std::string_view text) {
    int skipped = 0;
    for (char c : text)
        skipped += type(c) ? 0 : 1;
    return skipped;
}

} // namespace kavo::win
