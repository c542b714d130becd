#pragma once
// The standard controls as the rest of the platform sees them: their registration and the
// clipboard text the edit pastes from and copies to.

#include "platform/base/types.h"

#include <string>
#include <string_view>

namespace kavo::controls {

// Registers the window classes "Button", "Static", "Edit", "ComboBox", "ComboLBox",
// "msctls_trackbar32", "msctls_progress32" and "tooltips_class32" as classes of the platform
// (found for every instance, kept when the window system is reset), each unless a class of
// that name exists already. It runs when the platform library is loaded; InitCommonControls
// and InitCommonControlsEx run it again. User-interface thread.
void registerControlClasses();

// The text on the clipboard (code-page-949 bytes) that an edit's paste inserts and its copy
// and cut replace. One clipboard per process; user-interface thread.
void setClipboardText(std::string_view text);
std::string clipboardText();

} // namespace kavo::controls
