// The entry point of the window display module (platform/display/window_display.h).
#include "platform/display/sdl_display.h"
#include "platform/display/window_display.h"

#include <type_traits>

// C linkage keeps the symbol unmangled, so dlsym() finds it under the name in
// kWindowDisplayFactory.
extern "C" kavo::display::Display*
kavoOpenWindowDisplay(int width, int height, const std::string& title, std::string& error) {
    // release() hands ownership to the caller; a failed open stays null.
    return kavo::display::SdlDisplay::open(width, height, title, error).release();
}

static_assert(std::is_same_v<decltype(&kavoOpenWindowDisplay), kavo::display::WindowDisplayFactory>,
              "the entry point has the factory's type");
