/*
 * Registers the control window classes from one table and holds the clipboard text of the process.
 * Registration runs during static initialisation and again from the two InitCommonControls entry
 * points, and a pass skips names that exist already. The clipboard functions share one string,
 * which a set replaces whole and a get copies out.
 */
#include "platform/controls/controls.h"

#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/combo_list_window.h"
#include "platform/controls/edit.h"
#include "platform/controls/progress.h"
#include "platform/controls/static_control.h"
#include "platform/controls/tooltip.h"
#include "platform/controls/trackbar.h"
#include "platform/controls/window_state.h"
#include "platform/win/window_system.h"

namespace kavo::controls {

namespace {

struct ClassEntry {
    const char* name;
    WNDPROC proc;
    UINT style;
    int background; // a system colour index + 1, or 0 for none
};

// controlProc is instantiated with the control's type, so a new control needs its own row here and
// no change to the registration loop.
const ClassEntry kClasses[] = {
    {WC_BUTTONA, controlProc<Button>, CS_DBLCLKS | CS_PARENTDC, 0},
    {WC_STATICA, controlProc<StaticControl>, CS_DBLCLKS | CS_PARENTDC, 0},
    {WC_EDITA, controlProc<Edit>, CS_DBLCLKS | CS_PARENTDC, 0},
    {WC_COMBOBOXA, controlProc<ComboBox>, CS_DBLCLKS | CS_PARENTDC, 0},
    {kComboListClass, controlProc<ComboListWindow>, CS_DBLCLKS | CS_SAVEBITS, 0},
    {TRACKBAR_CLASSA, controlProc<Trackbar>, CS_DBLCLKS, 0},
    {PROGRESS_CLASSA, controlProc<Progress>, 0, 0},
    {TOOLTIPS_CLASSA, controlProc<Tooltip>, CS_SAVEBITS, 0},
};

// The function-local static is built on first use, so the text exists even for a caller that runs
// during static initialisation.
std::string& clipboard() {
    static std::string text;
    return text;
}

// The classes exist from the moment the platform is loaded, as Windows' do.
[[maybe_unused]] const bool kRegisteredAtLoad = (registerControlClasses(), true);

} // namespace

void registerControlClasses() {
    for (const ClassEntry& entry : kClasses) {
        WNDCLASS existing{};
        // Skipping a name that is already registered lets this function run repeatedly.
        if (GetClassInfo(nullptr, entry.name, &existing)) {
            continue;
        }
        WNDCLASSEX wc{};
        wc.cbSize = sizeof wc;
        wc.style = entry.style | CS_GLOBALCLASS;
        wc.lpfnWndProc = entry.proc;
        wc.cbWndExtra = kStateExtraBytes;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = entry.name;
        win::registerSystemClass(wc);
    }
}

void setClipboardText(std::string_view text) {
    clipboard().assign(text);
}
std::string clipboardText() {
    return clipboard();
}

} // namespace kavo::controls

void InitCommonControls() {
    kavo::controls::registerControlClasses();
}

// The class flags in init are not consulted: a non-null pointer registers the whole table.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (!init) {
        return FALSE;
    }
    kavo::controls::registerControlClasses();
    return TRUE;
}
