// Lecture information and the unit list on the panel, the unit switch, and the events the
// panel asks the control to fire.

#include "control/kavo_player_ver20_ctrl.h"

BOOL CKavoPlayerVer20Ctrl::SetLectureInfo(const char* strTname, const char* strLecName,
                                          const char* strUintName) {
    PanelAppendLectureInfo(strTname, strLecName, strUintName);
    return TRUE;
}

BOOL CKavoPlayerVer20Ctrl::SetDanWonList(const char* strCode, const char* strDanWonList,
                                         SHORT nSetValue) {
    PanelAddUnit(strCode, strDanWonList, nSetValue);
    return TRUE;
}

void CKavoPlayerVer20Ctrl::OnUnitSelected(const char* code) {
    if (HasReportAddress())
        SendReport();
    m_nChainedOpens = 0;
    RunQueuedOpens();
    FireEvent(Kavo::DKavoPlayerVer20Events::SelectDanwonList.id, code);
}

void CKavoPlayerVer20Ctrl::FireSetSpeed(double dSpeed) {
    FireEvent(Kavo::DKavoPlayerVer20Events::SetSpeed.id, dSpeed);
    m_dSpeed = dSpeed;
    PlayAtChosenSpeed();
}

// The chosen speed replaces a scan's rate, so the scan is over and the tenths count again.
void CKavoPlayerVer20Ctrl::PlayAtChosenSpeed() {
    if (!HasPlayer())
        return;
    m_bScanning = FALSE;
    Player()->setRate(m_dSpeed);
}

void CKavoPlayerVer20Ctrl::FireChangePageSize(SHORT nMode) {
    FireEvent(Kavo::DKavoPlayerVer20Events::ChangePageSize.id, nMode);
}

void CKavoPlayerVer20Ctrl::FireSelectBTNSetUp() {
    FireEvent(Kavo::DKavoPlayerVer20Events::SelectBTNSetUp.id);
}
