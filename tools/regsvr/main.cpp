// kavo-regsvr: registers (or with -u unregisters) an in-process server module by calling its
// exported DllRegisterServer (DllUnregisterServer). Exit status 0 only when it answers S_OK.

#include "platform/win32.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

// Looks the code up in a small table and adds its hexadecimal value in brackets. A code that is
// not listed still gets its number and whether it counts as success.
std::string describe(HRESULT hr) {
    struct Known {
        HRESULT hr;
        const char* text;
    };
    static const Known known[] = {
        {S_OK, "S_OK (success)"},
        {S_FALSE, "S_FALSE"},
        {SELFREG_E_TYPELIB, "SELFREG_E_TYPELIB (the type library could not be registered)"},
        {SELFREG_E_CLASS, "SELFREG_E_CLASS (a class could not be registered)"},
        {E_FAIL, "E_FAIL (unspecified failure)"},
        {E_OUTOFMEMORY, "E_OUTOFMEMORY (out of memory)"},
        {E_UNEXPECTED, "E_UNEXPECTED (unexpected failure)"},
        {E_NOTIMPL, "E_NOTIMPL (not implemented)"},
        {E_ACCESSDENIED, "E_ACCESSDENIED (access denied)"},
        {CO_E_DLLNOTFOUND, "CO_E_DLLNOTFOUND (the module could not be loaded)"},
        {CO_E_ERRORINDLL, "CO_E_ERRORINDLL (the module lacks the entry point)"},
    };
    char hex[16];
    // The cast prints the signed HRESULT as its plain 32-bit pattern, so E_FAIL shows as
    // 0x80004005. That takes ten characters and the terminator.
    std::snprintf(hex, sizeof hex, "0x%08X", unsigned(hr));
    for (const auto& k : known)
        if (k.hr == hr)
            return std::string(k.text) + " [" + hex + "]";
    // The sign bit decides the wording: 0x80070057 is not in the table and gives "failure
    // 0x80070057".
    return std::string(SUCCEEDED(hr) ? "success code " : "failure ") + hex;
}

int usage() {
    std::fprintf(stderr, "usage: kavo-regsvr [-u] MODULE\n"
                         "  registers MODULE (calls its DllRegisterServer);\n"
                         "  -u unregisters it (calls its DllUnregisterServer).\n");
    return 2;
}

} // namespace

// Picks the entry point from the options, loads the module, calls the entry and prints the answer
// before the module is closed again.
int main(int argc, char** argv) {
    bool unregister = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        // -u and the path are each taken once. A second one, or another argument that starts with
        // a dash, ends in the usage text, so a module whose name starts with a dash has to be
        // given as ./-name.
        if (std::strcmp(argv[i], "-u") == 0 && !unregister)
            unregister = true;
        else if (argv[i][0] != '-' && !path)
            path = argv[i];
        else
            return usage();
    }
    if (!path)
        return usage();
    const char* entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";

    // RTLD_NOW resolves the module's functions here, so a missing one is reported through dlerror
    // instead of ending the process during registration. RTLD_LOCAL keeps its symbols from serving
    // modules loaded later.
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::printf("kavo-regsvr: cannot load %s: %s\n", path, dlerror());
        std::printf("kavo-regsvr: %s\n", describe(CO_E_DLLNOTFOUND).c_str());
        return 1;
    }
    // One function type serves both entry points, as both take no arguments and return an HRESULT.
    auto entry = reinterpret_cast<DllRegisterServerFn>(dlsym(module, entryName));
    if (!entry) {
        std::printf("kavo-regsvr: %s has no %s entry point\n", path, entryName);
        std::printf("kavo-regsvr: %s\n", describe(CO_E_ERRORINDLL).c_str());
        dlclose(module);
        return 1;
    }
    HRESULT hr = entry();
    std::printf("kavo-regsvr: %s in %s (registry %s): %s\n", entryName, path,
                kavo::ole::registryPath().c_str(), describe(hr).c_str());
    dlclose(module);
    // The test is for S_OK itself, not SUCCEEDED: S_FALSE is a success code, yet it gives status
    // 1.
    return hr == S_OK ? 0 : 1;
}
