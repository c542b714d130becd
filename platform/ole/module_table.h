#pragma once
// The in-process server modules loaded by the component layer (internal to the platform):
// each file is loaded once and stays loaded until CoFreeUnusedLibraries finds that its
// DllCanUnloadNow allows unloading. Thread-safe.

#include "platform/ole/com.h"

#include <map>
#include <mutex>
#include <string>

namespace kavo::ole {

class ModuleTable {
public:
    static ModuleTable& instance();

    // The module's DllGetClassObject; loads the module when needed. On failure returns
    // nullptr with CO_E_DLLNOTFOUND or CO_E_ERRORINDLL in `hr`.
    DllGetClassObjectFn classObjectEntry(const std::string& path, HRESULT& hr);
    void freeUnused();
    bool isLoaded(const std::string& path);

private:
    struct Module {
        void* handle;
        DllGetClassObjectFn getClassObject;
        DllCanUnloadNowFn canUnloadNow;
    };
    ModuleTable() = default;

    std::mutex m_mutex;
    std::map<std::string, Module> m_modules;
};

} // namespace kavo::ole
