/*
 * Keeps one process-wide list of class factories and, for each module, a count that decides
 * whether the module may be unloaded. Factories enter the list in their constructor and leave it
 * in their destructor; getClassObject and updateRegistryAll pick out those of one module. Factory
 * references, LockServer locks and ModuleReference objects all feed the same count through adjust,
 * and canUnloadNow reads it. Each +1 needs its -1, or the module is reported as in use for good.
 */
#include "platform/ole/object_factory.h"

#include "platform/ole/com.h"
#include "platform/ole/registration.h"
#include "platform/ole/registry.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace {

// The factories and live-object counts of all modules, by module.
struct FactoryList {
    std::recursive_mutex mutex;
    std::vector<COleObjectFactory*> factories;
    std::map<HINSTANCE, long> locks;

    static FactoryList& instance() {
        // Never destroyed: modules' static factories leave the list during exit.
        static FactoryList* list = new FactoryList;
        return *list;
    }
    // Returns a copy, so that callers can call virtual methods of the factories without holding
    // the mutex. The pointers are borrowed and end with their factories.
    std::vector<COleObjectFactory*> of(HINSTANCE module) {
        std::lock_guard lock(mutex);
        std::vector<COleObjectFactory*> result;
        for (auto* f : factories)
            if (f->GetModule() == module)
                result.push_back(f);
        return result;
    }
    void adjust(HINSTANCE module, long delta) {
        std::lock_guard lock(mutex);
        // A module seen for the first time starts at 0 here.
        locks[module] += delta;
    }
};

} // namespace

// The module is derived from the address of this object, which is why a factory has to be a static
// object of its module.
COleObjectFactory::COleObjectFactory(REFCLSID clsid, LPCSTR progId, BOOL multiInstance)
    : m_clsid(clsid), m_progId(progId ? progId : ""), m_bMultiInstance(multiInstance),
      m_module(kavo::ole::moduleInstance(this)) {
    auto& list = FactoryList::instance();
    std::lock_guard lock(list.mutex);
    list.factories.push_back(this);
}

COleObjectFactory::~COleObjectFactory() {
    auto& list = FactoryList::instance();
    std::lock_guard lock(list.mutex);
    list.factories.erase(std::remove(list.factories.begin(), list.factories.end(), this),
                         list.factories.end());
}

HRESULT COleObjectFactory::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG COleObjectFactory::AddRef() {
    FactoryList::instance().adjust(m_module, +1);
    return ++m_references;
}

ULONG COleObjectFactory::Release() {
    // A surplus Release changes nothing, so the module's count cannot drop for a reference that
    // was not taken.
    if (m_references == 0)
        return 0;
    FactoryList::instance().adjust(m_module, -1);
    return --m_references;
}

HRESULT COleObjectFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    IUnknown* created = OnCreateObject();
    if (!created)
        return E_OUTOFMEMORY;
    // OnCreateObject hands over one reference. A successful QueryInterface makes it two and the
    // Release below leaves one for the caller; when the interface is missing, the Release drops
    // the only reference.
    HRESULT hr = created->QueryInterface(iid, object);
    created->Release();
    return hr;
}

HRESULT COleObjectFactory::LockServer(BOOL lock) {
    if (lock) {
        ++m_locks;
        FactoryList::instance().adjust(m_module, +1);
    } else if (m_locks > 0) {
        --m_locks;
        FactoryList::instance().adjust(m_module, -1);
    }
    return S_OK;
}

BOOL COleObjectFactory::UpdateRegistry(BOOL bRegister) {
    if (!bRegister)
        return AfxOleUnregisterClass(m_clsid, GetProgID());
    std::string name = m_progId.empty() ? kavo::ole::formatGuid(m_clsid) : m_progId;
    return kavo::ole::registerServerClass(m_module, m_clsid, m_progId, name,
                                          afxRegApartmentThreading);
}

BOOL COleObjectFactory::RegisterAll() {
    return TRUE;
} // in-process: nothing to announce
void COleObjectFactory::RevokeAll() {}

namespace kavo::ole {

ModuleReference::ModuleReference(HINSTANCE module) : m_module(module) {
    FactoryList::instance().adjust(m_module, +1);
}

ModuleReference::~ModuleReference() {
    FactoryList::instance().adjust(m_module, -1);
}

BOOL updateRegistryAll(HINSTANCE module, BOOL bRegister) {
    RegistryTransaction update; // every factory's entries in one write
    BOOL ok = TRUE;
    // A failing factory does not stop the others, and what they wrote is still committed; the
    // result is FALSE all the same.
    for (auto* factory : FactoryList::instance().of(module))
        if (!factory->UpdateRegistry(bRegister))
            ok = FALSE;
    return update.commit() ? ok : FALSE;
}

HRESULT getClassObject(HINSTANCE module, REFCLSID clsid, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // If two factories share a CLSID, the one constructed first answers.
    for (auto* factory : FactoryList::instance().of(module))
        if (factory->GetClassID() == clsid)
            return factory->QueryInterface(iid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT canUnloadNow(HINSTANCE module) {
    auto& list = FactoryList::instance();
    std::lock_guard lock(list.mutex);
    auto it = list.locks.find(module);
    // A module without an entry has not been counted yet and may be unloaded.
    return it == list.locks.end() || it->second == 0 ? S_OK : S_FALSE;
}

} // namespace kavo::ole
