#pragma once
// CSize: a SIZE with arithmetic.

#include "platform/base/types.h"

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
    CSize(SIZE initSize) : SIZE(initSize) {}
    CSize(POINT initPt) : SIZE{initPt.x, initPt.y} {}
    // The low word is cx and the high word cy, both signed.
    explicit CSize(DWORD dwSize)
        : SIZE{static_cast<SHORT>(LOWORD(dwSize)), static_cast<SHORT>(HIWORD(dwSize))} {}

    bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(SIZE s) const { return !(*this == s); }
    void operator+=(SIZE s) { cx += s.cx, cy += s.cy; }
    void operator-=(SIZE s) { cx -= s.cx, cy -= s.cy; }
    CSize operator+(SIZE s) const { return {cx + s.cx, cy + s.cy}; }
    CSize operator-(SIZE s) const { return {cx - s.cx, cy - s.cy}; }
    CSize operator-() const { return {-cx, -cy}; }
};
