#pragma once
// The window system as the container, the displays and the test desktop see it: which
// display it draws to, where raw input enters, when the next timer or caret blink is due,
// and a reset between tests.

#include "platform/display/display.h"
#include "platform/win/user.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kavo::win {

// Replaces the display and returns the previous one. Without one, a headless display of
// 1024 × 768 is made on first use. The desktop window takes the new screen's size. The new
// display reports its input to the window system (injectInput) and a closed window as
// PostQuitMessage(0); the previous one reports nothing any more.
std::shared_ptr<display::Display> installDisplay(std::shared_ptr<display::Display> display);
display::Display& currentDisplay();
gdi::Surface& screenSurface();

// Registers a class of the platform itself (the controls' Button, Edit, ...): found for
// every instance, never unregistered, and kept by resetWindowSystem. Returns 0 when a class
// of that name exists already.
ATOM registerSystemClass(const WNDCLASSEX& description);

// Turns a raw input event into window messages (through the journal-record hooks first): the
// display's input, and the input tests and SetCursorPos make. User-interface thread.
void injectInput(const display::InputEvent& event);

// The earliest clock time at which a timer falls due or the caret blinks.
std::optional<std::int64_t> nextScheduledTime();

// Destroys every window but the desktop, unregisters the application's classes and forgets
// timers, hooks, focus, capture, the caret, key states and queued messages. Between tests.
void resetWindowSystem();

// Observers for the test desktop: every MessageBeep, every SetCursor.
void setBeepObserver(std::function<void(UINT)> observer);

} // namespace kavo::win
