/*
 * Loads component modules with dlopen and keeps each one's handle and entry points in a table by
 * path, so that a later request gets the stored entry. A mutex guards the table, and modules stay
 * loaded until freeUnused finds that they agree to go.
 */
#include "platform/ole/module_table.h"

#include "platform/kernel/system.h"

#include <cstdio>
#include <dlfcn.h>
#include <vector>

namespace kavo::ole {

ModuleTable& ModuleTable::instance() {
    static ModuleTable table;
    return table;
}

DllGetClassObjectFn ModuleTable::classObjectEntry(const std::string& path, HRESULT& hr) {
    std::lock_guard lock(m_mutex);
    // The path is compared as text, so two spellings of one file make two entries.
    if (auto it = m_modules.find(path); it != m_modules.end()) {
        hr = S_OK;
        return it->second.getClassObject;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "kavo: cannot load the module %s: %s\n", path.c_str(), dlerror());
        SetLastError(ERROR_MOD_NOT_FOUND);
        hr = CO_E_DLLNOTFOUND;
        return nullptr;
    }
    auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    if (!getClassObject) {
        // The handle is not in the table yet, so nothing else would close it.
        dlclose(handle);
        SetLastError(ERROR_PROC_NOT_FOUND);
        hr = CO_E_ERRORINDLL;
        return nullptr;
    }
    // May be null: a module without this export is kept by freeUnused.
    auto canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
    m_modules[path] = {handle, getClassObject, canUnloadNow};
    hr = S_OK;
    return getClassObject;
}

void ModuleTable::freeUnused() {
    // Asked and closed outside the lock: a module's static destructors may call back here.
    std::vector<void*> closing;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_modules.begin(); it != m_modules.end();) {
            // S_FALSE means the module is still in use, so only S_OK removes it.
            if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
                closing.push_back(it->second.handle);
                it = m_modules.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (void* handle : closing)
        dlclose(handle);
}

bool ModuleTable::isLoaded(const std::string& path) {
    std::lock_guard lock(m_mutex);
    return m_modules.count(path) > 0;
}

} // namespace kavo::ole
