#pragma once
// The dialog's keyboard interface: the tab order and the default push button.

#include "platform/win/dialogs/dialogs.h"

namespace kavo::win {

// The first child that says it is the default push button (WM_GETDLGCODE), or a "Button"
// with the BS_DEFPUSHBUTTON style; NULL when there is none.
HWND findDefaultPushButton(HWND dialog);

} // namespace kavo::win
