#pragma once
// CVolumeSlider: the panel's volume slider (dialog item 228): scale 1000,
// WM_PANEL_VOLUMESLIDER to the parent, a press on the thumb moves the position to the mouse
// at once.

#include "skin/skin_slider.h"

class CVolumeSlider : public CSkinSlider {
    DECLARE_DYNAMIC(CVolumeSlider)
public:
    CVolumeSlider();

private:
    static kavo::skin::SliderTooltip s_tooltip;
};
