/*
 * Wraps a GDI pen so that it passes as an HPEN to drawing calls, while FromHandle gives a CPen for
 * a bare handle.
 */
#pragma once
// CPen: a pen handle.

#include "platform/afx/gdi_object.h"

class CPen : public CGdiObject {
    DECLARE_DYNCREATE(CPen)
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor);

    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    static CPen* FromHandle(HPEN hPen);

    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
};
