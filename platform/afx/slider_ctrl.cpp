/*
 * Drives a trackbar window through messages alone: apart from Create, the calls end in TBM_
 * messages, and the control itself holds the range, position and step sizes. The object caches
 * none of them, so a getter reports what the control has now, including moves by the user. A
 * window must be bound before the other calls mean anything.
 */
#include "platform/afx/slider_ctrl.h"

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(TRACKBAR_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw) {
    // Both limits share one LPARAM as 16-bit words, so 70000 would arrive as 4464; SetRangeMin and
    // SetRangeMax pass the whole int.
    SendMessage(TBM_SETRANGE, WPARAM(bRedraw), MAKELPARAM(WORD(nMin), WORD(nMax)));
}
void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw) {
    SendMessage(TBM_SETRANGEMIN, WPARAM(bRedraw), nMin);
}
void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw) {
    SendMessage(TBM_SETRANGEMAX, WPARAM(bRedraw), nMax);
}
void CSliderCtrl::GetRange(int& nMin, int& nMax) const {
    nMin = GetRangeMin();
    nMax = GetRangeMax();
}
int CSliderCtrl::GetRangeMin() const {
    return int(SendMessage(TBM_GETRANGEMIN));
}
int CSliderCtrl::GetRangeMax() const {
    return int(SendMessage(TBM_GETRANGEMAX));
}
int CSliderCtrl::GetPos() const {
    return int(SendMessage(TBM_GETPOS));
}
void CSliderCtrl::SetPos(int nPos) {
    // TRUE makes the control redraw with the thumb at its new place.
    SendMessage(TBM_SETPOS, TRUE, nPos);
}
int CSliderCtrl::SetPageSize(int nSize) {
    return int(SendMessage(TBM_SETPAGESIZE, 0, nSize));
}
int CSliderCtrl::GetPageSize() const {
    return int(SendMessage(TBM_GETPAGESIZE));
}
int CSliderCtrl::SetLineSize(int nSize) {
    return int(SendMessage(TBM_SETLINESIZE, 0, nSize));
}
int CSliderCtrl::GetLineSize() const {
    return int(SendMessage(TBM_GETLINESIZE));
}
void CSliderCtrl::GetThumbRect(LPRECT lprc) const {
    SendMessage(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(lprc));
}
void CSliderCtrl::GetChannelRect(LPRECT lprc) const {
    SendMessage(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(lprc));
}
