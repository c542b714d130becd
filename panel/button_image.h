#pragma once
// Which of its four images a skinned button shows for an owner-draw request, apart from
// the button window: the exact item state first (disabled alone, focused alone), then the
// pressed image for a selection change or the normal one, and the hover image instead
// whenever the cursor lies on the button, its right and bottom edge lines included.

#include "platform/win32.h"

namespace kavo::panel {

enum class ButtonImage { None, Normal, Pressed, Hover, Disabled };

// `item` is the request; `cursor` the cursor position and `screenRect` the button's client
// rectangle, both in screen coordinates. None for a request that is not a button's.
ButtonImage chooseButtonImage(const DRAWITEMSTRUCT& item, POINT cursor, const RECT& screenRect);

} // namespace kavo::panel
