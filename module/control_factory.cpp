// The control's class factory and its registry entries.

#include "control/kavo_player_ver20_ctrl.h"

#include "control/constants.h"

using namespace kavo::control;

// The macro supplies the rest of the nested factory class; UpdateRegistry, which follows, is
// written by hand.
IMPLEMENT_OLECREATE_EX(CKavoPlayerVer20Ctrl, Kavo::KavoPlayerVer20::kProgId,
                       Kavo::KavoPlayerVer20::kClsid)

BOOL CKavoPlayerVer20Ctrl::CKavoPlayerVer20CtrlFactory::UpdateRegistry(BOOL bRegister) {
    if (!bRegister)
        return AfxOleUnregisterClass(m_clsid, GetProgID());
    // The library id and version tie the class to the type library, which updateRegistration()
    // registers before it updates the classes.
    return AfxOleRegisterControlClass(AfxGetInstanceHandle(), m_clsid, GetProgID(), kTypeNameString,
                                      kToolboxBitmap, afxRegApartmentThreading, kMiscStatus,
                                      Kavo::kLibId, kVersionMajor, kVersionMinor);
}
