/*
 * Finds known module files in a folder and has those that are not usably registered register
 * themselves. registerOwnModules matches each directory entry against kOwnModules, asks
 * isRegistered, then loads the file, calls its DllRegisterServer and traces the outcome.
 */
#include "host/host_modules.h"

#include "platform/ole/com.h"
#include "platform/ole/registry.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace kavo::host {

namespace {

struct OwnModule {
    const char* file; // compared without regard to case
    const char* clsid;
};

// Two file names share one class id: once either is registered at an existing file, the other is
// skipped.
constexpr OwnModule kOwnModules[] = {
    {"kavoplayer7.so", "{6BF52A52-394A-11D3-B153-00C04F79FAA6}"},
    {"kavoplayer64.so", "{22D6F312-B0F6-11D0-94AB-0080C74C7E95}"},
    {"KAVOPLAYERVER20.OCX", "{9C651540-F94A-4AF9-BD85-EEDA21F5F35D}"},
    {"kavoplayerver20.so", "{9C651540-F94A-4AF9-BD85-EEDA21F5F35D}"},
};

std::string lower(std::string s) {
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool isRegistered(const char* clsid) {
    std::string path;
    return ole::registryText(HKEY_CLASSES_ROOT, std::string("CLSID\\") + clsid + "\\InprocServer32",
                             "", path) &&
           std::filesystem::exists(path);
}

} // namespace

std::string programFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

void registerOwnModules(const std::string& folder, Trace& trace) {
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields an empty loop, not an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        for (const OwnModule& module : kOwnModules) {
            if (lower(name) != lower(module.file) || isRegistered(module.clsid))
                continue;
            // RTLD_NOW makes unresolved functions fail here, not in the middle of registration.
            void* handle = dlopen(entry.path().c_str(), RTLD_NOW | RTLD_LOCAL);
            auto entryPoint =
                handle ? reinterpret_cast<DllRegisterServerFn>(dlsym(handle, "DllRegisterServer"))
                       : nullptr;
            // A file that does not load and one without the entry point are both traced as failed.
            HRESULT hr = entryPoint ? entryPoint() : CO_E_DLLNOTFOUND;
            if (handle)
                dlclose(handle);
            trace.line("register " + name + (SUCCEEDED(hr) ? " -> ok" : " -> failed"));
        }
    }
}

} // namespace kavo::host
