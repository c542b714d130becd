// The rectangle helpers of USER.
#include "platform/win/geometry.h"

// Fills all four edges as given, with no check that left is below right or top below bottom.
// Returns FALSE for a null `rect`; SetRectEmpty leans on that check.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect)
        return FALSE;
    *rect = {left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) {
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT dst, const RECT* src) {
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) {
    return !rect || kavo::win::isEmpty(*rect);
}

// Two null pointers do not count as equal: either one null gives FALSE.
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* rect, POINT point) {
    return rect && kavo::win::contains(*rect, point);
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect)
        return FALSE;
    *rect = kavo::win::offset(*rect, dx, dy);
    return TRUE;
}

// Negative amounts shrink and can turn the rectangle inside out: {0, 0, 10, 10} by -6 gives {6, 6,
// 4, 4}, still with TRUE.
BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect)
        return FALSE;
    *rect = {rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy};
    return TRUE;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b)
        return FALSE;
    *dst = kavo::win::intersect(*a, *b);
    return !kavo::win::isEmpty(*dst);
}

// An empty result is stored as all zeros, so callers get one form of it.
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b)
        return FALSE;
    *dst = kavo::win::unite(*a, *b);
    if (kavo::win::isEmpty(*dst))
        *dst = {0, 0, 0, 0};
    return !kavo::win::isEmpty(*dst);
}

// Works on a copy and writes `dst` last, so `dst` may be `a` or `b`.
BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b)
        return FALSE;
    RECT r = *a;
    RECT i = kavo::win::intersect(*a, *b);
    if (!kavo::win::isEmpty(i)) {
        // Only a cut across a whole side leaves a rectangle.
        if (i.top == r.top && i.bottom == r.bottom) {
            // {0, 0, 10, 10} less {0, 0, 4, 10} gives {4, 0, 10, 10}. A full cover leaves left
            // equal to right, which ends as zeros and FALSE; a strip through the middle changes
            // nothing.
            if (i.left == r.left)
                r.left = i.right;
            else if (i.right == r.right)
                r.right = i.left;
        } else if (i.left == r.left && i.right == r.right) {
            if (i.top == r.top)
                r.top = i.bottom;
            else if (i.bottom == r.bottom)
                r.bottom = i.top;
        }
    }
    *dst = kavo::win::isEmpty(r) ? RECT{0, 0, 0, 0} : r;
    return !kavo::win::isEmpty(*dst);
}
