/*
 * Holds one DialogState for each dialog handle in a map shared by the dialog code. Lookups either
 * create an entry or report its absence, and forgetting one also deletes a font it owns.
 */
#include "platform/win/dialogs/dialog_state.h"

#include "platform/gdi/gdi.h"

#include <map>

namespace kavo::win {

namespace {
std::map<HWND, DialogState>& states() {
    static auto* table = new std::map<HWND, DialogState>;
    return *table;
}
} // namespace

// The reference stays valid while other dialogs come and go, until forgetDialogState erases this
// entry.
DialogState& dialogState(HWND dialog) {
    return states()[dialog];
}

DialogState* findDialogState(HWND dialog) {
    auto it = states().find(dialog);
    return it == states().end() ? nullptr : &it->second;
}

void forgetDialogState(HWND dialog) {
    auto it = states().find(dialog);
    if (it == states().end())
        return;
    if (it->second.ownsFont && it->second.font)
        DeleteObject(it->second.font);
    states().erase(it);
}

} // namespace kavo::win
