#pragma once
// The window of one open popup menu (class "#32768"): topmost, never activated, painting
// the MenuView it is given. The view belongs to the menu tracker and outlives the window.

#include "platform/win/menus/menu_view.h"

namespace kavo::win {

// Creates and shows the window at a screen position; NULL when it cannot be created.
HWND createPopupWindow(MenuView& view, POINT topLeft, HWND owner);
// Repaints the window after its view's selection changed.
void refreshPopupWindow(HWND popup);
// The view a popup window shows, or null.
MenuView* viewOfPopupWindow(HWND popup);

} // namespace kavo::win
