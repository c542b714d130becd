#pragma once
// Where the desktop is shown and where real input enters. The window system draws into the
// display's screen surface; the display shows it (present), hands its input to the window
// system (pollInput, through kavo::win::injectInput) and lets the loop sleep until input or a
// wake-up comes.
//
// Threading: wake() may be called from any thread; everything else belongs to the
// user-interface thread.

#include "platform/display/input_event.h"
#include "platform/gdi/surface.h"

#include <optional>
#include <span>

namespace kavo::display {

// What the display draws over the screen surface when presenting it; never part of the
// surface itself.
struct Overlay {
    std::optional<RECT> caret; // screen coordinates, already clipped; shown inverted
};

enum class CursorShape { Arrow, Hand, IBeam, Wait, Cross, No };

class Display {
public:
    virtual ~Display() = default;

    virtual gdi::Surface& screen() = 0;
    // Shows the screen surface with the overlay on top. `changed` holds the screen areas
    // drawn since the last present (inside the screen); only they, and the overlay's old and
    // new places, need showing again.
    virtual void present(const Overlay& overlay, std::span<const RECT> changed) = 0;
    // Delivers the input that has arrived to the window system; returns whether any came.
    virtual bool pollInput() = 0;
    // Sleeps until input arrives, wake() is called or `timeoutMs` passes (negative: no limit).
    virtual void wait(int timeoutMs) = 0;
    virtual void wake() = 0;
    virtual void setCursor(CursorShape shape) {}
    virtual void beep() {}
    // Moves the pointer where the display has a real one.
    virtual void warpPointer(POINT point) {}
};

} // namespace kavo::display
