#pragma once
// Where the desktop is shown and where real input enters. The window system owns the display
// and calls it: it draws into the display's screen surface, which the display shows (present);
// it lets the display hand over the input that has arrived (pollInput), which the display
// reports to the sink the window system installed; and it lets the loop sleep until input or
// a wake-up comes. A display knows nothing of the window system beyond its sink.
//
// Threading: wake() may be called from any thread; everything else belongs to the
// user-interface thread.

#include "platform/display/input_event.h"
#include "platform/gdi/surface.h"

#include <functional>
#include <optional>
#include <span>
#include <utility>

namespace kavo::display {

// What the display draws over the screen surface when presenting it; never part of the
// surface itself.
struct Overlay {
    std::optional<RECT> caret; // screen coordinates, already clipped; shown inverted
};

enum class CursorShape { Arrow, Hand, IBeam, Wait, Cross, No };

// Where a display reports what its user does, from inside pollInput on the user-interface
// thread. A report may not return at once: the input can open modal UI whose loop polls the
// display again.
struct InputSink {
    std::function<void(const InputEvent&)> input; // raw mouse and keyboard input
    std::function<void()> quit;                   // the user closed the display's window
};

class Display {
public:
    virtual ~Display() = default;

    virtual gdi::Surface& screen() = 0;
    // Shows the screen surface with the overlay on top. `changed` holds the screen areas
    // drawn since the last present (inside the screen); only they, and the overlay's old and
    // new places, need showing again.
    virtual void present(const Overlay& overlay, std::span<const RECT> changed) = 0;
    // Reports the input that has arrived to the sink; returns whether any came.
    virtual bool pollInput() = 0;
    // Sleeps until input arrives, wake() is called or `timeoutMs` passes (negative: no limit).
    virtual void wait(int timeoutMs) = 0;
    virtual void wake() = 0;
    virtual void setCursor(CursorShape shape) {}
    virtual void beep() {}
    // Moves the pointer where the display has a real one.
    virtual void warpPointer(POINT point) {}

    // Replaces the sink; without one, what arrives is dropped.
    void setInputSink(InputSink sink) { m_sink = std::move(sink); }

protected:
    void reportInput(const InputEvent& event) const;
    void reportQuit() const;

private:
    InputSink m_sink;
};

} // namespace kavo::display
