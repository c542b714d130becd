#pragma once
// Where the player window goes in the video area for a display-size mode.

#include "platform/afx/rect.h"

#include <optional>

namespace kavo::control {

enum DisplayMode : short { kOwnSize = 0, kDoubleSize = 2, kFill = 4 };

// The player window's rectangle for `mode` in a video area of `area` (width, height) with a
// picture of `picture`; nothing when the mode lays nothing out (an unknown mode, or a
// picture of size 0 outside the fill mode).
std::optional<CRect> playerRect(short mode, SIZE area, SIZE picture);

} // namespace kavo::control
