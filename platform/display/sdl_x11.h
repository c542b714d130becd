#pragma once
// The X11 side of the SDL window, kept apart because the X11 headers define macros that
// collide with ordinary names.

struct SDL_Window;

namespace kavo::display {

// Rings the X11 bell of the window's display; nothing on other systems.
void ringX11Bell(SDL_Window* window);
// The X11 window id, or 0.
unsigned long x11WindowOf(SDL_Window* window);

// Watches the window for being destroyed from outside (as a window manager or
// `xdotool windowclose` does): from then on the X errors about it are ignored instead of
// ending the process, and x11WindowGone() is true. Other X errors go to the handler that was
// installed before. One window at a time; unwatchX11Window() (after the display connection
// is closed) puts the earlier handler back.
void watchX11Window(SDL_Window* window);
void unwatchX11Window();
bool x11WindowGone();
// Marks the window gone when `sdlEvent` (an SDL_SYSWMEVENT) reports its destruction.
void noteX11Event(const void* sdlEvent);

} // namespace kavo::display
