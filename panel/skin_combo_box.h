#pragma once
// CSkinComboBox: the panel's list of lecture units, a drop-down list drawn by the system in
// colours of its own. Beside each entry's name it keeps the code string the page gave, and
// it tells its parent (WM_PANEL_UNITSELECTED) when the user picks an entry other than the
// one reported last.
//
// Entries are only added, in order (the list is not sorted). Each entry keeps its own code,
// so a code holding a comma does not shift the later ones; m_strCodes still joins all the
// codes with ",". The parent sets m_crText and m_crBack directly, then calls
// RedrawBackground. User-interface thread only.

#include "panel/skin_colours.h"
#include "platform/afx.h"

#include <vector>

class CSkinComboBox : public CComboBox {
public:
    CSkinComboBox() = default;

    // Invalidates the parent's area under the list, 2 pixels inside its edges, without
    // erasing.
    void RedrawBackground();
    // Adds an entry showing `name` with the unit code `code`.
    void AddItem(const CString& code, const CString& name);
    // Selects the last entry added, without notifying the parent.
    void SelectLast();
    // The code of the selected entry into `code`; `code` stays as it was when nothing is
    // selected (or the entry was not added through AddItem).
    void GetSelectedCode(CString& code) const;

    COLORREF m_crText = RGB(0, 0, 0);
    kavo::panel::SkinBackground m_crBack;
    CBrush m_brBack;
    // Every code added, in order, joined with ",".
    CString m_strCodes;
    // How many entries were added (also those the list refused).
    int m_nCount = 0;
    // The selection last reported to the parent or set by SelectLast; kNoSelection until
    // either happened, so that a first pick of any entry is reported.
    static constexpr int kNoSelection = -1;
    int m_nLastSel = kNoSelection;

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg void OnReflectedSelChange();
    afx_msg void OnReflectedDropDown();
    DECLARE_MESSAGE_MAP()

private:
    // The code of each list entry, by its index in the list.
    std::vector<CString> m_entryCodes;
};
