#pragma once
// One raw input event as a display delivers it to the window system: a mouse move, a button
// press or release or a wheel turn at a screen point, or a key going down or up by virtual-key
// code. The window system turns it into window messages.

#include "platform/base/types.h"

namespace kavo::display {

enum class InputKind { MouseMove, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp };
enum class MouseButton { Left, Right, Middle };

struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    POINT point{0, 0};                      // mouse events: screen coordinates
    MouseButton button = MouseButton::Left; // ButtonDown and ButtonUp
    int wheelDelta = 0; // Wheel: multiples of WHEEL_DELTA, away from the user > 0
    int virtualKey = 0; // KeyDown and KeyUp
    int scanCode = 0;
    bool extended = false;
};

} // namespace kavo::display
