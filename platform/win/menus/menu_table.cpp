/*
 * Keeps the live menus in a map keyed by handle, and creates, destroys and searches them. Items
 * name their submenus by handle, so each step down a menu tree is a new lookup, and a submenu
 * already destroyed is simply not found. A pointer from find is good until that menu is destroyed.
 */
#include "platform/win/menus/menu_table.h"

namespace kavo::win {

namespace {
// Submenus nest only this deep; a menu that contains itself is not searched forever.
constexpr int kMaxDepth = 16;
} // namespace

UINT MenuItem::state() const {
    return flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_MENUBREAK |
                    MF_MENUBARBREAK | MF_HILITE | MF_DEFAULT | MF_POPUP);
}

HMENU MenuTable::create(bool popup) {
    auto handle = reinterpret_cast<HMENU>(m_next);
    m_next += 4;
    auto menu = std::make_unique<Menu>();
    menu->popup = popup;
    m_menus.emplace(handle, std::move(menu));
    return handle;
}

Menu* MenuTable::find(HMENU handle) {
    auto it = m_menus.find(handle);
    return it == m_menus.end() ? nullptr : it->second.get();
}

bool MenuTable::destroy(HMENU handle) {
    auto it = m_menus.find(handle);
    if (it == m_menus.end())
        return false;
    // The entry leaves the map before the submenus are destroyed, so a menu that contains itself
    // is not found the second time and the recursion ends.
    std::unique_ptr<Menu> menu = std::move(it->second);
    m_menus.erase(it);
    for (const MenuItem& item : menu->items)
        if (item.submenu)
            destroy(item.submenu);
    return true;
}

std::optional<MenuItemPlace> MenuTable::locate(HMENU handle, UINT item, UINT flags) {
    Menu* menu = find(handle);
    if (!menu)
        return std::nullopt;
    if (flags & MF_BYPOSITION) {
        if (item >= menu->items.size())
            return std::nullopt;
        return MenuItemPlace{handle, item};
    }
    return locateCommand(handle, item, 0);
}

std::optional<MenuItemPlace> MenuTable::locateCommand(HMENU handle, UINT id, int depth) {
    Menu* menu = find(handle);
    if (!menu || depth > kMaxDepth)
        return std::nullopt;
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        // An item with a submenu is searched but never matched by its own id. With duplicate ids
        // the first in this order wins.
        if (item.submenu) {
            if (auto inner = locateCommand(item.submenu, id, depth + 1))
                return inner;
        } else if (!item.isSeparator() && item.id == id) {
            return MenuItemPlace{handle, i};
        }
    }
    return std::nullopt;
}

MenuTable& menuTable() {
    // Never deleted, so destructors of static objects can still use it at exit.
    static MenuTable* table = new MenuTable;
    return *table;
}

} // namespace kavo::win
