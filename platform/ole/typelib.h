#pragma once
// Type libraries. A module serves its interface description as its type library: embedded
// (the interface compiler writes the EmbeddedTypeLibrary object) or packed as its TYPELIB
// resource 1 (the description text, e.g. the interface compiler's .tlb output packed with
// kavo_resources(... RAW TYPELIB 1 file)). Registering it writes TypeLib\{libid}\<major.minor>
// (help string, 0\win32 = the module's file, FLAGS, HELPDIR) and Interface\{iid} for each of
// its interfaces; LoadRegTypeLib finds the registered module, loads it if needed and serves
// its description through ITypeLib and ITypeInfo.

#include "platform/ole/com_ptr.h"
#include "platform/ole/interface_description.h"

#include <memory>

HRESULT LoadRegTypeLib(REFGUID libId, WORD major, WORD minor, LCID lcid, ITypeLib** lib);
HRESULT RegisterTypeLib(ITypeLib* lib, LPCOLESTR fullPath, LPCOLESTR helpDir);
HRESULT UnRegisterTypeLib(REFGUID libId, WORD major, WORD minor, LCID lcid, SYSKIND kind);

// The class library's helpers: register the type library embedded in the module hInstance
// (fileName overrides the registered file), or remove a registration (major 0: every
// version).
BOOL AfxOleRegisterTypeLib(HINSTANCE hInstance, REFGUID tlid, LPCSTR pszFileName = nullptr,
                           LPCSTR pszHelpDir = nullptr);
BOOL AfxOleUnregisterTypeLib(REFGUID tlid, WORD wVerMajor = 0, WORD wVerMinor = 0, LCID lcid = 0);

namespace kavo::ole {

// A module's embedded description, served from construction (module load) to destruction.
class EmbeddedTypeLibrary {
public:
    EmbeddedTypeLibrary(const char* description, const char* sourceName);
    EmbeddedTypeLibrary(const EmbeddedTypeLibrary&) = delete;
    EmbeddedTypeLibrary& operator=(const EmbeddedTypeLibrary&) = delete;
    ~EmbeddedTypeLibrary();

private:
    std::shared_ptr<const InterfaceDescription> m_description;
};

// The embedded description of a library loaded in this process (empty when none).
std::shared_ptr<const InterfaceDescription> embeddedDescription(const GUID& libId,
                                                                HINSTANCE* module = nullptr);
// Type information of one interface of a loaded library, for IDispatch::GetTypeInfo.
ComPtr<ITypeInfo> embeddedTypeInfo(const GUID& libId, const IID& iid);
// The registered type information of a class (CLSID\{...}\TypeLib and Version), and its
// default source (events) interface, as a container needs it to name the events it receives.
HRESULT classTypeInfo(REFCLSID clsid, ComPtr<ITypeInfo>& info);
HRESULT eventsTypeInfo(REFCLSID clsid, ComPtr<ITypeInfo>& events);
// An ITypeLib over a description.
ComPtr<ITypeLib> makeTypeLib(std::shared_ptr<const InterfaceDescription> description,
                             void* moduleHandle = nullptr);

} // namespace kavo::ole
