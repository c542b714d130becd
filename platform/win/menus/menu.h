#pragma once
// The data behind an HMENU: its items in order. A popup item refers to its submenu by
// handle; the menu table owns every menu, so a submenu outlives the item that shows it only
// until someone destroys it.

#include "platform/win/menus/menus.h"

#include <string>
#include <vector>

namespace kavo::win {

struct MenuItem {
    UINT flags = 0; // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP, ...
    UINT id = 0;    // the command; 0 for separators and popups
    HMENU submenu = nullptr;
    std::string text; // code page 949, with its "&" prefixes

    bool isSeparator() const { return flags & MF_SEPARATOR; }
    bool isPopup() const { return submenu != nullptr; }
    bool isEnabled() const { return !(flags & (MF_GRAYED | MF_DISABLED)); }
    // The state bits that GetMenuState, EnableMenuItem and CheckMenuItem report.
    UINT state() const;
};

struct Menu {
    bool popup = false; // made by CreatePopupMenu (or a resource's popup)
    int resourceId = 0; // the RT_MENU resource it was loaded from, 0 for run-time menus
    std::vector<MenuItem> items;
};

// Where an item was found: the menu that holds it and its position there.
struct MenuItemPlace {
    HMENU menu = nullptr;
    std::size_t position = 0;
};

} // namespace kavo::win
