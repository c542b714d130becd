#pragma once
// CSkinSlider: a standard trackbar (attached to a dialog item or created) that paints itself
// from bitmaps and takes its final position from the mouse x on release by its own pixel
// mapping. The standard control keeps the position, the range, the page size and the keys;
// this class paints the background, the fill band and the thumb, and tells the parent about
// every user change with SendMessage(message, wParam, 0): wParam 1 when a press hit the
// thumb, 0 when the user has set a position (a release over the slider, or a key).
//
// CSeekSlider and CVolumeSlider are this class with their own SliderTraits and their own
// tooltip state. User-interface thread only.

#include "platform/afx.h"
#include "skin/masked_bitmap.h"
#include "skin/slider_background.h"

#include <memory>

namespace kavo::skin {

// What differs between the sliders.
struct SliderTraits {
    // Sent to the parent on every user change.
    UINT nMessage;
    // R of the mouse mapping: position = (x - m) * R / (W - 2m), m = 13 - thumb width / 2.
    int nScale;
    // A press on the thumb first moves the position to the mouse x.
    bool bSetOnThumbPress;
};

// The tracking tooltip of one slider class, shared by all its instances: created on first
// use and kept for the process (never destroyed by the sliders).
// The text buffer holds any int in decimal.
constexpr int kTipTextSize = 16;

struct SliderTooltip {
    HWND hWnd = nullptr;
    TOOLINFO info{};
    char szText[kTipTextSize]{};
};

} // namespace kavo::skin

class CSkinSlider : public CSliderCtrl {
    DECLARE_DYNAMIC(CSkinSlider)
public:
    ~CSkinSlider() override;

    // Called once, after the slider window has its final size: reads the orientation and
    // the tooltip options, stores the client rectangle (all later geometry uses it) and loads
    // the images. An active thumb id of 0 means no active thumb image.
    void InitSkin(UINT nChannelID, UINT nThumbID, UINT nActiveThumbID, UINT nOptions);
    // Sets the position and repaints the thumb's old and new place.
    void SetThumbPos(int nPos);
    // The thumb rectangle for the current position, in client coordinates.
    void GetThumbRect(LPRECT lprc) const;
    // The current position in decimal, in the class's text buffer.
    virtual LPSTR GetTipText();

    // The position the mouse mapping gives for client x (not clamped; the standard control
    // clamps it into the range).
    int PositionFromX(int x) const;

protected:
    CSkinSlider(const kavo::skin::SliderTraits& traits, kavo::skin::SliderTooltip& tooltip);

    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    int ThumbWidth() const;
    int ThumbHeight() const;
    void InvalidateUnion(const RECT& before);
    void PressStandardThumb(UINT nFlags);
    void NotifyParent(WPARAM wParam);
    void ShowTip();
    void MoveTip();
    void UpdateTipText();
    void HideTip();

    const kavo::skin::SliderTraits m_traits;
    kavo::skin::SliderTooltip& m_tooltip;

    std::unique_ptr<CMaskedBitmap> m_pThumb;
    std::unique_ptr<CMaskedBitmap> m_pActiveThumb;
    std::unique_ptr<CSliderBackground> m_pBackground;
    bool m_bButtonDown = false;
    bool m_bDragging = false;
    bool m_bVertical = false;
    bool m_bTooltip = false;
    bool m_bTrackTip = false;
    CRect m_rcClient;
};
