#include "skin/masked_bitmap.h"

#include "skin/bitmap_selection.h"
#include "skin/slider_skin.h"

using kavo::skin::BitmapSelection;

namespace {

// Stretches the whole fill-band bitmap over the band from the fixed left edge to `x`.
void drawFillBand(HDC hdc, int x) {
    CSizedBitmap band;
    if (!band.LoadBitmap(kavo::skin::IDB_SLIDER_FILL)) {
        return;
    }
    CDC source;
    if (!source.CreateCompatibleDC(nullptr)) {
        return;
    }
    BitmapSelection selected(source, band);
    ::StretchBlt(hdc, kavo::skin::kFillBandLeft, kavo::skin::kFillBandTop,
                 x - kavo::skin::kFillBandLeft, kavo::skin::kFillBandHeight, source, 0, 0,
                 band.GetWidth(), band.GetHeight(), SRCCOPY);
}

} // namespace

BOOL CMaskedBitmap::LoadMasked(UINT nIDResource, COLORREF crTransparent) {
    if (!LoadBitmap(nIDResource)) {
        return FALSE;
    }
    const int width = GetWidth();
    const int height = GetHeight();
    m_mask.DeleteObject();
    if (!m_mask.CreateBitmap(width, height, 1, 1, nullptr)) {
        return FALSE;
    }
    CDC maskDC;
    CDC imageDC;
    if (!maskDC.CreateCompatibleDC(nullptr) || !imageDC.CreateCompatibleDC(nullptr)) {
        return FALSE;
    }
    BitmapSelection maskSelected(maskDC, m_mask);
    BitmapSelection imageSelected(imageDC, *this);
    const COLORREF transparent =
        crTransparent == CLR_INVALID ? imageDC.GetPixel(0, 0) : crTransparent;
    // Colour to monochrome: the background colour becomes 1, every other colour 0.
    imageDC.SetBkColor(transparent);
    maskDC.BitBlt(0, 0, width, height, &imageDC, 0, 0, SRCCOPY);
    // Monochrome to colour: 1 comes in as the background colour (the transparent one, so
    // those pixels become black) and 0 as the black text colour (the others stay).
    imageDC.BitBlt(0, 0, width, height, &maskDC, 0, 0, SRCINVERT);
    return TRUE;
}

void CMaskedBitmap::DrawMasked(HDC hdc, int x, int y) {
    if (m_hObject && m_mask.GetSafeHandle()) {
        CDC source;
        if (source.CreateCompatibleDC(nullptr)) {
            const int width = GetWidth();
            const int height = GetHeight();
            {
                BitmapSelection selected(source, m_mask);
                ::BitBlt(hdc, x, y, width, height, source, 0, 0, SRCAND);
            }
            BitmapSelection selected(source, *this);
            ::BitBlt(hdc, x, y, width, height, source, 0, 0, SRCINVERT);
        }
    }
    drawFillBand(hdc, x);
}
