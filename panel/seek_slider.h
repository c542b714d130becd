#pragma once
// CSeekSlider: the panel's playback-position slider (dialog item 227): scale 10000,
// WM_PANEL_SEEKSLIDER to the parent, a press on the thumb leaves the position as it is.

#include "skin/skin_slider.h"

class CSeekSlider : public CSkinSlider {
    DECLARE_DYNAMIC(CSeekSlider)
public:
    CSeekSlider();

private:
    static kavo::skin::SliderTooltip s_tooltip;
};
