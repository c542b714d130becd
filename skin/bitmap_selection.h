#pragma once
// Holds a bitmap selected into a DC for the holder's lifetime and selects the DC's previous
// bitmap back when it goes. Neither the DC nor the bitmap is owned.

#include "platform/win32.h"

namespace kavo::skin {

class BitmapSelection {
public:
    BitmapSelection(HDC hdc, HGDIOBJ bitmap) : m_hdc(hdc), m_old(::SelectObject(hdc, bitmap)) {}
    ~BitmapSelection() { ::SelectObject(m_hdc, m_old); }
    BitmapSelection(const BitmapSelection&) = delete;
    BitmapSelection& operator=(const BitmapSelection&) = delete;

private:
    HDC m_hdc;
    HGDIOBJ m_old;
};

} // namespace kavo::skin
