#pragma once
// The standard controls as the rest of the platform sees them: their registration and the
// clipboard text the edit pastes from.

#include "platform/base/types.h"

#include <functional>
#include <string>
#include <string_view>

namespace kavo::controls {

// Registers the window classes "Button", "Static", "Edit", "ComboBox", "ComboLBox",
// "msctls_trackbar32", "msctls_progress32" and "tooltips_class32" as global classes, each
// unless a class of that name exists already. It runs when the platform library is loaded and
// again from InitCommonControls(Ex); a test that resets the window system calls it again.
// User-interface thread.
void registerControlClasses();

// The text on the clipboard (code-page-949 bytes) that an edit's paste inserts and its copy
// and cut replace. One clipboard per process; user-interface thread.
void setClipboardText(std::string_view text);
std::string clipboardText();

// What an edit does when its context menu is asked for (WM_CONTEXTMENU, which DefWindowProc
// sends on WM_RBUTTONUP). The edit's own menu belongs to the menu system; until that exists
// the edit calls this handler, if one is set, with the edit and the screen point.
void setEditContextMenuHandler(std::function<void(HWND, POINT)> handler);

} // namespace kavo::controls
