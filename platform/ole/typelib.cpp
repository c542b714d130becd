/*
 * Keeps type libraries in the registry and serves them from loaded modules. Embedded descriptions
 * enter a process-wide list when their objects are constructed and leave it on destruction.
 * Registration turns a description into TypeLib and Interface keys. Loading goes the other way:
 * from the registry to a file path, through dlopen, to the description in the list or in the
 * module's resource, wrapped in a library object that owns the dlopen handle. The class and events
 * lookups start from a CLSID key and use that same loading path.
 */
#include "platform/ole/typelib.h"

#include "platform/kernel/resource.h"
#include "platform/ole/com.h"
#include "platform/ole/registry.h"
#include "platform/ole/type_library.h"

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <link.h>
#include <mutex>
#include <vector>

namespace kavo::ole {

namespace {

constexpr const char* kDispatchProxy = "{00020420-0000-0000-C000-000000000046}";

struct Embedded {
    const EmbeddedTypeLibrary* owner;
    HINSTANCE module;
    std::shared_ptr<const InterfaceDescription> description;
};

// The mutex guards the entries, since loading and lookups can happen on different threads. find()
// returns a copy, so a description stays valid after its entry is removed.
class EmbeddedList {
public:
    static EmbeddedList& instance() {
        static EmbeddedList* list = new EmbeddedList; // outlives the modules' static objects
        return *list;
    }
    void add(Embedded e) {
        std::lock_guard lock(m_mutex);
        m_entries.push_back(std::move(e));
    }
    void remove(const EmbeddedTypeLibrary* owner) {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_entries, [&](const Embedded& e) { return e.owner == owner; });
    }
    // The latest description of `libId`, preferring the one of `module` when given.
    std::optional<Embedded> find(const GUID& libId, HINSTANCE module = nullptr) {
        std::lock_guard lock(m_mutex);
        // Without a module each match replaces the one before, so the newest wins. With a module
        // the first match holds the place until an entry of that module comes: among matches from
        // modules A, B and C, a search for B gives B and a search for D gives A, so the caller
        // must check the module.
        std::optional<Embedded> found;
        for (const auto& e : m_entries)
            if (e.description->libId == libId && (!found || !module || e.module == module))
                found = e;
        return found;
    }

private:
    std::mutex m_mutex;
    std::vector<Embedded> m_entries;
};

// Both parts are hexadecimal, so version 1.10 becomes 1.a. Two WORDs need at most nine characters
// (ffff.ffff) and the terminator, which fits the buffer.
std::string versionKey(const GUID& libId, WORD major, WORD minor) {
    char version[16];
    std::snprintf(version, sizeof version, "%x.%x", major, minor);
    return "TypeLib\\" + formatGuid(libId) + "\\" + version;
}

bool writeRegistration(const InterfaceDescription& d, const std::string& path,
                       const std::string& helpDir) {
    RegistryTransaction registration; // the library's keys in one write
    std::string key = versionKey(d.libId, d.majorVersion, d.minorVersion);
    bool ok = setRegistryText(HKEY_CLASSES_ROOT, key, "", d.help) &&
              setRegistryText(HKEY_CLASSES_ROOT, key + "\\0\\win32", "", path) &&
              setRegistryText(HKEY_CLASSES_ROOT, key + "\\FLAGS", "", "0") &&
              setRegistryText(HKEY_CLASSES_ROOT, key + "\\HELPDIR", "", helpDir);
    std::string version = std::to_string(d.majorVersion) + "." + std::to_string(d.minorVersion);
    for (const auto& i : d.interfaces) {
        std::string ikey = "Interface\\" + formatGuid(i.iid);
        ok = ok && setRegistryText(HKEY_CLASSES_ROOT, ikey, "", i.name) &&
             setRegistryText(HKEY_CLASSES_ROOT, ikey + "\\ProxyStubClsid", "", kDispatchProxy) &&
             setRegistryText(HKEY_CLASSES_ROOT, ikey + "\\ProxyStubClsid32", "", kDispatchProxy) &&
             setRegistryText(HKEY_CLASSES_ROOT, ikey + "\\TypeLib", "", formatGuid(d.libId)) &&
             setRegistryText(HKEY_CLASSES_ROOT, ikey + "\\TypeLib", "Version", version);
    }
    // commit() stands first so that it runs even after a failed write; success needs both.
    return registration.commit() && ok;
}

// Collects the names before returning, so callers can delete keys while going through the list
// without shifting the enumeration. A key that can't be opened gives an empty list.
std::vector<std::string> subkeys(const std::string& path) {
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    char name[256];
    for (DWORD i = 0;; ++i) {
        // RegEnumKeyExA overwrites length with the length of the name, so the buffer size is set
        // again for each call.
        DWORD length = sizeof name;
        if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    RegCloseKey(key);
    return names;
}

// Removes version `major.minor` of a registration (all versions when major is 0) and the
// interface keys that point to the library.
bool removeRegistration(const GUID& libId, WORD major, WORD minor) {
    RegistryTransaction removal; // written once, at the end
    std::string libKey = "TypeLib\\" + formatGuid(libId);
    if (!registryKeyExists(HKEY_CLASSES_ROOT, libKey))
        return false;
    if (major == 0)
        RegDeleteTreeA(HKEY_CLASSES_ROOT, libKey.c_str());
    else if (RegDeleteTreeA(HKEY_CLASSES_ROOT, versionKey(libId, major, minor).c_str()) !=
             ERROR_SUCCESS)
        return false;
    // The bare library key goes with its last version. With 1.0 and 1.1 registered, removing 1.0
    // leaves this key, and the interface keys below stay too because 1.1 still needs them.
    if (registryKeyExists(HKEY_CLASSES_ROOT, libKey) && subkeys(libKey).empty())
        RegDeleteKeyA(HKEY_CLASSES_ROOT, libKey.c_str());
    if (!registryKeyExists(HKEY_CLASSES_ROOT, libKey)) {
        std::string lib = formatGuid(libId);
        for (const auto& iid : subkeys("Interface")) {
            std::string owner;
            // Owners are compared as GUIDs, not as text, and an owner that doesn't parse matches
            // no library.
            if (registryText(HKEY_CLASSES_ROOT, "Interface\\" + iid + "\\TypeLib", "", owner) &&
                parseGuid(owner) == libId)
                RegDeleteTreeA(HKEY_CLASSES_ROOT, ("Interface\\" + iid).c_str());
        }
        if (registryKeyExists(HKEY_CLASSES_ROOT, "Interface") && subkeys("Interface").empty())
            RegDeleteKeyA(HKEY_CLASSES_ROOT, "Interface");
        if (registryKeyExists(HKEY_CLASSES_ROOT, "TypeLib") && subkeys("TypeLib").empty())
            RegDeleteKeyA(HKEY_CLASSES_ROOT, "TypeLib");
    }
    return removal.commit();
}

// The registered file of a library version: the exact version, else the highest minor
// version of the same major one.
bool registeredPath(const GUID& libId, WORD major, WORD minor, std::string& path) {
    if (registryText(HKEY_CLASSES_ROOT, versionKey(libId, major, minor) + "\\0\\win32", "", path))
        return true;
    // Starting at -1 lets minor version 0 win. best rises only after a path was read, so a version
    // without one can't hide a lower version: a request for 1.1 with 1.2, 1.4 and 2.0 registered
    // takes 1.4, or 1.2 if 1.4 has no path.
    int best = -1;
    for (const auto& v : subkeys("TypeLib\\" + formatGuid(libId))) {
        unsigned vMajor = 0, vMinor = 0;
        if (std::sscanf(v.c_str(), "%x.%x", &vMajor, &vMinor) == 2 && vMajor == major &&
            vMinor >= minor && int(vMinor) > best) {
            std::string candidate;
            if (registryText(HKEY_CLASSES_ROOT,
                             versionKey(libId, WORD(vMajor), WORD(vMinor)) + "\\0\\win32", "",
                             candidate)) {
                best = int(vMinor);
                path = candidate;
            }
        }
    }
    return best >= 0;
}

// The description packed as the module's TYPELIB resource 1, when it describes `libId`.
std::shared_ptr<const InterfaceDescription> resourceDescription(HINSTANCE module,
                                                                const GUID& libId) {
    if (!module)
        return nullptr;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCE(1), "TYPELIB");
    if (!found)
        return nullptr;
    const void* data = LockResource(LoadResource(module, found));
    DWORD size = SizeofResource(module, found);
    if (!data)
        return nullptr;
    // The view takes its length from SizeofResource, so the text needs no terminating zero.
    DescriptionResult result = parseInterfaceDescription(
        std::string_view(static_cast<const char*>(data), size), modulePath(module) + " TYPELIB 1");
    if (!result.description) {
        std::fprintf(stderr, "kavo: the type library of %s is damaged: %s\n",
                     modulePath(module).c_str(), result.error.c_str());
        return nullptr;
    }
    if (!(result.description->libId == libId))
        return nullptr;
    return std::make_shared<const InterfaceDescription>(std::move(*result.description));
}

// The description of `libId` that `module` serves: embedded in it, else its resource.
std::shared_ptr<const InterfaceDescription> moduleDescription(HINSTANCE module, const GUID& libId) {
    // find() may fall back to another module's entry with the same GUID. The check below keeps
    // that one out and goes on to this module's resource.
    auto embedded = EmbeddedList::instance().find(libId, module);
    if (embedded && embedded->module == module)
        return embedded->description;
    return resourceDescription(module, libId);
}

// Translates a dlopen handle into the HINSTANCE that the list and the resource functions work
// with; null when the loader gives no link map.
HINSTANCE instanceOf(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return nullptr;
    return moduleInstance(map->l_ld); // the dynamic section lies inside the module
}

} // namespace

