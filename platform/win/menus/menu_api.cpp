// The menu calls of Win32 over the menu table.
#include "platform/base/codepage.h"
#include "platform/kernel/kernel.h"
#include "platform/win/menus/menu_table.h"

#include <algorithm>
#include <cstring>

using namespace kavo::win;

namespace {

// The failure result of the item queries, and also -1 as a position, which InsertMenuA takes to
// mean the end.
constexpr UINT kInvalid = 0xFFFFFFFF;
// The flags that an item keeps from AppendMenu, InsertMenu and ModifyMenu.
constexpr UINT kKeptFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_MENUBREAK |
                            MF_MENUBARBREAK | MF_DEFAULT;

// The pointer leads into the menu's item vector, so it holds only until items are added to or
// removed from that menu.
MenuItem* itemAt(const MenuItemPlace& place) {
    Menu* menu = menuTable().find(place.menu);
    return menu && place.position < menu->items.size() ? &menu->items[place.position] : nullptr;
}

// The place names the menu that holds the item, which can be a submenu of the one passed in.
MenuItem* locateItem(HMENU menu, UINT item, UINT flags) {
    auto place = menuTable().locate(menu, item, flags);
    return place ? itemAt(*place) : nullptr;
}

// The item that AppendMenu, InsertMenu and ModifyMenu describe, or nothing when the
// description cannot be shown (bitmaps and owner-drawn items are not offered).
std::optional<MenuItem> describeItem(UINT flags, UINT_PTR idNewItem, LPCSTR text) {
    if (flags & (MF_BITMAP | MF_OWNERDRAW))
        return std::nullopt;
    MenuItem item;
    // Lookup flags such as MF_BYPOSITION are dropped here. MF_POPUP is too, and comes back only
    // after the submenu handle has been found in the table.
    item.flags = flags & kKeptFlags;
    // A separator leaves here with id 0 and no text, whatever the caller passed.
    if (flags & MF_SEPARATOR)
        return item;
    if (flags & MF_POPUP) {
        // For a popup the id parameter carries the submenu's handle instead of a command.
        auto submenu = reinterpret_cast<HMENU>(idNewItem);
        if (!menuTable().find(submenu))
            return std::nullopt;
        item.submenu = submenu;
        item.flags |= MF_POPUP;
    } else {
        item.id = UINT(idNewItem);
    }
    item.text = text ? text : "";
    return item;
}

// Fills `target` from a parsed template, creating a menu for each popup and calling itself to fill
// that one. `menu` stays in use while new menus are created, so the table must not move existing
// ones as it grows.
void buildItems(HMENU target, const std::vector<kavo::kernel::MenuItemTemplate>& items,
                int resourceId) {
    Menu* menu = menuTable().find(target);
    for (const auto& t : items) {
        MenuItem item;
        if (t.separator) {
            item.flags = MF_SEPARATOR;
        } else {
            // The template's own separator field decides, so a separator bit among its flags is
            // cleared.
            item.flags = t.flags & kKeptFlags & ~MF_SEPARATOR;
            item.text = kavo::utf16ToCp949(t.text);
            if (t.popup) {
                item.submenu = menuTable().create(true);
                // Submenus carry the resource id of the menu they were loaded with.
                menuTable().find(item.submenu)->resourceId = resourceId;
                item.flags |= MF_POPUP;
                buildItems(item.submenu, t.items, resourceId);
            } else {
                item.id = t.id;
            }
        }
        menu->items.push_back(std::move(item));
    }
}

} // namespace

HMENU CreateMenu() {
    return menuTable().create(false);
}
HMENU CreatePopupMenu() {
    return menuTable().create(true);
}
BOOL DestroyMenu(HMENU menu) {
    return menuTable().destroy(menu) ? TRUE : FALSE;
}
BOOL IsMenu(HMENU menu) {
    return menuTable().find(menu) ? TRUE : FALSE;
}

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
    HRSRC info = FindResourceA(instance, name, RT_MENU);
    if (!info)
        return nullptr;
    auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(instance, info)));
    DWORD size = SizeofResource(instance, info);
    if (!bytes)
        return nullptr;
    // Parsed before any menu is created, so a malformed resource leaves nothing behind in the
    // table.
    auto parsed = kavo::kernel::parseMenuTemplate({bytes, size});
    if (!parsed)
        return nullptr;
    HMENU menu = CreateMenu();
    // A resource named by a string has no number and gets 0, like a menu built at run time.
    int resourceId = IS_INTRESOURCE(name) ? int(reinterpret_cast<ULONG_PTR>(name)) : 0;
    menuTable().find(menu)->resourceId = resourceId;
    buildItems(menu, parsed->items, resourceId);
    return menu;
}

