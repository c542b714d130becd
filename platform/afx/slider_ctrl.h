/*
 * Declares the trackbar wrapper, whose methods act on the window bound to the CWnd base and keep
 * no state of their own.
 */
#pragma once
// CSliderCtrl: a "msctls_trackbar32" window (horizontal).

#include "platform/afx/wnd.h"

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    CSliderCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
    void GetRange(int& nMin, int& nMax) const;
    int GetRangeMin() const;
    int GetRangeMax() const;
    int GetPos() const;
    void SetPos(int nPos);
    // The previous size.
    int SetPageSize(int nSize);
    int GetPageSize() const;
    // Returns the previous size, as SetPageSize does.
    int SetLineSize(int nSize);
    int GetLineSize() const;
    // Both rectangles are in the trackbar's client coordinates.
    void GetThumbRect(LPRECT lprc) const;
    void GetChannelRect(LPRECT lprc) const;
};
