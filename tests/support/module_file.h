#pragma once
// The built modules a test loads: found in $KAVO_BIN (the folder CTest names), else the current
// folder; their exports called as a registration tool calls them. Header-only, so that test
// programs which do not link kavo_test_support can use it too.

#include "platform/win32.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kavo::test {

inline std::string modulePath(const std::string& file) {
    const char* bin = std::getenv("KAVO_BIN");
    return (std::filesystem::path(bin ? bin : ".") / file).string();
}

// Loads the module, calls its export `name` (an HRESULT function without arguments, such as
// DllRegisterServer) and unloads it again. CO_E_DLLNOTFOUND when the module does not load,
// CO_E_ERRORINDLL when it has no such export.
inline HRESULT callExport(const std::string& path, const char* name) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return CO_E_DLLNOTFOUND;
    auto entry = reinterpret_cast<HRESULT (*)()>(dlsym(module, name));
    HRESULT hr = entry ? entry() : CO_E_ERRORINDLL;
    dlclose(module);
    return hr;
}

} // namespace kavo::test
