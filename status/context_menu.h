#pragma once
// The right-button menu as it opens: menu resource 202 of the module, its popup with the two
// jump items appended, the "BMark" submenu with one item per set bookmark (ids counted up
// from 4000 over the set ones only) and one of the two full-screen items removed. The loaded
// menu is destroyed with this object.
//
// User-interface thread only.

#include "platform/afx.h"

#include <span>
#include <string>

namespace kavo::status {

class ContextMenu {
public:
    explicit ContextMenu(HINSTANCE module);
    ~ContextMenu();
    ContextMenu(const ContextMenu&) = delete;
    ContextMenu& operator=(const ContextMenu&) = delete;

    // FALSE when the resource could not be loaded; every other call then does nothing.
    bool isLoaded() const { return m_popup != nullptr; }
    HMENU popup() const { return m_popup; }
    HMENU bookmarkMenu() const { return m_bookmarks; }

    void addJumpItems(int moveTime);
    // Empty bookmarks get no item and no id.
    void addBookmarks(std::span<const CString> bookmarks);
    // Removes "전체화면" in full screen and "전체화면복구" outside it.
    void removeFullScreenItem(bool fullScreen);
    // The text of the item with command `id`, as read into a buffer of 256 characters; empty
    // when there is no such item.
    std::string itemText(UINT id) const;

private:
    HMENU m_menu = nullptr;
    HMENU m_popup = nullptr;
    HMENU m_bookmarks = nullptr;
};

} // namespace kavo::status
