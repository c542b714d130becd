// TrackPopupMenu: the notifications around a tracked popup menu, its report to the modal
// responder, and the command it ends with.
#include "platform/win/menus/menu_table.h"
#include "platform/win/menus/menu_tracker.h"
#include "platform/win/menus/popup_window.h"
#include "platform/win/modal.h"

namespace {

// Set for the whole of a TrackPopupMenuEx call, notifications included, whereas g_tracker is set
// only after the tracker has opened and is cleared before it is destroyed.
bool g_tracking = false;
kavo::win::MenuTracker* g_tracker = nullptr;

// Joins only the items of this menu, not those of submenus. An empty text between two others keeps
// its line: "Open", "", "Exit" gives "Open\n\nExit".
std::string itemTexts(HMENU menu) {
    std::string texts;
    if (kavo::win::Menu* m = kavo::win::menuTable().find(menu))
        for (const auto& item : m->items) {
            if (!texts.empty())
                texts += '\n';
            texts += item.text;
        }
    return texts;
}

} // namespace

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
    using namespace kavo::win;
    // g_tracking refuses a nested call, for example from a handler of the messages sent below.
    if (!IsMenu(menu) || !IsWindow(owner) || g_tracking)
        return FALSE;
    g_tracking = true;
    const bool notify = !(flags & TPM_NONOTIFY);
    if (notify) {
        SendMessage(owner, WM_ENTERMENULOOP, TRUE, 0);
        SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
    }
    UINT command = 0;
    bool opened = false;
    // The handlers just called may have destroyed the menu or the owner, so both are checked
    // again.
    if (IsMenu(menu) && IsWindow(owner)) {
        MenuTracker tracker(menu, flags, owner);
        opened = tracker.open({x, y});
        // Must be set before reportModal, so that a responder can already ask openPopupMenuWindows
        // for the windows.
        g_tracker = &tracker;
        if (opened) {
            ModalEvent event;
            event.kind = ModalEvent::Kind::PopupMenu;
            event.window = tracker.rootWindow();
            event.owner = owner;
            event.text = itemTexts(menu);
            event.style = flags;
            event.resourceId = menuTable().find(menu)->resourceId;
            // An answer is recorded before run() starts, so run() ends with that command instead
            // of waiting for input.
            if (auto answer = reportModal(event))
                tracker.finish(UINT(*answer));
            ModalWait waiting;
            command = tracker.run();
        }
        g_tracker = nullptr;
    }
    if (notify && IsWindow(owner))
        SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    g_tracking = false;
    if (!opened)
        return FALSE;
    if (flags & TPM_RETURNCMD)
        return BOOL(command);
    // Posted, not sent, so the owner handles the command after this call has returned. The zero
    // high word marks a menu as the source.
    if (command && notify && IsWindow(owner))
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(WORD(command), 0), 0);
    return TRUE;
}

namespace kavo::win {

std::vector<HWND> openPopupMenuWindows() {
    return g_tracker ? g_tracker->windows() : std::vector<HWND>{};
}

std::optional<RECT> popupMenuItemRect(HWND popup, int position) {
    MenuView* view = viewOfPopupWindow(popup);
    if (!view || position < 0 || std::size_t(position) >= view->itemCount())
        return std::nullopt;
    // The view knows only window coordinates: an item at left 3, top 20 in a window at (100, 50)
    // ends up at (103, 70).
    RECT window, item = view->itemRect(std::size_t(position));
    GetWindowRect(popup, &window);
    OffsetRect(&item, window.left, window.top);
    return item;
}

} // namespace kavo::win

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
