#pragma once
// CSliderBackground: a slider's background rendered once (face colour, the panel background
// scaled into it, the channel placed by the option bits) into a screen-compatible bitmap
// that stays selected in the object's own memory DC, from which painting copies.

#include "skin/sized_bitmap.h"

class CSliderBackground : public CSizedBitmap {
public:
    CSliderBackground() = default;
    ~CSliderBackground() override;
    CSliderBackground(const CSliderBackground&) = delete;
    CSliderBackground& operator=(const CSliderBackground&) = delete;

    // Renders for a client rectangle `rc` (only its size counts). A channel id of 0 leaves
    // the plain face colour. A second call renders anew.
    void Render(const RECT& rc, UINT nChannelID, UINT nOptions, int nThumbWidth, int nThumbHeight);

    // The DC with the rendered background selected; NULL before Render.
    HDC GetSafeHdc() const { return m_dc.GetSafeHdc(); }

private:
    void Release();
    void PlaceChannel(int width, int height, UINT nChannelID, UINT nOptions, int nThumbWidth,
                      int nThumbHeight);

    CDC m_dc;
    HGDIOBJ m_hOldBitmap = nullptr;
};
