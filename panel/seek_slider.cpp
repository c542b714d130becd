/*
 * Supplies the skinned slider base with the settings for seeking.
 */
#include "panel/seek_slider.h"

#include "panel/panel_messages.h"

namespace {

constexpr kavo::skin::SliderTraits kSeekTraits{
    .nMessage = kavo::panel::WM_PANEL_SEEKSLIDER, .nScale = 10000, .bSetOnThumbPress = false};

} // namespace

IMPLEMENT_DYNAMIC(CSeekSlider, CSkinSlider)

kavo::skin::SliderTooltip CSeekSlider::s_tooltip;

// All instances share this class's one static tooltip object.
CSeekSlider::CSeekSlider() : CSkinSlider(kSeekTraits, s_tooltip) {}
