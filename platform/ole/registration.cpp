/*
 * Writes and removes the class entries under HKEY_CLASSES_ROOT. Controls and property pages first
 * settle their type name, then both go through registerServerClass for the common entries, and
 * controls add their own afterwards. Writing stops at the first failure; entries already written
 * stay unless an enclosing RegistryTransaction drops them.
 */
#include "platform/ole/registration.h"

#include "platform/kernel/resource.h"
#include "platform/ole/com.h"
#include "platform/ole/registry.h"

using kavo::ole::formatGuid;
using kavo::ole::setRegistryText;

namespace {

std::string typeNameOf(HINSTANCE module, UINT id, const std::string& fallback) {
    char name[256];
    int length = LoadStringA(module, id, name, sizeof name);
    // A missing or empty string gives a length of 0 and so the fallback.
    return length > 0 ? std::string(name, size_t(length)) : fallback;
}

bool writeInproc(const std::string& classKey, HINSTANCE module, int flags) {
    std::string path = kavo::ole::modulePath(module);
    if (path.empty())
        return false;
    std::string key = classKey + "\\InprocServer32";
    if (!setRegistryText(HKEY_CLASSES_ROOT, key, "", path))
        return false;
    // Apartment wins when both flags are set: 0x0002 | 0x0004 writes "Apartment". With neither
    // flag no ThreadingModel is written, and one from an earlier registration stays.
    if (flags & afxRegApartmentThreading)
        return setRegistryText(HKEY_CLASSES_ROOT, key, "ThreadingModel", "Apartment");
    if (flags & afxRegFreeThreading)
        return setRegistryText(HKEY_CLASSES_ROOT, key, "ThreadingModel", "Free");
    return true;
}

} // namespace

namespace kavo::ole {

BOOL registerServerClass(HINSTANCE module, REFCLSID clsid, const std::string& progId,
                         const std::string& typeName, int regFlags) {
    std::string classKey = "CLSID\\" + formatGuid(clsid);
    bool ok = setRegistryText(HKEY_CLASSES_ROOT, classKey, "", typeName) &&
              writeInproc(classKey, module, regFlags);
    // The links run both ways, from CLSID to ProgID and back. An empty ProgID must skip this step,
    // because as a key path it would name the root itself.
    if (ok && !progId.empty()) {
        ok = setRegistryText(HKEY_CLASSES_ROOT, classKey + "\\ProgID", "", progId) &&
             setRegistryText(HKEY_CLASSES_ROOT, progId, "", typeName) &&
             setRegistryText(HKEY_CLASSES_ROOT, progId + "\\CLSID", "", formatGuid(clsid));
    }
    return ok ? TRUE : FALSE;
}

} // namespace kavo::ole

BOOL AfxOleRegisterControlClass(HINSTANCE hInstance, REFCLSID clsid, LPCSTR pszProgID,
                                UINT idTypeName, UINT idBitmap, int nRegFlags, DWORD dwMiscStatus,
                                REFGUID tlid, WORD wVerMajor, WORD wVerMinor) {
    std::string progId = pszProgID ? pszProgID : "";
    std::string classKey = "CLSID\\" + formatGuid(clsid);
    std::string typeName =
        typeNameOf(hInstance, idTypeName, progId.empty() ? formatGuid(clsid) : progId);
    std::string path = kavo::ole::modulePath(hInstance);
    if (!kavo::ole::registerServerClass(hInstance, clsid, progId, typeName, nRegFlags))
        return FALSE;
    // Numbers are stored as decimal text: OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE is 0x180
    // and becomes "384".
    bool ok = setRegistryText(HKEY_CLASSES_ROOT, classKey + "\\Control", "", "") &&
              setRegistryText(HKEY_CLASSES_ROOT, classKey + "\\MiscStatus", "", "0") &&
              setRegistryText(HKEY_CLASSES_ROOT, classKey + "\\MiscStatus\\1", "",
                              std::to_string(dwMiscStatus)) &&
              setRegistryText(HKEY_CLASSES_ROOT, classKey + "\\ToolboxBitmap32", "",
                              path + ", " + std::to_string(idBitmap)) &&
              setRegistryText(HKEY_CLASSES_ROOT, classKey + "\\TypeLib", "", formatGuid(tlid)) &&
              setRegistryText(HKEY_CLASSES_ROOT, classKey + "\\Version", "",
                              std::to_string(wVerMajor) + "." + std::to_string(wVerMinor));
    // Without the flag, an Insertable key left by an earlier registration is not removed.
    if (ok && (nRegFlags & afxRegInsertable)) {
        ok =
            setRegistryText(HKEY_CLASSES_ROOT, classKey + "\\Insertable", "", "") &&
            (progId.empty() || setRegistryText(HKEY_CLASSES_ROOT, progId + "\\Insertable", "", ""));
    }
    return ok ? TRUE : FALSE;
}

BOOL AfxOleRegisterPropertyPageClass(HINSTANCE hInstance, REFCLSID clsid, UINT idTypeName,
                                     int nRegFlags) {
    std::string typeName = typeNameOf(hInstance, idTypeName, formatGuid(clsid));
    // The empty ProgID limits the entries to those below the CLSID key.
    return kavo::ole::registerServerClass(hInstance, clsid, "", typeName, nRegFlags);
}

BOOL AfxOleUnregisterClass(REFCLSID clsid, LPCSTR pszProgID) {
    bool ok = true;
    LSTATUS s = RegDeleteTreeA(HKEY_CLASSES_ROOT, ("CLSID\\" + formatGuid(clsid)).c_str());
    // A key that is already gone counts as success, so unregistering twice works.
    ok = s == ERROR_SUCCESS || s == ERROR_FILE_NOT_FOUND;
    // The test for empty text is essential: RegDeleteTreeA with an empty subkey would clear
    // everything under HKEY_CLASSES_ROOT. The ProgID is removed even if the CLSID key could not
    // be.
    if (pszProgID && *pszProgID) {
        s = RegDeleteTreeA(HKEY_CLASSES_ROOT, pszProgID);
        ok = ok && (s == ERROR_SUCCESS || s == ERROR_FILE_NOT_FOUND);
    }
    return ok ? TRUE : FALSE;
}