EmbeddedTypeLibrary::EmbeddedTypeLibrary(const char* description, const char* sourceName) {
    DescriptionResult result = parseInterfaceDescription(description, sourceName);
    // A damaged description is reported and not listed. The object stays empty, and its destructor
    // then finds nothing to remove.
    if (!result.description) {
        std::fprintf(stderr, "kavo: the embedded interface description is damaged: %s\n",
                     result.error.c_str());
        return;
    }
    m_description = std::make_shared<const InterfaceDescription>(std::move(*result.description));
    // The module is found from this object's own address, so the object must be a static one
    // inside that module's image.
    EmbeddedList::instance().add({this, moduleInstance(this), m_description});
}

EmbeddedTypeLibrary::~EmbeddedTypeLibrary() {
    EmbeddedList::instance().remove(this);
}

std::shared_ptr<const InterfaceDescription> embeddedDescription(const GUID& libId,
                                                                HINSTANCE* module) {
    auto found = EmbeddedList::instance().find(libId);
    if (!found)
        return nullptr;
    if (module)
        *module = found->module;
    return found->description;
}

// The library takes over moduleHandle and closes it in its destructor; with null there is nothing
// to close.
ComPtr<ITypeLib> makeTypeLib(std::shared_ptr<const InterfaceDescription> description,
                             void* moduleHandle) {
    return ComPtr<ITypeLib>::adopt(new TypeLibrary(std::move(description), moduleHandle));
}

