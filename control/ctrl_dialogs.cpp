// The About box and the property page list.

#include "control/kavo_player_ver20_ctrl.h"

#include "control/constants.h"

using namespace kavo::control;

void CKavoPlayerVer20Ctrl::AboutBox() {
    CDialog about(kAboutTemplate);
    about.DoModal();
}

LPCLSID CKavoPlayerVer20Ctrl::GetPropPageIDs(ULONG& cPropPages) {
    static CLSID pages[] = {Kavo::KavoPlayerVer20PropPage::kClsid};
    cPropPages = 1;
    return pages;
}
