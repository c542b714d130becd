/*
 * Erases a dialog with a bitmap and lets child controls show it. SetBitmap fills the image that
 * the handlers test on each message: without rows, erasing and control colours go to CDialog;
 * without a palette, the palette messages do. When realizing the palette changes entries, the
 * client area is invalidated, which leads back through erasing to the painting code.
 */
#include "skin/skin_dialog.h"

#include "skin/dib_palette.h"

#include <cstring>

namespace {
constexpr char kTrackbarClass[] = "msctls_trackbar32";
// The class name is read into 256 bytes: at most 255 characters and the terminator.
constexpr int kClassNameBuffer = 256;
} // namespace

BEGIN_MESSAGE_MAP(CSkinDialog, CDialog)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

CSkinDialog::CSkinDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {
    m_brHollow.CreateStockObject(NULL_BRUSH);
}

void CSkinDialog::DoDataExchange(CDataExchange*) {}

BOOL CSkinDialog::SetBitmap(UINT nIDBitmap, int nMode) {
    m_nMode = nMode;
    return m_imgBackground.LoadFromResource(MAKEINTRESOURCE(nIDBitmap));
}

BOOL CSkinDialog::OnEraseBkgnd(CDC* pDC) {
    if (!m_imgBackground.GetBits())
        return CDialog::OnEraseBkgnd(pDC);
    paintBackground(pDC);
    return TRUE;
}

void CSkinDialog::paintBackground(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    const int width = client.Width(), height = client.Height();
    const int w = m_imgBackground.GetWidth(), h = m_imgBackground.GetHeight();
    switch (m_nMode) {
    case BG_STRETCH:
        m_imgBackground.StretchDraw(pDC, 0, 0, width, height);
        break;
    case BG_CENTER:
        // The image may be smaller than the client area, so the rest is erased first; a 200-pixel
        // image in 300 pixels starts at 50.
        CDialog::OnEraseBkgnd(pDC);
        m_imgBackground.Draw(pDC, (width - w) / 2, (height - h) / 2);
        break;
    default:
        // A 100-pixel tile over 250 pixels is drawn at 0, 100 and 200, the last one overhanging
        // the edge.
        for (int y = 0; y < height; y += h)
            for (int x = 0; x < width; x += w)
                m_imgBackground.Draw(pDC, x, y);
        break;
    }
}

bool CSkinDialog::isTrackbar(CWnd* pWnd) const {
    char name[kClassNameBuffer] = {};
    if (!pWnd || !::GetClassName(pWnd->GetSafeHwnd(), name, kClassNameBuffer))
        return false;
    return std::strcmp(name, kTrackbarClass) == 0;
}

HBRUSH CSkinDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // Trackbars also ask for their colours with CTLCOLOR_STATIC, so the window class tells them
    // from labels; they keep the standard brush.
    const bool transparent =
        m_imgBackground.GetBits() &&
        (nCtlColor == CTLCOLOR_BTN || (nCtlColor == CTLCOLOR_STATIC && !isTrackbar(pWnd)));
    if (!transparent)
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    // The null brush paints nothing, so the dialog's pixels stay visible behind the control's
    // text.
    pDC->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(m_brHollow.GetSafeHandle());
}

UINT CSkinDialog::realizePalette(BOOL bForceBackground) {
    CClientDC dc(this);
    CPalette* previous = dc.SelectPalette(m_imgBackground.GetPalette(), bForceBackground);
    UINT changed = dc.RealizePalette();
    if (previous)
        dc.SelectPalette(previous, TRUE);
    return changed;
}

BOOL CSkinDialog::OnQueryNewPalette() {
    if (!m_imgBackground.GetPalette() || !GetSafeHwnd())
        return CDialog::OnQueryNewPalette();
    UINT changed = realizePalette(FALSE);
    if (changed == 0 || changed == UINT(GDI_ERROR))
        return FALSE;
    Invalidate(TRUE);
    return TRUE;
}

void CSkinDialog::OnPaletteChanged(CWnd* pFocusWnd) {
    // Answering a change that this dialog or its child caused would realize the palette again and
    // could set off an endless round of messages.
    const bool fromHere =
        pFocusWnd && (pFocusWnd->GetSafeHwnd() == GetSafeHwnd() || IsChild(pFocusWnd));
    if (!m_imgBackground.GetPalette() || !GetSafeHwnd() || fromHere) {
        CDialog::OnPaletteChanged(pFocusWnd);
        return;
    }
    UINT changed = realizePalette(TRUE);
    if (changed != 0 && changed != UINT(GDI_ERROR))
        Invalidate(TRUE);
}
