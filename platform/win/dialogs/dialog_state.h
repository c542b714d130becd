#pragma once
// What the dialog manager keeps for each dialog window besides its window bytes: the font it
// was given, its base units, the default push button, the control that had the focus, and
// how it ended. Created with the dialog window and forgotten at its WM_NCDESTROY.
//
// User-interface thread only.

#include "platform/win/dialogs/dialogs.h"

namespace kavo::win {

struct DialogState {
    HFONT font = nullptr;
    bool ownsFont = false; // the template's font, deleted with the dialog
    SIZE baseUnits{0, 0};  // of the dialog's font, for MapDialogRect
    WORD defaultId = 0;    // set by DM_SETDEFID
    HWND lastFocus = nullptr;
    bool modal = false;
    HWND disabledOwner = nullptr; // a modal dialog's owner, disabled while it runs
    bool ended = false;
    INT_PTR result = 0;
};

DialogState& dialogState(HWND dialog); // made on first use
DialogState* findDialogState(HWND dialog);
void forgetDialogState(HWND dialog);

// Registers the dialog class "#32770" with the window system, once.
void registerDialogClass();
// The base units of the system font (GetDialogBaseUnits).
SIZE systemBaseUnits();

} // namespace kavo::win
