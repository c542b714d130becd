#include "panel/button_image.h"

namespace kavo::panel {

namespace {

// The rectangle counts its right and bottom coordinates as inside.
bool onButton(POINT cursor, const RECT& r) {
    return cursor.x >= r.left && cursor.x <= r.right && cursor.y >= r.top && cursor.y <= r.bottom;
}

} // namespace

ButtonImage chooseButtonImage(const DRAWITEMSTRUCT& item, POINT cursor, const RECT& screenRect) {
    if (item.CtlType != ODT_BUTTON)
        return ButtonImage::None;
    // Exact equality: a state with several flags takes the general rule below.
    if (item.itemState == ODS_DISABLED)
        return ButtonImage::Disabled;
    if (item.itemState == ODS_FOCUS)
        return ButtonImage::Hover;
    if (onButton(cursor, screenRect))
        return ButtonImage::Hover;
    return item.itemAction == ODA_SELECT ? ButtonImage::Pressed : ButtonImage::Normal;
}

} // namespace kavo::panel
