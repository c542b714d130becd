#pragma once
// Building a dialog window and its controls from a parsed template.

#include "platform/kernel/templates.h"
#include "platform/win/dialogs/dialogs.h"

#include <optional>

namespace kavo::win {

// The parsed template of RT_DIALOG resource `name` of `instance`, or nothing.
std::optional<kernel::DialogTemplate> loadDialogTemplate(HINSTANCE instance, LPCSTR name);
// The parsed template at `bytes`, which must be a well-formed DLGTEMPLATE.
std::optional<kernel::DialogTemplate> readDialogTemplate(LPCDLGTEMPLATEA bytes);

// Creates the dialog (hidden until WM_INITDIALOG has run; then shown when the template says
// WS_VISIBLE), its controls, sends WM_SETFONT and WM_INITDIALOG and sets the focus as
// WM_INITDIALOG asks. A popup dialog's `parent` is its owner (its top-level window).
HWND buildDialog(HINSTANCE instance, const kernel::DialogTemplate& dialogTemplate, HWND parent,
                 DLGPROC proc, LPARAM param);

} // namespace kavo::win
