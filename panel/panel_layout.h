#pragma once
// Where the panel places its children, in pixels, for a client width W: the top row (the
// buffering bar, the sliders and the mute button) is centred on a 640-pixel band from
// a = (W - 640) / 2, everything else on a 667-pixel band from b = (W - 667) / 2, both halves
// truncated toward zero. Below those widths the items start left of the panel's edge.

#include "platform/win32.h"

#include <vector>

namespace kavo::panel {

struct PanelPlacement {
    int id;
    RECT rect; // in the panel's client coordinates
};

namespace panel_layout {

constexpr int kTopBand = 640;
constexpr int kLowerBand = 667;

inline int topOffset(int width) {
    return (width - kTopBand) / 2;
}
inline int lowerOffset(int width) {
    return (width - kLowerBand) / 2;
}

// Every child of the panel, in the order in which it is moved.
std::vector<PanelPlacement> place(int width);

} // namespace panel_layout

} // namespace kavo::panel
