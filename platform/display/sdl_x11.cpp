/*
 * Notices when the watched X11 window is destroyed, and reaches Xlib for the bell and the window
 * id. Two paths set the shared g_gone flag: a DestroyNotify passed to noteX11Event(), and an X
 * error about the window caught by onXError().
 */
#include "platform/display/sdl_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>

namespace kavo::display {

namespace {

unsigned long g_watched = 0;
std::atomic<bool> g_gone{false};
XErrorHandler g_previous = nullptr;
bool g_installed = false;

int onXError(Display* display, XErrorEvent* error) {
    bool aboutWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
    // Once the window is gone, bad window or drawable errors about other ids are swallowed too.
    if (aboutWindow && g_watched && (error->resourceid == g_watched || g_gone)) {
        g_gone = true;
        return 0;
    }
    return g_previous ? g_previous(display, error) : 0;
}

} // namespace

void watchX11Window(SDL_Window* window) {
    g_watched = x11WindowOf(window);
    g_gone = false;
    // The handler is installed once; a second time would make onXError its own g_previous and
    // recurse without end.
    if (!g_watched || g_installed)
        return;
    // SDL does not deliver these events by default, and noteX11Event() depends on them.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    g_previous = XSetErrorHandler(onXError);
    g_installed = true;
}

void unwatchX11Window() {
    if (!g_installed)
        return;
    XErrorHandler current = XSetErrorHandler(g_previous);
    if (current != onXError)
        XSetErrorHandler(current); // someone installed another since: leave theirs
    g_installed = false;
    g_watched = 0;
}

bool x11WindowGone() {
    return g_gone;
}

void noteX11Event(const void* sdlEvent) {
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == g_watched)
        g_gone = true;
}

void ringX11Bell(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XBell(info.info.x11.display, 0);
        // XBell only queues the request; the flush sends it now.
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
