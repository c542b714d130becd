#pragma once
// CSkinButton: the panel's owner-drawn push button. It copies one of four bitmaps
// (normal, pressed, hover, disabled) unscaled onto itself, takes the size of its bitmap on
// the first paint that finds one, shows its hover image at once on a mouse move when hover
// tracking is on, and tells its parent about every mouse move (WM_PANEL_BUTTONHOVER) so that
// the parent can repaint the other buttons. It draws no text and no focus rectangle.
//
// The button owns its four bitmaps. The parent reads and writes m_bHoverEnabled and
// m_bHovered directly; the button only raises m_bHovered. User-interface thread only.

#include "platform/afx.h"

class CSkinButton : public CButton {
public:
    CSkinButton() = default;

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // Loads the four images of skin `nIndex` (0 to 54); an index outside the table changes
    // nothing and gives FALSE. Neither repaints nor resizes: the caller invalidates the
    // button to show the new images.
    BOOL SetSkinIndex(UINT nIndex);
    // Replaces the four images by the bitmap resources given (low 16 bits of each). FALSE
    // at once, with the other three left empty, when the normal image does not load; else
    // TRUE only when all four loaded.
    BOOL LoadBitmaps(UINT nNormal, UINT nPressed, UINT nHover, UINT nDisabled);

    // A mouse move was seen over the button since the parent last cleared it.
    BOOL m_bHovered = FALSE;
    // Draw the hover image at once on a mouse move.
    BOOL m_bHoverEnabled = FALSE;

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // Draws `image` (nothing when it holds no bitmap), resizing the button to it first
    // unless that happened already.
    void drawImage(CBitmap* image);
    void sizeToImage(const CBitmap& image);

    bool m_bSized = false;
    // The image chosen last; NULL before the first draw.
    CBitmap* m_pCurBitmap = nullptr;
    CBitmap m_bmpNormal;
    CBitmap m_bmpPressed;
    CBitmap m_bmpHover;
    CBitmap m_bmpDisabled;
};
