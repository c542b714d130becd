#pragma once
// CMaskedBitmap: a bitmap resource drawn with one colour transparent, through a monochrome
// mask of the same size. The object owns both bitmaps.

#include "skin/sized_bitmap.h"

class CMaskedBitmap : public CSizedBitmap {
public:
    CMaskedBitmap() = default;

    // Loads bitmap `nIDResource` (from the module that has it) and makes its mask: 1 where
    // the image has the transparent colour, 0 elsewhere; the image's transparent pixels are
    // then made black. `crTransparent` of CLR_INVALID (-1) takes the image's top-left pixel.
    // FALSE when the resource cannot be loaded; the image then has size 0 and draws nothing.
    BOOL LoadMasked(UINT nIDResource, COLORREF crTransparent);

    // Draws the image at (x, y) with its transparent pixels leaving the destination as it
    // was, then the slider's fill band from x = 10 up to x. The destination's text colour
    // must be black and its background colour white, as in a fresh paint DC.
    void DrawMasked(HDC hdc, int x, int y);

private:
    CBitmap m_mask;
};
