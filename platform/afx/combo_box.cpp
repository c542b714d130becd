/*
 * Drives a combo box by window messages: the list methods each send a CB_ message and cast its
 * answer, so an error comes back as a negative number in the int results. The CString form of
 * GetLBText combines several of these calls.
 */
#include "platform/afx/combo_box.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_COMBOBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CComboBox::AddString(LPCSTR lpszString) {
    return int(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)));
}
int CComboBox::InsertString(int nIndex, LPCSTR lpszString) {
    return int(SendMessage(CB_INSERTSTRING, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszString)));
}
int CComboBox::DeleteString(UINT nIndex) {
    return int(SendMessage(CB_DELETESTRING, nIndex));
}
void CComboBox::ResetContent() {
    SendMessage(CB_RESETCONTENT);
}
int CComboBox::GetCount() const {
    return int(SendMessage(CB_GETCOUNT));
}
int CComboBox::GetCurSel() const {
    return int(SendMessage(CB_GETCURSEL));
}
int CComboBox::SetCurSel(int nSelect) {
    // An index of -1 clears the selection, and the message then answers CB_ERR although it did its
    // work.
    return int(SendMessage(CB_SETCURSEL, WPARAM(nSelect)));
}
int CComboBox::GetLBText(int nIndex, LPSTR lpszText) const {
    // The message carries no buffer size, so lpszText must have room for GetLBTextLen bytes plus
    // the terminating zero.
    return int(SendMessage(CB_GETLBTEXT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszText)));
}
void CComboBox::GetLBText(int nIndex, CString& rString) const {
    int length = GetLBTextLen(nIndex);
    if (length < 0) {
        rString.Empty();
        return;
    }
    // GetBuffer adds room for the zero: a length of 5 gives at least 6 writable bytes.
    GetLBText(nIndex, rString.GetBuffer(length));
    // The final length is taken from the zero in the buffer, so a reported length above the real
    // one does no harm.
    rString.ReleaseBuffer();
}
int CComboBox::GetLBTextLen(int nIndex) const {
    return int(SendMessage(CB_GETLBTEXTLEN, WPARAM(nIndex)));
}
void CComboBox::ShowDropDown(BOOL bShowIt) {
    SendMessage(CB_SHOWDROPDOWN, WPARAM(bShowIt));
}
BOOL CComboBox::GetDroppedState() const {
    return BOOL(SendMessage(CB_GETDROPPEDSTATE));
}
DWORD_PTR CComboBox::GetItemData(int nIndex) const {
    return DWORD_PTR(SendMessage(CB_GETITEMDATA, WPARAM(nIndex)));
}
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return int(SendMessage(CB_SETITEMDATA, WPARAM(nIndex), LPARAM(dwItemData)));
}
