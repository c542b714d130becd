// What the control hands its panel. Each call reaches the panel only while the panel window
// exists (from the control's window creation until its destruction); otherwise it is skipped.

#include "control/kavo_player_ver20_ctrl.h"

#include "control/constants.h"
#include "panel/control_panel_dlg.h"

using kavo::control::kPanelHeight;

// The panel object can exist without a window, so both are tested. The pointer is only lent, as
// m_pPanel keeps ownership; the callers here ask anew each time and do not store it.
CControlPanelDlg* CKavoPlayerVer20Ctrl::Panel() const {
    return m_pPanel && m_pPanel->GetSafeHwnd() ? m_pPanel.get() : nullptr;
}

// A text that arrives while there is no panel window is dropped, not kept for later.
void CKavoPlayerVer20Ctrl::PanelSetStatusText(const CString& text) {
    if (CControlPanelDlg* panel = Panel())
        panel->SetStatusText(text);
}

void CKavoPlayerVer20Ctrl::PanelSetSeekPosition(double duration, double position) {
    if (CControlPanelDlg* panel = Panel())
        panel->SetSeekPosition(duration, position);
}

void CKavoPlayerVer20Ctrl::PanelUpdatePlayButton(int glyph) {
    if (CControlPanelDlg* panel = Panel())
        panel->UpdatePlayButton(glyph);
}

// Expects slider units, not a volume level; StepVolume converts before it calls.
void CKavoPlayerVer20Ctrl::PanelSetVolumePosition(int position) {
    if (CControlPanelDlg* panel = Panel())
        panel->SetVolumePosition(position);
}

// Keeps the panel as a strip along the bottom edge, as wide as the control. If cy is below
// kPanelHeight, the top goes negative and the bottom edge stays at cy. The window is moved first
// so that LayoutControls runs at the new size.
void CKavoPlayerVer20Ctrl::PanelDock(int cx, int cy) {
    if (CControlPanelDlg* panel = Panel()) {
        panel->MoveWindow(0, cy - kPanelHeight, cx, kPanelHeight, TRUE);
        panel->LayoutControls();
    }
}

// SetLectureInfo returns TRUE even when no panel took the texts.
void CKavoPlayerVer20Ctrl::PanelAppendLectureInfo(const char* teacher, const char* lecture,
                                                  const char* unit) {
    if (CControlPanelDlg* panel = Panel())
        panel->AppendLectureInfo(teacher, lecture, unit);
}

// As with the lecture texts, SetDanWonList reports TRUE whether or not the unit reached a panel.
void CKavoPlayerVer20Ctrl::PanelAddUnit(const char* code, const char* name, SHORT nSetValue) {
    if (CControlPanelDlg* panel = Panel())
        panel->AddUnit(code, name, nSetValue);
}

void CKavoPlayerVer20Ctrl::PanelShowFieldNames() {
    if (CControlPanelDlg* panel = Panel())
        panel->ShowFieldNames();
}

// Carries no bookmark data, so it is only a signal to refresh; the same holds for the mute button
// below.
void CKavoPlayerVer20Ctrl::PanelUpdateBookmarkButtons() {
    if (CControlPanelDlg* panel = Panel())
        panel->UpdateBookmarkButtons();
}

void CKavoPlayerVer20Ctrl::PanelUpdateMuteButton() {
    if (CControlPanelDlg* panel = Panel())
        panel->UpdateMuteButton();
}

void CKavoPlayerVer20Ctrl::PanelSelectSpeed(double speed) {
    if (CControlPanelDlg* panel = Panel())
        panel->SelectSpeed(speed);
}
