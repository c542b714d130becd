#pragma once
// A real window to show the desktop in. The window display (SdlDisplay over SDL2 and X11)
// lives in a module of its own, libkavodisplay_sdl.so beside the platform library, that is
// opened only when a window is asked for: a headless process never loads SDL and the audio,
// D-Bus and X libraries it needs, and a windowed one keeps their symbols out of its global
// scope (RTLD_LOCAL).
//
// Threading: the user-interface thread, like the display it returns.

#include "platform/display/display.h"

#include <memory>
#include <string>

namespace kavo::display {

// The factory the window display module exports under kWindowDisplayFactory: opens a window
// of width × height pixels titled `title`, or returns null and sets `error`. The caller owns
// the display it returns.
using WindowDisplayFactory = Display* (*)(int width, int height, const std::string& title,
                                          std::string& error);
inline constexpr char kWindowDisplayFactory[] = "kavoOpenWindowDisplay";

// Opens a window of width × height pixels titled `title` on the X11 display ($DISPLAY). On
// failure returns null and sets `error`: "cannot load the window display: ..." when the
// module or a library it needs is missing, else why the window could not be opened.
std::unique_ptr<Display> openWindowDisplay(int width, int height, const std::string& title,
                                           std::string& error);

} // namespace kavo::display
