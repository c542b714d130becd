/*
 * Loads the menu resource and edits its popup in place: jump items are appended, set bookmarks
 * fill the submenu, and one full-screen item is deleted. These steps need both handles the
 * constructor looks up. Texts are read back by command id.
 */
#include "status/context_menu.h"

#include "status/context_menu_items.h"

namespace kavo::status {

ContextMenu::ContextMenu(HINSTANCE module)
    : m_menu(LoadMenuA(module, MAKEINTRESOURCE(kContextMenuResource))) {
    if (!m_menu)
        return;
    m_popup = GetSubMenu(m_menu, kContextMenuPopupPosition);
    m_bookmarks = m_popup ? GetSubMenu(m_popup, kBookmarkSubmenuPosition) : nullptr;
    // Clearing the popup makes isLoaded() false, so later calls never meet a null submenu.
    if (!m_bookmarks)
        m_popup = nullptr;
}

ContextMenu::~ContextMenu() {
    // Destroying the menu also destroys its submenus, so the other two handles need no release.
    if (m_menu)
        DestroyMenu(m_menu);
}

void ContextMenu::addJumpItems(int moveTime) {
    if (!isLoaded())
        return;
    AppendMenuA(m_popup, MF_STRING, kJumpForwardCommand,
                context_menu_items::jumpForwardText(moveTime).c_str());
    AppendMenuA(m_popup, MF_STRING, kJumpBackCommand,
                context_menu_items::jumpBackText(moveTime).c_str());
}

void ContextMenu::addBookmarks(std::span<const CString> bookmarks) {
    if (!isLoaded())
        return;
    UINT id = kFirstBookmarkCommand;
    for (const CString& bookmark : bookmarks) {
        if (bookmark.IsEmpty() || id > kLastBookmarkCommand)
            continue;
        // The id advances only here: set, empty, set gives the first id and the next one.
        AppendMenuA(m_bookmarks, MF_STRING, id++, bookmark);
    }
}

void ContextMenu::removeFullScreenItem(bool fullScreen) {
    if (!isLoaded())
        return;
    DeleteMenu(m_popup, fullScreen ? kCommandFullScreen : kCommandLeaveFullScreen, MF_BYCOMMAND);
}

std::string ContextMenu::itemText(UINT id) const {
    if (!isLoaded())
        return {};
    char buffer[kMenuTextCapacity] = {};
    if (GetMenuStringA(m_popup, id, buffer, kMenuTextCapacity, MF_BYCOMMAND) <= 0)
        return {};
    return buffer;
}

} // namespace kavo::status
