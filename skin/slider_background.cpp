/*
 * Renders a slider's background in layers, back to front, so that painting can later copy a
 * finished picture. Render frees the previous result, fills the new bitmap with the face colour
 * and stretches the panel image over it; PlaceChannel then works out the channel's spot and draws
 * it on top. Both draw through m_dc, where the bitmap stays selected until the next Render or the
 * destructor. A step that fails returns early and leaves the layers drawn so far.
 */
#include "skin/slider_background.h"

#include "skin/bitmap_selection.h"
#include "skin/slider_skin.h"

using kavo::skin::BitmapSelection;

CSliderBackground::~CSliderBackground() {
    Release();
}

// GDI does not delete a bitmap that is still selected in a DC, so the old one is put back before
// the DC and then the bitmap are deleted. Without a DC the first part is skipped.
void CSliderBackground::Release() {
    if (m_dc.GetSafeHdc()) {
        ::SelectObject(m_dc, m_hOldBitmap);
        m_dc.DeleteDC();
    }
    m_hOldBitmap = nullptr;
    DeleteObject();
}

void CSliderBackground::Render(const RECT& rc, UINT nChannelID, UINT nOptions, int nThumbWidth,
                               int nThumbHeight) {
    Release();
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    if (!m_dc.CreateCompatibleDC(nullptr)) {
        return;
    }
    // The depth comes from the DC's device because a memory DC accepts a colour bitmap only in a
    // matching format.
    if (!CreateBitmap(width, height, 1, UINT(m_dc.GetDeviceCaps(BITSPIXEL)), nullptr)) {
        return;
    }
    m_hOldBitmap = ::SelectObject(m_dc, m_hObject);

    const RECT whole{0, 0, width, height};
    {
        CBrush face(::GetSysColor(COLOR_BTNFACE));
        m_dc.FillRect(&whole, &face);
    }
    if (nChannelID == 0) {
        return;
    }

    CSizedBitmap panel;
    CDC source;
    if (!source.CreateCompatibleDC(&m_dc)) {
        return;
    }
    if (panel.LoadBitmap(kavo::skin::IDB_SLIDER_BACKGROUND)) {
        BitmapSelection selected(source, panel);
        m_dc.StretchBlt(0, 0, width, height, &source, 0, 0, panel.GetWidth(), panel.GetHeight(),
                        SRCCOPY);
    }
    PlaceChannel(width, height, nChannelID, nOptions, nThumbWidth, nThumbHeight);
}

void CSliderBackground::PlaceChannel(int width, int height, UINT nChannelID, UINT nOptions,
                                     int nThumbWidth, int nThumbHeight) {
    CSizedBitmap channel;
    if (!channel.LoadBitmap(nChannelID)) {
        return;
    }
    const int cw = channel.GetWidth();
    const int ch = channel.GetHeight();
    int x = 0;
    int y = 0;
    // The first matching bit wins, so SKIN_CENTER hides the other two; the margin bits below then
    // replace one coordinate.
    if (nOptions & SKIN_CENTER) {
        x = (width - cw) / 2;
        y = (height - ch) / 2;
    } else if (nOptions & SKIN_HCENTER) {
        x = (width - cw) / 2;
        y = (nThumbHeight - ch) / 2;
    } else if (nOptions & SKIN_THUMBCENTER) {
        x = (nThumbWidth - cw) / 2;
        y = (height - ch) / 2;
    }
    if (nOptions & SKIN_HMARGIN) {
        x = kavo::skin::kSliderEndMargin - nThumbWidth / 2;
    }
    if (nOptions & SKIN_VMARGIN) {
        y = kavo::skin::kSliderEndMargin - nThumbHeight / 2;
    }

    CDC source;
    if (!source.CreateCompatibleDC(&m_dc)) {
        return;
    }
    BitmapSelection selected(source, channel);
    if (nOptions & SKIN_HSTRETCH) {
        // Keeps the same margin on both sides: a thumb 11 wide gives x = 13 - 5 = 8, and a slider
        // 200 wide gets a channel of 184.
        const int stretched = (nOptions & SKIN_HMARGIN) ? width - 2 * x : width;
        m_dc.StretchBlt(x, y, stretched, ch, &source, 0, 0, cw, ch, SRCCOPY);
    } else if (nOptions & SKIN_VSTRETCH) {
        const int stretched = (nOptions & SKIN_VMARGIN) ? height - 2 * y : height;
        m_dc.StretchBlt(x, y, cw, stretched, &source, 0, 0, cw, ch, SRCCOPY);
    } else {
        m_dc.BitBlt(x, y, cw, ch, &source, 0, 0, SRCCOPY);
    }
}
