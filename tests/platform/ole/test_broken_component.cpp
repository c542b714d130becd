// A module that registers a class but lacks DllGetClassObject, for the failure paths; its
// type library is its TYPELIB resource 1 (broken-res/typelib/1.idl).

#include "platform/win32.h"

namespace {
constexpr CLSID kClsid = kavo::ole::guid("{3F2A6C20-8B4D-4E7A-9C15-2D6B8F0A4E91}");
constexpr GUID kLibrary = kavo::ole::guid("{3F2A6C21-8B4D-4E7A-9C15-2D6B8F0A4E91}");
int g_anchor;
} // namespace

STDAPI DllRegisterServer() {
    if (!AfxOleRegisterTypeLib(kavo::ole::moduleInstance(&g_anchor), kLibrary))
        return SELFREG_E_TYPELIB;
    return kavo::ole::registerServerClass(kavo::ole::moduleInstance(&g_anchor), kClsid,
                                          "Kavo.Broken.1", "Broken", afxRegApartmentThreading)
               ? S_OK
               : SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer() {
    if (!AfxOleUnregisterTypeLib(kLibrary, 2, 1))
        return SELFREG_E_TYPELIB;
    return AfxOleUnregisterClass(kClsid, "Kavo.Broken.1") ? S_OK : SELFREG_E_CLASS;
}
