#pragma once
// The keys the browsers of the time kept for themselves. Such a browser showed a key to the
// control's pre-translation first and then used the navigation keys (the arrows, Home, End,
// Page Up and Page Down) for the page: they never reached the control's windows as well. A
// control relies on it (it moves the caret of its own edits for those keys), so the container
// keeps them too, for the windows inside the page's frames only; modal dialogs get every key.
//
// User-interface thread.

#include "platform/win32.h"

namespace kavo::host {

// Whether a browser kept the key message `msg` for itself, for a window inside a frame of
// window class `frameClass`.
bool browserKeepsKey(const MSG& msg, const char* frameClass);
// Installs the container filter that keeps them (nullptr removes it).
void keepBrowserKeys(const char* frameClass);

} // namespace kavo::host
