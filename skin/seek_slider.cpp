/*
 * Supplies the base slider with fixed traits and one static tooltip record that all instances
 * share.
 */
#include "skin/seek_slider.h"

#include "panel/panel_messages.h"

namespace {

constexpr kavo::skin::SliderTraits kSeekTraits{kavo::panel::WM_PANEL_SEEKSLIDER, 10000, false};

} // namespace

IMPLEMENT_DYNAMIC(CSeekSlider, CSkinSlider)

kavo::skin::SliderTooltip CSeekSlider::s_tooltip;

CSeekSlider::CSeekSlider() : CSkinSlider(kSeekTraits, s_tooltip) {}
