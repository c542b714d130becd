#pragma once
// CSkinEdit: the panel's single-line text field. It answers the colour request that its
// parent reflects to it with colours of its own, takes only digits and backspace from the
// keyboard (beeping at anything else, a paste included) or nothing at all with a hidden
// caret when not editable, never opens the edit's right-button menu, keeps the parent's background
// under it repainted and tells the parent when it loses the focus (WM_PANEL_EDITKILLFOCUS).
//
// The parent sets m_crText, m_crBack and m_bEditable directly, then calls
// RedrawBackground. User-interface thread only.

#include "panel/skin_colours.h"
#include "platform/afx.h"

class CSkinEdit : public CEdit {
public:
    CSkinEdit() = default;

    // Invalidates the parent's area under the edit, 2 pixels inside its edges, without
    // erasing.
    void RedrawBackground();

    COLORREF m_crText = RGB(0, 0, 0);
    kavo::panel::SkinBackground m_crBack;
    // The brush of the last colour request; made anew on every request.
    CBrush m_brBack;
    // TRUE: typed digits and backspace are taken. FALSE: nothing typed is, and no caret
    // shows.
    BOOL m_bEditable = TRUE;

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnPaste(WPARAM, LPARAM);
    afx_msg LRESULT OnCutOrClear(WPARAM, LPARAM);
    afx_msg void OnReflectedKillFocus();
    afx_msg void hideCaretUnlessEditable();
    DECLARE_MESSAGE_MAP()
};
