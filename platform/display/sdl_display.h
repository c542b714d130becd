#pragma once
// A real window on an X11 display, through SDL2: it shows the screen surface (with the caret
// over it), feeds real mouse and keyboard input to the window system, and lets the loop
// sleep in SDL's event wait. The video driver is chosen explicitly (x11), so a machine
// without a display gets an error instead of SDL's silent offscreen fallback.
//
// The window is shown through SDL's window surface without GL (framebuffer acceleration off:
// on a machine without a GPU it would run Mesa's software rasteriser): X11 shared memory
// where the server offers it. When the window surface stores 0x00RRGGBB pixels, as X11's
// 24-bit visuals do, the screen surface is that memory itself, so a present only hands the
// changed rectangles to the X server; otherwise they are converted into it.
//
// Threading: create, use and destroy it on the user-interface thread; wake() may be called
// from any thread.

#include "platform/display/display.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kavo::display {

class SdlDisplay final : public Display {
public:
    // Opens a window of width × height pixels titled `title`; on failure returns null and
    // sets `error`.
    static std::unique_ptr<SdlDisplay> open(int width, int height, const std::string& title,
                                            std::string& error);
    ~SdlDisplay() override;

    gdi::Surface& screen() override { return *m_screen; }
    void present(const Overlay& overlay, std::span<const RECT> changed) override;
    bool pollInput() override;
    void wait(int timeoutMs) override;
    void wake() override;
    void setCursor(CursorShape shape) override;
    void beep() override;
    void warpPointer(POINT point) override;

    // The X11 window id of the window (for tools that drive it from outside).
    unsigned long nativeWindow() const;

private:
    struct Sdl;
    SdlDisplay();

    void deliver(const void* sdlEvent);
    // Shows `rects` (inside the screen) with the caret of `overlay` over them.
    void show(const Overlay& overlay, std::vector<RECT> rects);

    std::unique_ptr<Sdl> m_sdl;
    std::unique_ptr<gdi::Surface> m_screen;
    Overlay m_lastOverlay;
};

} // namespace kavo::display
