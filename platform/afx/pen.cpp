/*
 * Creates GDI pens and attaches them to the wrapper; the three-argument constructor reports no
 * result, unlike a direct CreatePen call.
 */
#include "platform/afx/pen.h"

IMPLEMENT_DYNCREATE(CPen, CGdiObject)

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
    CreatePen(nPenStyle, nWidth, crColor);
}

CPen* CPen::FromHandle(HPEN hPen) {
    return kavo::afx::gdiWrapper<CPen>(hPen);
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}
