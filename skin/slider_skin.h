#pragma once
// The option bits of CSkinSlider::InitSkin and the bitmaps and fixed geometry of the
// skinned sliders.

#include "platform/win32.h"

// Where the channel goes in the slider's background (see CSliderBackground::Render).
constexpr UINT SKIN_CENTER = 0x1;
constexpr UINT SKIN_HCENTER = 0x2;
constexpr UINT SKIN_HSTRETCH = 0x4;
constexpr UINT SKIN_HMARGIN = 0x8;
// A tracking tooltip with the position while the thumb is dragged; the second one also
// follows the thumb.
constexpr UINT SKIN_TOOLTIP = 0x10;
constexpr UINT SKIN_TRACKTIP = 0x20;
constexpr UINT SKIN_THUMBCENTER = 0x40;
constexpr UINT SKIN_VSTRETCH = 0x80;
constexpr UINT SKIN_VMARGIN = 0x100;

namespace kavo::skin {

// The panel background, scaled whole into each slider's background.
constexpr UINT IDB_SLIDER_BACKGROUND = 220;
// The channel and the thumb the panel skins its sliders with.
constexpr UINT IDB_SLIDER_CHANNEL = 268;
constexpr UINT IDB_SLIDER_THUMB = 269;
// The dark band drawn left of the thumb.
constexpr UINT IDB_SLIDER_FILL = 290;

// The centre of the thumb at either end lies this far from the slider's edge.
constexpr int kSliderEndMargin = 13;
// The fill band: from x = 10 to the thumb's left edge, 8 pixels high from the top, whatever
// the options and the orientation.
constexpr int kFillBandLeft = 10;
constexpr int kFillBandTop = 0;
constexpr int kFillBandHeight = 8;

} // namespace kavo::skin
