#pragma once
// COleObjectFactory: the class object of one component class of a module. Factories are
// static objects of their module; each is on the factory list from construction to
// destruction. The module's exports use the list:
//
//   STDAPI DllGetClassObject(REFCLSID c, REFIID i, void** p) { return AfxDllGetClassObject(c, i,
//   p); } STDAPI DllCanUnloadNow() { return AfxDllCanUnloadNow(); } STDAPI DllRegisterServer() {
//   return COleObjectFactory::UpdateRegistryAll(TRUE) ? S_OK : SELFREG_E_CLASS; }
//
// These calls act on the factories of the module they are called from. A module may be
// unloaded when none of its objects is alive (see kavo::ole::ModuleReference), no factory is
// referenced from outside and no LockServer lock is held.

#include "platform/ole/com_ptr.h"

#include <string>

namespace kavo::ole {
BOOL updateRegistryAll(HINSTANCE module, BOOL bRegister);
HRESULT getClassObject(HINSTANCE module, REFCLSID clsid, REFIID iid, void** object);
HRESULT canUnloadNow(HINSTANCE module);
HINSTANCE moduleInstance(const void* addressInModule);
} // namespace kavo::ole

namespace kavo::ole::detail {
// One per module (hidden): its address tells which module the calls below are made from.
[[gnu::visibility("hidden")]] inline const char kModuleAnchor = 0;
} // namespace kavo::ole::detail

class COleObjectFactory : public IClassFactory {
public:
    COleObjectFactory(REFCLSID clsid, LPCSTR progId, BOOL multiInstance);
    virtual ~COleObjectFactory();
    COleObjectFactory(const COleObjectFactory&) = delete;
    COleObjectFactory& operator=(const COleObjectFactory&) = delete;

    // IClassFactory. References count towards the module's lock; the factory is never
    // deleted through them.
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT LockServer(BOOL lock) override;

    // A new object with one reference owned by the caller, or nullptr.
    virtual IUnknown* OnCreateObject() = 0;
    // Writes (TRUE) or removes (FALSE) the class's registry entries. The default registers
    // the CLSID with its ProgID and the module as InprocServer32.
    virtual BOOL UpdateRegistry(BOOL bRegister);

    REFCLSID GetClassID() const { return m_clsid; }
    LPCSTR GetProgID() const { return m_progId.empty() ? nullptr : m_progId.c_str(); }
    HINSTANCE GetModule() const { return m_module; }
    BOOL IsRegistered() const { return TRUE; }

    // The factories of the calling module.
    [[gnu::visibility("hidden")]] static BOOL UpdateRegistryAll(BOOL bRegister = TRUE) {
        return kavo::ole::updateRegistryAll(
            kavo::ole::moduleInstance(&kavo::ole::detail::kModuleAnchor), bRegister);
    }
    static BOOL RegisterAll();
    static void RevokeAll();

protected:
    CLSID m_clsid;
    std::string m_progId;
    BOOL m_bMultiInstance;

private:
    HINSTANCE m_module;
    ULONG m_references = 0;
    LONG m_locks = 0;
};

// The standard exports of a module that holds factories, for the module calling them.
[[gnu::visibility("hidden")]] inline HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID iid,
                                                                  void** object) {
    return kavo::ole::getClassObject(kavo::ole::moduleInstance(&kavo::ole::detail::kModuleAnchor),
                                     clsid, iid, object);
}
[[gnu::visibility("hidden")]] inline HRESULT AfxDllCanUnloadNow() {
    return kavo::ole::canUnloadNow(kavo::ole::moduleInstance(&kavo::ole::detail::kModuleAnchor));
}

namespace kavo::ole {

// Held by every live object of a module (a member or base of the object): while one exists
// the module reports that it cannot be unloaded.
class ModuleReference {
public:
    [[gnu::visibility("hidden")]] ModuleReference()
        : ModuleReference(moduleInstance(&kavo::ole::detail::kModuleAnchor)) {}
    explicit ModuleReference(HINSTANCE module);
    ModuleReference(const ModuleReference&) = delete;
    ModuleReference& operator=(const ModuleReference&) = delete;
    ~ModuleReference();

private:
    HINSTANCE m_module;
};
} // namespace kavo::ole
