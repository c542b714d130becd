#pragma once
// CSkinDialog: a dialog that paints its client area from a bitmap (tiled, stretched or
// centred), lets its labels, group boxes and buttons show that bitmap behind them, and
// realizes the bitmap's palette. Until SetBitmap has loaded an image the dialog paints and
// colours its children as a standard dialog does.
//
// The dialog owns its image. User-interface thread.

#include "platform/afx.h"
#include "skin/dib_image.h"

class CSkinDialog : public CDialog {
public:
    // How the background image covers the client area.
    enum BackgroundMode : int { BG_TILE = 0, BG_STRETCH = 1, BG_CENTER = 2 };

    CSkinDialog(UINT nIDTemplate, CWnd* pParentWnd);

    // Stores the mode (also when the load fails) and loads bitmap resource nIDBitmap;
    // called before the window is first painted.
    BOOL SetBitmap(UINT nIDBitmap, int nMode);

    const CDibImage& GetImage() const { return m_imgBackground; }
    int GetMode() const { return m_nMode; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg BOOL OnQueryNewPalette();
    afx_msg void OnPaletteChanged(CWnd* pFocusWnd);

    DECLARE_MESSAGE_MAP()

private:
    void paintBackground(CDC* pDC);
    bool isTrackbar(CWnd* pWnd) const;
    // Selects the palette into a client DC, realizes it and selects the previous one back as
    // a background palette; the number of entries that changed.
    UINT realizePalette(BOOL bForceBackground);

    CDibImage m_imgBackground;
    int m_nMode = BG_TILE;
    CBrush m_brHollow;
};
