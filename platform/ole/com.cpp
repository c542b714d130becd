/*
 * Creates in-process components and translates between class identifiers and their registry names.
 * CoCreateInstance gets a class factory from CoGetClassObject, which reads the module path from
 * the registry and has the shared ModuleTable supply the module's entry point. Texts handed to
 * callers come from CoTaskMemAlloc and go back through CoTaskMemFree. The initialize and
 * uninitialize calls keep no state, so nothing here depends on their order.
 */
#include "platform/ole/com.h"

#include "platform/kernel/module.h"
#include "platform/kernel/system.h"
#include "platform/ole/module_table.h"
#include "platform/ole/registry.h"

#include <cstdlib>
#include <cstring>

namespace {

LPOLESTR taskString(const std::string& text) {
    auto* out = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
    if (!out)
        return nullptr;
    // The unsigned char cast keeps a byte of 0x80 or more from being sign-extended: 0xB0 becomes
    // 0x00B0, not 0xFFB0.
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = OLECHAR((unsigned char)text[i]);
    out[text.size()] = 0;
    return out;
}

} // namespace

HRESULT CoInitialize(void*) {
    return S_OK;
}
HRESULT CoInitializeEx(void*, DWORD) {
    return S_OK;
}
void CoUninitialize() {}
HRESULT OleInitialize(void*) {
    return S_OK;
}
void OleUninitialize() {}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // CLSCTX_ALL passes because it contains the in-process bits; CLSCTX_LOCAL_SERVER alone is
    // refused before the registry is read.
    if (!(context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)))
        return REGDB_E_CLASSNOTREG;
    std::string path;
    if (!kavo::ole::registryText(HKEY_CLASSES_ROOT,
                                 "CLSID\\" + kavo::ole::formatGuid(clsid) + "\\InprocServer32", "",
                                 path) ||
        path.empty()) {
        SetLastError(DWORD(ERROR_FILE_NOT_FOUND));
        return REGDB_E_CLASSNOTREG;
    }
    HRESULT hr = S_OK;
    DllGetClassObjectFn entry = kavo::ole::ModuleTable::instance().classObjectEntry(path, hr);
    if (!entry)
        return hr;
    return entry(clsid, iid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid,
                         void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory,
                                  reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(outer, iid, object);
    // The factory served for this one object, so its reference goes back whether or not
    // CreateInstance succeeded.
    factory->Release();
    return hr;
}

void CoFreeUnusedLibraries() {
    kavo::ole::ModuleTable::instance().freeUnused();
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) {
    if (!progId || !clsid)
        return E_INVALIDARG;
    std::string text;
    if (!kavo::ole::registryText(HKEY_CLASSES_ROOT, kavo::ole::oleToAnsi(progId) + "\\CLSID", "",
                                 text))
        return CO_E_CLASSSTRING;
    // A registered value that does not parse as a GUID counts as an unknown ProgID, and *clsid
    // stays untouched.
    auto guid = kavo::ole::parseGuid(text);
    if (!guid)
        return CO_E_CLASSSTRING;
    *clsid = *guid;
    return S_OK;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId) {
    if (!progId)
        return E_INVALIDARG;
    *progId = nullptr;
    std::string text;
    if (!kavo::ole::registryText(HKEY_CLASSES_ROOT,
                                 "CLSID\\" + kavo::ole::formatGuid(clsid) + "\\ProgID", "", text) ||
        text.empty())
        return REGDB_E_CLASSNOTREG;
    *progId = taskString(text);
    return *progId ? S_OK : E_OUTOFMEMORY;
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text) {
    if (!text)
        return E_INVALIDARG;
    *text = taskString(kavo::ole::formatGuid(clsid));
    return *text ? S_OK : E_OUTOFMEMORY;
}

LPVOID CoTaskMemAlloc(ULONG_PTR bytes) {
    // A request for zero bytes still takes one byte, so a null result means failure and nothing
    // else.
    return std::malloc(bytes ? bytes : 1);
}
void CoTaskMemFree(LPVOID block) {
    std::free(block);
}

namespace kavo::ole {

HINSTANCE moduleInstance(const void* addressInModule) {
    return kernel::moduleFromAddress(addressInModule);
}

std::string modulePath(HINSTANCE instance) {
    char path[4096];
    DWORD length = instance ? GetModuleFileNameA(instance, path, sizeof path) : 0;
    // A length equal to the buffer size means the path was cut off, so it counts as unknown
    // instead of being returned shortened.
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

bool isModuleLoaded(const std::string& path) {
    return ModuleTable::instance().isLoaded(path);
}

} // namespace kavo::ole
