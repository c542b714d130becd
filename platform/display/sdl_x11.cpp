/*
 * Reaches through SDL to the native X11 window to ring its bell or read its id; a window on
 * another driver gets no bell and the id 0.
 */
#include "platform/display/sdl_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace kavo::display {

void ringX11Bell(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version in the query, so it is set first.
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XBell(info.info.x11.display, 0);
        XFlush(info.info.x11.display);
    }
}

unsigned long x11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return info.info.x11.window;
    return 0;
}

} // namespace kavo::display
