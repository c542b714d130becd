#include "platform/afx/rect.h"
#include "platform/win/user.h"

#include <utility>

// The set operations are USER's own, so the class library and the window system agree.

void CRect::NormalizeRect() {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

BOOL CRect::IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) {
    RECT a = *lpRect1, b = *lpRect2; // either may be this rectangle
    return ::IntersectRect(this, &a, &b);
}

BOOL CRect::UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) {
    RECT a = *lpRect1, b = *lpRect2;
    return ::UnionRect(this, &a, &b);
}

BOOL CRect::SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) {
    RECT a = *lpRectSrc1, b = *lpRectSrc2;
    return ::SubtractRect(this, &a, &b);
}
