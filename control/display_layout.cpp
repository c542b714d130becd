/*
 * Turns a display-size mode into the player window's rectangle, measured from the video area's
 * top-left corner.
 */
#include "control/display_layout.h"

namespace kavo::control {

namespace {

CRect centredOrFill(SIZE area, int w, int h) {
    int x = (area.cx - w) / 2;
    int y = (area.cy - h) / 2;
    // Both margins must be positive: 320x240 doubled in 800x600 gives (80, 60, 720, 540), while in
    // 640x600 x is 0 and the whole area is used.
    if (x > 0 && y > 0)
        return CRect(x, y, x + w, y + h);
    return CRect(0, 0, area.cx, area.cy);
}

} // namespace

std::optional<CRect> playerRect(short mode, SIZE area, SIZE picture) {
    if (mode == kFill)
        return CRect(0, 0, area.cx, area.cy);
    if (mode != kOwnSize && mode != kDoubleSize)
        return std::nullopt;
    if (picture.cx == 0 || picture.cy == 0)
        return std::nullopt;
    int scale = mode == kDoubleSize ? 2 : 1;
    return centredOrFill(area, picture.cx * scale, picture.cy * scale);
}

} // namespace kavo::control
