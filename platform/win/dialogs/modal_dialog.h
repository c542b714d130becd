#pragma once
// The nested loop of modal dialogs and message boxes.

#include "platform/win/dialogs/dialogs.h"
#include "platform/win/modal.h"

namespace kavo::win {

// Runs `dialog` (created hidden, owned by `owner`) modally: disables the owner, shows the
// dialog, reports `event` (its window filled in) to the modal responder, and handles
// messages through IsDialogMessage until EndDialog; then re-enables the owner, destroys the
// dialog and returns the EndDialog result. A WM_QUIT that arrives meanwhile ends the loop
// and is posted again for the loop outside.
INT_PTR runModalDialog(HWND dialog, HWND owner, ModalEvent event);

} // namespace kavo::win
