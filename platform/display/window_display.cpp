#include "platform/display/window_display.h"

#include <dlfcn.h>

namespace kavo::display {

namespace {

// The module's file name, as platform/display/CMakeLists.txt names it.
constexpr char kWindowDisplayModule[] = "libkavodisplay_sdl.so";

struct LoadedModule {
    WindowDisplayFactory factory = nullptr;
    std::string error;
};

// The folder the platform library was loaded from, with its trailing slash; empty when it
// cannot be told (the loader's search path is used then).
std::string platformFolder() {
    Dl_info self{};
    if (dladdr(reinterpret_cast<const void*>(&platformFolder), &self) == 0 || !self.dli_fname)
        return {};
    std::string path = self.dli_fname;
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

LoadedModule loadModule() {
    LoadedModule loaded;
    const std::string path = platformFolder() + kWindowDisplayModule;
    // Lazily bound: SDL's dependencies bind only what a window uses. The handle is never
    // closed; the module stays for the life of the process, since displays it made may be
    // destroyed at any time and SDL does not support being unloaded and loaded again.
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!module) {
        const char* reason = dlerror();
        loaded.error = std::string("cannot load the window display: ") +
                       (reason ? reason : path + ": cannot be opened");
        return loaded;
    }
    loaded.factory = reinterpret_cast<WindowDisplayFactory>(dlsym(module, kWindowDisplayFactory));
    if (!loaded.factory)
        loaded.error = std::string("cannot load the window display: ") + path + " has no " +
                       kWindowDisplayFactory;
    return loaded;
}

} // namespace

std::unique_ptr<Display> openWindowDisplay(int width, int height, const std::string& title,
                                           std::string& error) {
    static const LoadedModule module = loadModule();
    if (!module.factory) {
        error = module.error;
        return nullptr;
    }
    return std::unique_ptr<Display>(module.factory(width, height, title, error));
}

} // namespace kavo::display
