#pragma once
// The table of live menus. Handles are never reused, so a handle of a destroyed menu stays
// invalid. User-interface thread only.

#include "platform/win/menus/menu.h"

#include <map>
#include <memory>
#include <optional>

namespace kavo::win {

class MenuTable {
public:
    HMENU create(bool popup);
    Menu* find(HMENU handle);
    // Destroys the menu and, recursively, the submenus of its popup items.
    bool destroy(HMENU handle);
    // The item named by `item` and `flags` (MF_BYPOSITION, else by command, searching
    // submenus depth first in item order as Windows does).
    std::optional<MenuItemPlace> locate(HMENU handle, UINT item, UINT flags);

private:
    std::optional<MenuItemPlace> locateCommand(HMENU handle, UINT id, int depth);

    std::map<HMENU, std::unique_ptr<Menu>> m_menus;
    std::uintptr_t m_next = 0x2000;
};

MenuTable& menuTable();

} // namespace kavo::win