HMENU GetSubMenu(HMENU menu, int position) {
    // Checked before the cast, which would turn -1 into 0xFFFFFFFF.
    if (position < 0)
        return nullptr;
    MenuItem* item = locateItem(menu, UINT(position), MF_BYPOSITION);
    return item ? item->submenu : nullptr;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = menuTable().find(menu);
    return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    MenuItem* item = position < 0 ? nullptr : locateItem(menu, UINT(position), MF_BYPOSITION);
    // A popup has no command, so it answers like a missing item; a separator answers with its id,
    // 0.
    if (!item || item->isPopup())
        return kInvalid;
    return item->id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = locateItem(menu, item, flags);
    if (!it)
        return kInvalid;
    // A popup's item count sits above the low byte: three items add 0x300 to the state bits.
    if (it->isPopup())
        return (UINT(GetMenuItemCount(it->submenu)) << 8) | (it->state() & 0xFF);
    return it->state();
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags) {
    MenuItem* it = locateItem(menu, item, flags);
    if (!it)
        return 0;
    // Without a buffer the answer is the full length, not counting the terminator.
    if (!buffer)
        return int(it->text.size());
    if (maxCount <= 0)
        return 0;
    // One byte is reserved for the terminator: maxCount 5 copies at most 4 bytes and returns 4.
    std::size_t n = std::min<std::size_t>(it->text.size(), std::size_t(maxCount - 1));
    std::memcpy(buffer, it->text.data(), n);
    buffer[n] = '\0';
    return int(n);
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR text) {
    Menu* m = menuTable().find(menu);
    auto item = describeItem(flags, idNewItem, text);
    if (!m || !item)
        return FALSE;
    m->items.push_back(std::move(*item));
    return TRUE;
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR text) {
    auto item = describeItem(flags, idNewItem, text);
    if (!item)
        return FALSE;
    // Position -1 appends. The item described above then serves only as a check, since AppendMenuA
    // describes its own.
    if ((flags & MF_BYPOSITION) && position == kInvalid)
        return AppendMenuA(menu, flags & ~MF_BYPOSITION, idNewItem, text);
    Menu* m = menuTable().find(menu);
    if (!m)
        return FALSE;
    std::optional<MenuItemPlace> place;
    // The position just past the last item is allowed and inserts at the end: 3 in a menu of three
    // items. There is no item there to locate, so the place is made directly.
    if ((flags & MF_BYPOSITION) && position == m->items.size())
        place = MenuItemPlace{menu, position};
    else
        place = menuTable().locate(menu, position, flags);
    if (!place)
        return FALSE;
    // Looked up again because a command id may lead into a submenu; the new item goes in front of
    // the one found there.
    Menu* target = menuTable().find(place->menu);
    target->items.insert(target->items.begin() + std::ptrdiff_t(place->position), std::move(*item));
    return TRUE;
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR text) {
    MenuItem* it = locateItem(menu, position, flags);
    auto item = describeItem(flags, idNewItem, text);
    if (!it || !item)
        return FALSE;
    // The old submenu goes with the old item, unless the new description names the same one, which
    // then has to survive.
    if (it->submenu && it->submenu != item->submenu)
        DestroyMenu(it->submenu);
    *it = std::move(*item);
    return TRUE;
}

// Only unlinks the item. A submenu stays in the menu table, so its handle can be attached
// elsewhere or must be destroyed by the caller.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    auto place = menuTable().locate(menu, position, flags);
    if (!place)
        return FALSE;
    Menu* m = menuTable().find(place->menu);
    m->items.erase(m->items.begin() + std::ptrdiff_t(place->position));
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    auto place = menuTable().locate(menu, position, flags);
    if (!place)
        return FALSE;
    // The handle is copied first, because erasing the item invalidates the pointer to it. Unlike
    // RemoveMenu, this destroys the submenu as well.
    HMENU submenu = itemAt(*place)->submenu;
    Menu* m = menuTable().find(place->menu);
    m->items.erase(m->items.begin() + std::ptrdiff_t(place->position));
    if (submenu)
        DestroyMenu(submenu);
    return TRUE;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    // Only the lookup bit is passed on; the rest of `enable` is the new state. MF_ENABLED is 0, so
    // passing it clears both bits.
    MenuItem* it = locateItem(menu, item, enable & MF_BYPOSITION);
    if (!it)
        return BOOL(-1);
    UINT previous = it->flags & (MF_GRAYED | MF_DISABLED);
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return BOOL(previous);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
    MenuItem* it = locateItem(menu, item, check & MF_BYPOSITION);
    if (!it)
        return DWORD(-1);
    UINT previous = it->flags & MF_CHECKED;
    // MF_UNCHECKED is 0, so a call without MF_CHECKED removes the mark.
    it->flags = (it->flags & ~UINT(MF_CHECKED)) | (check & MF_CHECKED);
    return previous;
}

namespace kavo::win {

// Drops each "&" and keeps the character after it, so a doubled one yields a single "&" and one at
// the very end disappears: "&Save && E&xit" becomes "Save & Exit". Going byte by byte works in
// code page 949 because no trail byte equals "&".
std::string withoutPrefixes(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        else if (text[i] == '&')
            continue;
        plain += text[i];
    }
    return plain;
}

// Searches depth first in item order and returns the first match. `text` is compared without
// prefixes and must equal the whole item text, including anything after a tab. A popup's own
// caption is not compared, and disabled items are found too.
std::optional<UINT> findMenuCommand(HMENU menu, std::string_view text) {
    Menu* m = menuTable().find(menu);
    if (!m)
        return std::nullopt;
    for (const MenuItem& item : m->items) {
        if (item.isSeparator())
            continue;
        if (item.submenu) {
            if (auto inner = findMenuCommand(item.submenu, text))
                return inner;
        } else if (withoutPrefixes(item.text) == text) {
            return item.id;
        }
    }
    return std::nullopt;
}

} // namespace kavo::win
