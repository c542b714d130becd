#pragma once
// The X11 side of the SDL window, kept apart because the X11 headers define macros that
// collide with ordinary names.

struct SDL_Window;

namespace kavo::display {

// Rings the X11 bell of the window's display; nothing on other systems.
void ringX11Bell(SDL_Window* window);
// The X11 window id, or 0.
unsigned long x11WindowOf(SDL_Window* window);

} // namespace kavo::display