ComPtr<ITypeInfo> embeddedTypeInfo(const GUID& libId, const IID& iid) {
    auto description = embeddedDescription(libId);
    ComPtr<ITypeInfo> info;
    // The library is a temporary, but the type information found holds a reference that keeps it
    // alive past this statement.
    if (description)
        makeTypeLib(description)->GetTypeInfoOfGuid(iid, info.put());
    return info;
}

HRESULT classTypeInfo(REFCLSID clsid, ComPtr<ITypeInfo>& info) {
    info.reset();
    std::string classKey = "CLSID\\" + formatGuid(clsid);
    std::string libText, version;
    if (!registryText(HKEY_CLASSES_ROOT, classKey + "\\TypeLib", "", libText))
        return REGDB_E_CLASSNOTREG;
    auto libId = parseGuid(libText);
    if (!libId)
        return TYPE_E_LIBNOTREGISTERED;
    // A missing version means 1.0, and a text with only a major part, such as 2, keeps minor
    // version 0.
    unsigned major = 1, minor = 0;
    if (registryText(HKEY_CLASSES_ROOT, classKey + "\\Version", "", version))
        std::sscanf(version.c_str(), "%u.%u", &major, &minor);
    ComPtr<ITypeLib> lib;
    if (HRESULT hr = LoadRegTypeLib(*libId, WORD(major), WORD(minor), 0, lib.put()); FAILED(hr))
        return hr;
    // The type information holds the library and so keeps its module loaded after lib is released
    // here.
    return lib->GetTypeInfoOfGuid(clsid, info.put());
}

