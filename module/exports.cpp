// The module's four exports; each runs in the module's state.

#include "control/constants.h"
#include "platform/afx.h"

#include "KavoPlayerVer20_interface.h"

using namespace kavo::control;

namespace Kavo = kavo::idl::KAVOPLAYERVER20Lib;

STDAPI DllRegisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!AfxOleRegisterTypeLib(AfxGetInstanceHandle(), Kavo::kLibId))
        return SELFREG_E_TYPELIB;
    return COleObjectFactory::UpdateRegistryAll(TRUE) ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!AfxOleUnregisterTypeLib(Kavo::kLibId, kVersionMajor, kVersionMinor))
        return SELFREG_E_TYPELIB;
    return COleObjectFactory::UpdateRegistryAll(FALSE) ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxDllGetClassObject(clsid, iid, object);
}

STDAPI DllCanUnloadNow() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    HRESULT hr = AfxDllCanUnloadNow();
    if (hr == S_OK)
        kavo::afx::stopControlModule();
    return hr;
}
