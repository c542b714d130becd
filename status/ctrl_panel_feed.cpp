// What the control hands the panel. Each call goes to the panel only while it exists; the
// panel's operations are called here once the panel is part of the module.

#include "control/kavo_player_ver20_ctrl.h"

void CKavoPlayerVer20Ctrl::PanelSetStatusText(const CString&) {
    if (!g_pPanel)
        return;
}

void CKavoPlayerVer20Ctrl::PanelSetSeekPosition(double, double) {
    if (!g_pPanel)
        return;
}

void CKavoPlayerVer20Ctrl::PanelUpdatePlayButton(int) {
    if (!g_pPanel)
        return;
}

void CKavoPlayerVer20Ctrl::PanelSetVolumePosition(int) {
    if (!g_pPanel)
        return;
}

void CKavoPlayerVer20Ctrl::PanelDock(int, int) {
    if (!g_pPanel)
        return;
}

void CKavoPlayerVer20Ctrl::PanelAppendLectureInfo(const char*, const char*, const char*) {
    if (!g_pPanel)
        return;
}

void CKavoPlayerVer20Ctrl::PanelAddUnit(const char*, const char*, SHORT) {
    if (!g_pPanel)
        return;
}
