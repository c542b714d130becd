#pragma once
// CSizedBitmap: a bitmap that knows its width and height. Both read as 0 until first asked
// for; a request that finds 0 reads both from the bitmap (so a bitmap that failed to load
// keeps answering 0).

#include "platform/afx.h"

class CSizedBitmap : public CBitmap {
public:
    CSizedBitmap() = default;

    int GetWidth();
    int GetHeight();

private:
    void ReadSize();

    int m_nWidth = 0;
    int m_nHeight = 0;
};
