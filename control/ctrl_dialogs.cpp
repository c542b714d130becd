// The About box, the property page list, and the methods whose work belongs to the panel
// and the viewing report: until those exist they report failure and change nothing.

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

BOOL CKavoPlayerVer20Ctrl::SetLectureInfo(const char*, const char*, const char*) {
    return FALSE;
}

BOOL CKavoPlayerVer20Ctrl::SetDanWonList(const char*, const char*, SHORT) {
    return FALSE;
}

BSTR CKavoPlayerVer20Ctrl::ResultData() {
    return nullptr;
}
