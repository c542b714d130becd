/*
 * Supplies the skinned slider base with the settings for volume.
 */
#include "panel/volume_slider.h"

#include "panel/panel_messages.h"

namespace {

constexpr kavo::skin::SliderTraits kVolumeTraits{
    .nMessage = kavo::panel::WM_PANEL_VOLUMESLIDER, .nScale = 1000, .bSetOnThumbPress = true};

} // namespace

IMPLEMENT_DYNAMIC(CVolumeSlider, CSkinSlider)

kavo::skin::SliderTooltip CVolumeSlider::s_tooltip;

// Instances share one static tooltip, separate from the seek slider's.
CVolumeSlider::CVolumeSlider() : CSkinSlider(kVolumeTraits, s_tooltip) {}
