/*
 * Makes the property page creatable through COM and writes or removes its registry entries; the
 * page itself only hands its template and caption to the base class.
 */
#include "module/kavo_player_ver20_prop_page.h"

#include "control/constants.h"

#include "KavoPlayerVer20_interface.h"

using namespace kavo::control;

namespace {

constexpr char kPageProgId[] = "KAVOPLAYERVER20.KavoPlayerVer20PropPage.1";

} // namespace

IMPLEMENT_DYNAMIC(CKavoPlayerVer20PropPage, COlePropertyPage)
IMPLEMENT_OLECREATE_EX(CKavoPlayerVer20PropPage, kPageProgId,
                       kavo::idl::KAVOPLAYERVER20Lib::KavoPlayerVer20PropPage::kClsid)

BOOL CKavoPlayerVer20PropPage::CKavoPlayerVer20PropPageFactory::UpdateRegistry(BOOL bRegister) {
    // No ProgID is passed for removal, just as the registration below passes none.
    if (!bRegister)
        return AfxOleUnregisterClass(m_clsid, nullptr);
    return AfxOleRegisterPropertyPageClass(AfxGetInstanceHandle(), m_clsid, kPageTypeNameString);
}

CKavoPlayerVer20PropPage::CKavoPlayerVer20PropPage()
    : COlePropertyPage(kPropPageTemplate, kPageCaptionString) {}
