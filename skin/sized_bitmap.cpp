/*
 * Reads a bitmap's dimensions on demand and keeps them; a non-zero size is not read again, even if
 * the handle changes.
 */
#include "skin/sized_bitmap.h"

int CSizedBitmap::GetWidth() {
    if (m_nWidth == 0) {
        ReadSize();
    }
    return m_nWidth;
}

int CSizedBitmap::GetHeight() {
    if (m_nHeight == 0) {
        ReadSize();
    }
    return m_nHeight;
}

void CSizedBitmap::ReadSize() {
    BITMAP info{};
    if (m_hObject && GetBitmap(&info)) {
        m_nWidth = info.bmWidth;
        m_nHeight = info.bmHeight;
    }
}
