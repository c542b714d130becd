#pragma once
// The control panel under the video: a modeless child dialog on template 211 with the
// transport cluster, the sliders and the buffering bar, the bookmark and speed buttons, the
// jump step, the page-size and settings buttons, the status line, the lecture lines and the
// unit list. The control calls its operations to keep it current; the panel calls the
// control's operations for what the viewer asks. Its child widgets notify it with the
// WM_PANEL_* messages (panel_messages.h).
//
// Ownership: the control owns the panel object (and deletes it); the panel does not own the
// control. User-interface thread only.

#include "panel/panel_owner.h"
#include "panel/seek_slider.h"
#include "panel/skin_button.h"
#include "panel/skin_combo_box.h"
#include "panel/skin_edit.h"
#include "panel/volume_slider.h"
#include "skin/skin_dialog.h"

#include "platform/afx.h"

#include <array>

class CControlPanelDlg : public CSkinDialog {
public:
    // The panel of `pCtrl`, a child of `pParent` once created (the control passes none and
    // creates it as its own child).
    explicit CControlPanelDlg(kavo::panel::PanelOwner* pCtrl, CWnd* pParent = nullptr);
    ~CControlPanelDlg() override;

    // Operations the control calls.
    void LayoutControls();
    void ShowFieldNames();
    void AppendLectureInfo(const char* first, const char* second, const char* third);
    void UpdateBookmarkButtons();
    void UpdateMuteButton();
    // 3: the pause glyph, 2: the play glyph, anything else keeps the glyph.
    void UpdatePlayButton(int state);
    void SetStatusText(const char* text);
    void SetSeekPosition(double total, double current);
    void SetVolumePosition(int position);
    // Adds a unit; `select` 1 makes it the selected one, without any notification.
    void AddUnit(const char* code, const char* name, int select);
    // Selects the speed button whose speed shows as `speed` does with one decimal; a speed
    // of no button changes nothing and fires nothing.
    void SelectSpeed(double speed);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg LRESULT OnButtonHover(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSeekSlider(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnVolumeSlider(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUnitSelected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEditKillFocus(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPlay();
    afx_msg void OnFullScreen();
    afx_msg void OnStop();
    afx_msg void OnBackward();
    afx_msg void OnForward();
    DECLARE_MESSAGE_MAP()

private:
    void InitButtonSkins();
    void InitMoveTime();
    void InitSliders();
    void InitFields();
    // Attaches edit `id` to `field` and gives it the panel's colours; `editable` FALSE makes
    // it take no typing.
    void InitField(CSkinEdit& field, int id, BOOL editable = TRUE);
    void InitUnitList();
    // Whether lParam of a WM_COMMAND is the window of item `id`.
    bool IsSender(LPARAM lParam, int id) const;
    // Speed index of the sending speed button, or -1.
    int SenderSpeed(LPARAM lParam) const;
    void SelectSpeedIndex(int index);
    void EndSeekDrag();
    void InvalidatePanel();
    void RepaintButton(CSkinButton& button);
    void RepaintUnlessFullScreen(CSkinButton& button);
    CString MoveTimeText() const;

    kavo::panel::PanelOwner* m_pCtrl;
    int m_nDuration = 0;
    BOOL m_bSeekDragging = FALSE;
    CProgressCtrl m_progressBuffer;
    CSeekSlider m_sliderSeek;
    CVolumeSlider m_sliderVolume;
    CSkinComboBox m_comboUnit;
    CSkinEdit m_editMoveTime;
    CSkinEdit m_editStatus;
    std::array<CSkinEdit, 3> m_editInfo;
    CSkinEdit m_editInfo4;
    CSkinEdit m_editBookmarkLabel;
    CSkinEdit m_editSpeedLabel;
    CSkinButton m_btnPlay;
    CSkinButton m_btnForward;
    CSkinButton m_btnBackward;
    CSkinButton m_btnStop;
    CSkinButton m_btnFullScreen;
    std::array<CSkinButton, 4> m_btnCorner;
    std::array<CSkinButton, 10> m_btnBookmark;
    std::array<CSkinButton, 8> m_btnSpeed;
    CSkinButton m_btnJumpBack;
    CSkinButton m_btnJumpForward;
    CSkinButton m_btnFullSize;
    CSkinButton m_btnStdSize;
    CSkinButton m_btnSetup;
    CSkinButton m_btnMute;
};