HRESULT eventsTypeInfo(REFCLSID clsid, ComPtr<ITypeInfo>& events) {
    events.reset();
    ComPtr<ITypeInfo> info;
    if (HRESULT hr = classTypeInfo(clsid, info); FAILED(hr))
        return hr;
    // The failing call marks the end of the list. Both flags are needed: if index 0 has only
    // FDEFAULT, index 1 only FSOURCE and index 2 both, index 2 is the default events interface.
    for (UINT i = 0;; ++i) {
        INT flags = 0;
        if (FAILED(info->GetImplTypeFlags(i, &flags)))
            return TYPE_E_ELEMENTNOTFOUND;
        HREFTYPE ref = 0;
        if ((flags & IMPLTYPEFLAG_FDEFAULT) && (flags & IMPLTYPEFLAG_FSOURCE) &&
            SUCCEEDED(info->GetRefTypeOfImplType(i, &ref)))
            return info->GetRefTypeInfo(ref, events.put());
    }
}

} // namespace kavo::ole

using namespace kavo::ole;

BOOL AfxOleRegisterTypeLib(HINSTANCE hInstance, REFGUID tlid, LPCSTR pszFileName,
                           LPCSTR pszHelpDir) {
    auto description = moduleDescription(hInstance, tlid);
    if (!description)
        return FALSE;
    // A null or empty file name means the module's own file. A null help directory becomes the
    // folder of that path, /opt/app for /opt/app/a.so, while an empty one is written as given.
    std::string path = pszFileName && *pszFileName ? pszFileName : modulePath(hInstance);
    if (path.empty())
        return FALSE;
    std::string helpDir =
        pszHelpDir ? pszHelpDir : std::filesystem::path(path).parent_path().string();
    return writeRegistration(*description, path, helpDir) ? TRUE : FALSE;
}

BOOL AfxOleUnregisterTypeLib(REFGUID tlid, WORD wVerMajor, WORD wVerMinor, LCID) {
    return removeRegistration(tlid, wVerMajor, wVerMinor) ? TRUE : FALSE;
}

// Only the GUID is taken from lib. What gets written comes from the embedded description with that
// GUID, and without one the call fails.
HRESULT RegisterTypeLib(ITypeLib* lib, LPCOLESTR fullPath, LPCOLESTR helpDir) {
    if (!lib || !fullPath)
        return E_INVALIDARG;
    TLIBATTR* attr = nullptr;
    if (FAILED(lib->GetLibAttr(&attr)))
        return E_INVALIDARG;
    GUID libId = attr->guid;
    lib->ReleaseTLibAttr(attr);
    auto description = embeddedDescription(libId);
    if (!description)
        return TYPE_E_INVALIDSTATE;
    return writeRegistration(*description, oleToAnsi(fullPath), helpDir ? oleToAnsi(helpDir) : "")
               ? S_OK
               : TYPE_E_REGISTRYACCESS;
}

HRESULT UnRegisterTypeLib(REFGUID libId, WORD major, WORD minor, LCID, SYSKIND) {
    return removeRegistration(libId, major, minor) ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT LoadRegTypeLib(REFGUID libId, WORD major, WORD minor, LCID, ITypeLib** lib) {
    if (!lib)
        return E_INVALIDARG;
    *lib = nullptr;
    std::string path;
    if (!registeredPath(libId, major, minor, path))
        return TYPE_E_LIBNOTREGISTERED;
    // The registered module serves it (loaded for as long as the library is used).
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return TYPE_E_CANTLOADLIBRARY;
    // dlopen has run the module's static constructors by now, so an embedded description is
    // already in the list.
    auto description = moduleDescription(instanceOf(handle), libId);
    if (!description) {
        // No library object owns the handle yet, so it has to be closed here.
        dlclose(handle);
        return TYPE_E_CANTLOADLIBRARY;
    }
    *lib = makeTypeLib(description, handle).detach();
    return S_OK;
}
