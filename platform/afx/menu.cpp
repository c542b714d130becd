/*
 * Binds CMenu objects to Win32 menu handles and forwards menu operations to the system through
 * m_hMenu. Attach, Detach and FromHandle keep a per-thread map from handle to object, and
 * creating, loading, destroying and submenu lookup all go through them. FromHandle may return a
 * temporary wrapper owned by the map, so callers must not keep that pointer past
 * releaseTemporaryMenus.
 */
#include "platform/afx/menu.h"
#include "platform/afx/handle_map.h"
#include "platform/afx/module_state.h"
#include "platform/afx/wnd.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace kavo::afx {

namespace {
// One map per thread: an object attached on one thread is not found by FromHandle on another, and
// has to be detached on the thread that attached it.
HandleMap<HMENU, CMenu>& menuMap() {
    static thread_local HandleMap<HMENU, CMenu> map;
    return map;
}
} // namespace

void releaseTemporaryMenus() {
    menuMap().releaseTemporaries();
}

} // namespace kavo::afx

using kavo::afx::menuMap;

CMenu::~CMenu() {
    Detach();
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
    if (!hMenu)
        return nullptr;
    // Attached objects come before temporary ones, so the caller gets the object the program bound
    // rather than a second wrapper for the same handle.
    if (CMenu* menu = menuMap().permanent(hMenu))
        return menu;
    if (CMenu* menu = menuMap().temporary(hMenu))
        return menu;
    auto menu = std::make_unique<CMenu>();
    menu->m_hMenu = hMenu;
    return menuMap().addTemporary(hMenu, std::move(menu));
}

BOOL CMenu::Attach(HMENU hMenu) {
    if (m_hMenu || !hMenu)
        return FALSE;
    m_hMenu = hMenu;
    menuMap().attach(hMenu, this);
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU menu = m_hMenu;
    if (menu)
        menuMap().detach(menu, this);
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::CreatePopupMenu() {
    return Attach(::CreatePopupMenu());
}
BOOL CMenu::LoadMenu(UINT nIDResource) {
    return LoadMenu(MAKEINTRESOURCE(nIDResource));
}
BOOL CMenu::LoadMenu(LPCSTR lpszResourceName) {
    HINSTANCE module = AfxFindResourceHandle(lpszResourceName, RT_MENU);
    return Attach(::LoadMenuA(module, lpszResourceName));
}
BOOL CMenu::DestroyMenu() {
    if (!m_hMenu)
        return FALSE;
    // Detach runs first, as the argument, so the map has forgotten the handle before the system
    // frees it and may reuse its value.
    return ::DestroyMenu(Detach());
}

CMenu* CMenu::GetSubMenu(int nPos) const {
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}
UINT CMenu::GetMenuItemCount() const {
    return UINT(::GetMenuItemCount(m_hMenu));
}
UINT CMenu::GetMenuItemID(int nPos) const {
    return ::GetMenuItemID(m_hMenu, nPos);
}
int CMenu::GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const {
    return ::GetMenuStringA(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    // This call only measures. For "Open" it gives 4, and the second call passes 5 to leave room
    // for the terminating null.
    int length = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
    ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBuffer(length), length + 1, nFlags);
    rString.ReleaseBuffer();
    return rString.GetLength();
}
BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
    return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
    return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) {
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) {
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return UINT(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    return UINT(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
}
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}
