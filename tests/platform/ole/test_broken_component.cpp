// A module that registers a class but lacks DllGetClassObject, for the failure paths.

#include "platform/win32.h"

namespace {
constexpr CLSID kClsid = kavo::ole::guid("{3F2A6C20-8B4D-4E7A-9C15-2D6B8F0A4E91}");
int g_anchor;
} // namespace

STDAPI DllRegisterServer()
{
    return kavo::ole::registerServerClass(kavo::ole::moduleInstance(&g_anchor), kClsid,
                                          "Kavo.Broken.1", "Broken", afxRegApartmentThreading)
               ? S_OK
               : SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer() { return AfxOleUnregisterClass(kClsid, "Kavo.Broken.1") ? S_OK : SELFREG_E_CLASS; }
