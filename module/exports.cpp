// The module's four exports; each runs in the module's state.

#include "control/constants.h"
#include "platform/afx.h"

#include "KavoPlayerVer20_interface.h"

using namespace kavo::control;

namespace Kavo = kavo::idl::KAVOPLAYERVER20Lib;

namespace {

// The type library's and the classes' entries, written (or removed) as one change of the
// registry file.
HRESULT updateRegistration(BOOL bRegister) {
    kavo::ole::RegistryTransaction registration;
    HRESULT hr = S_OK;
    BOOL typeLibrary = bRegister
                           ? AfxOleRegisterTypeLib(AfxGetInstanceHandle(), Kavo::kLibId)
                           : AfxOleUnregisterTypeLib(Kavo::kLibId, kVersionMajor, kVersionMinor);
    if (!typeLibrary)
        hr = SELFREG_E_TYPELIB;
    else if (!COleObjectFactory::UpdateRegistryAll(bRegister))
        hr = SELFREG_E_CLASS;
    if (!registration.commit() && hr == S_OK)
        hr = SELFREG_E_CLASS;
    return hr;
}

} // namespace

STDAPI DllRegisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return updateRegistration(TRUE);
}

STDAPI DllUnregisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return updateRegistration(FALSE);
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
