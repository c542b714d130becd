#pragma once
// Win32 menus: menus built at run time or loaded from a module's RT_MENU resource, their
// items, and popup menus tracked modally at a screen point.
//
// Menus are validated through a handle table: a destroyed or invented HMENU is refused by
// every call (FALSE, -1 or NULL, as each call reports failure). Destroying a menu destroys
// its submenus; DeleteMenu destroys the submenu of the item it deletes, RemoveMenu does not.
//
// Threading: user-interface thread only. Text is code-page-949 bytes.

#include "platform/kernel/templates.h"
#include "platform/win/user.h"

#include <optional>
#include <string_view>
#include <vector>

// Item flags (MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, MF_MENUBREAK and
// MF_MENUBARBREAK come with the template formats).
constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_DEFAULT = 0x1000;

// TrackPopupMenu flags.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// The window class of popup menu windows.
#define POPUPMENU_CLASSA "#32768"

struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude;
};
using LPTPMPARAMS = TPMPARAMS*;

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// Builds the menu of RT_MENU resource `name` of `instance` (a menu bar whose popups are
// submenus). NULL when the resource does not exist or is malformed.
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Copies the item's text with its "&" prefixes; returns the bytes copied without the NUL, or
// the text's length when `buffer` is null; 0 when the item does not exist.
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR text);
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR text);
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// Return the previous state (MF_GRAYED/MF_DISABLED, MF_CHECKED), -1 when there is no item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);

// Shows `menu` at the screen point and runs a modal loop until an item is chosen or the menu
// is dismissed (Esc, a click outside). Without TPM_RETURNCMD the chosen command is posted to
// `owner` as WM_COMMAND and the result is TRUE; with it the command is returned (0 when
// dismissed). TPM_NONOTIFY sends no WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP and
// no WM_COMMAND. The menu must stay alive until the call returns.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* reserved2);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);

inline HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
    return LoadMenuA(instance, name);
}
inline int GetMenuString(HMENU m, UINT item, LPSTR buffer, int maxCount, UINT flags) {
    return GetMenuStringA(m, item, buffer, maxCount, flags);
}
inline BOOL AppendMenu(HMENU m, UINT flags, UINT_PTR id, LPCSTR text) {
    return AppendMenuA(m, flags, id, text);
}
inline BOOL InsertMenu(HMENU m, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
    return InsertMenuA(m, position, flags, id, text);
}
inline BOOL ModifyMenu(HMENU m, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
    return ModifyMenuA(m, position, flags, id, text);
}

namespace kavo::win {

// For tests and containers that answer a popup menu (ModalEvent::Kind::PopupMenu): the menu
// that a popup-menu window shows, and the command of the first item (submenus searched in
// order) whose text, with its "&" prefixes removed, equals `text`.
HMENU menuOfPopupWindow(HWND popup);
// The windows of the popup menu being tracked, the root first, then each open submenu.
std::vector<HWND> openPopupMenuWindows();
// The screen rectangle of the item at `position` of a popup-menu window.
std::optional<RECT> popupMenuItemRect(HWND popup, int position);
std::optional<UINT> findMenuCommand(HMENU menu, std::string_view text);
// The item's text with "&" prefixes removed ("&&" stays one "&").
std::string withoutPrefixes(std::string_view text);

} // namespace kavo::win
