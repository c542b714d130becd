/*
 * Fills the list and a parallel vector of codes together, so that the selected index finds its
 * code directly. SelectLast and the selection handler share m_nLastSel, which keeps a repeated
 * pick from being reported twice.
 */
#include "panel/skin_combo_box.h"

#include "panel/panel_messages.h"

namespace {
constexpr char kCodeSeparator[] = ",";
} // namespace

BEGIN_MESSAGE_MAP(CSkinComboBox, CComboBox)
ON_WM_CTLCOLOR_REFLECT()
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnReflectedSelChange)
ON_CONTROL_REFLECT(CBN_DROPDOWN, OnReflectedDropDown)
END_MESSAGE_MAP()

void CSkinComboBox::RedrawBackground() {
    kavo::panel::redrawParentUnder(*this);
}

void CSkinComboBox::AddItem(const CString& code, const CString& name) {
    // Tests the count, not the string, so an empty first code keeps its place: "" then "A" joins
    // to ",A".
    if (m_nCount != 0)
        m_strCodes += kCodeSeparator;
    m_strCodes += code;
    const int index = AddString(name);
    // The list is unsorted and only grows, so a taken entry is the last one.
    if (index >= 0 && std::size_t(index) == m_entryCodes.size())
        m_entryCodes.push_back(code);
    ++m_nCount;
}

void CSkinComboBox::SelectLast() {
    m_nLastSel = m_nCount - 1;
    SetCurSel(m_nLastSel);
}

void CSkinComboBox::GetSelectedCode(CString& code) const {
    const int selected = GetCurSel();
    if (selected < 0 || std::size_t(selected) >= m_entryCodes.size())
        return;
    code = m_entryCodes[std::size_t(selected)];
}

HBRUSH CSkinComboBox::CtlColor(CDC* pDC, UINT) {
    return kavo::panel::answerColourRequest(*pDC, m_brBack, m_crText, m_crBack);
}

void CSkinComboBox::OnReflectedSelChange() {
    const int selected = GetCurSel();
    if (selected == m_nLastSel)
        return;
    // Stored before the send, which returns only after the parent has handled it, so the parent's
    // handler already sees the new value.
    m_nLastSel = selected;
    if (CWnd* parent = GetParent())
        parent->SendMessage(kavo::panel::WM_PANEL_UNITSELECTED, 0, 0);
}

void CSkinComboBox::OnReflectedDropDown() {
    RedrawBackground();
}
