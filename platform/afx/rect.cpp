#include "platform/afx/rect.h"

#include <algorithm>
#include <utility>

namespace {

bool isEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

} // namespace

void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

BOOL CRect::IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2)
{
    RECT a = *lpRect1, b = *lpRect2;
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (isEmpty(a) || isEmpty(b) || isEmpty(r)) {
        SetRectEmpty();
        return FALSE;
    }
    CopyRect(&r);
    return TRUE;
}

BOOL CRect::UnionRect(LPCRECT lpRect1, LPCRECT lpRect2)
{
    RECT a = *lpRect1, b = *lpRect2;
    if (isEmpty(a) && isEmpty(b)) {
        SetRectEmpty();
        return FALSE;
    }
    if (isEmpty(a)) {
        CopyRect(&b);
    } else if (isEmpty(b)) {
        CopyRect(&a);
    } else {
        SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom));
    }
    return TRUE;
}

BOOL CRect::SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2)
{
    RECT a = *lpRectSrc1, b = *lpRectSrc2;
    if (isEmpty(a)) {
        SetRectEmpty();
        return FALSE;
    }
    CRect overlap;
    if (overlap.IntersectRect(&a, &b)) {
        bool fullWidth = overlap.left == a.left && overlap.right == a.right;
        bool fullHeight = overlap.top == a.top && overlap.bottom == a.bottom;
        if (fullWidth && fullHeight) {
            SetRectEmpty();
            return FALSE;
        }
        if (fullWidth && overlap.top == a.top)
            a.top = overlap.bottom;
        else if (fullWidth && overlap.bottom == a.bottom)
            a.bottom = overlap.top;
        else if (fullHeight && overlap.left == a.left)
            a.left = overlap.right;
        else if (fullHeight && overlap.right == a.right)
            a.right = overlap.left;
    }
    CopyRect(&a);
    return TRUE;
}
