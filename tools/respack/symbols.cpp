/*
 * Holds the lookup tables that turn symbolic names in resource text into numbers. Each function
 * returns its own constant map, in the form SourceLine::expression takes, where the values found
 * are joined by bitwise or. A name absent from the map passed in is a fault there, so a new name
 * becomes usable once it has a row here.
 */
#include "tools/respack/symbols.h"

#include "platform/kernel/templates.h"
#include "platform/win/styles.h"

namespace kavo::respack {

// One flat map serves windows, dialogs and every control class, so equal values under different
// names are normal: BS_LEFTTEXT and ES_PASSWORD are both 0x20. Nothing here ties a name to its
// class.
const std::map<std::string, long long>& styleSymbols() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Names worth 0, such as ES_LEFT, change nothing in an expression but let a source spell out
    // the default. Some groups are numbered choices and not separate bits: BS_AUTOCHECKBOX |
    // BS_RADIOBUTTON is 3 | 4 = 7, which is BS_GROUPBOX.
    static const std::map<std::string, long long> symbols = {
        // Window styles and extended styles, as the window system defines them.
        {"WS_OVERLAPPED", WS_OVERLAPPED},
        {"WS_POPUP", WS_POPUP},
        {"WS_CHILD", WS_CHILD},
        {"WS_MINIMIZE", WS_MINIMIZE},
        {"WS_VISIBLE", WS_VISIBLE},
        {"WS_DISABLED", WS_DISABLED},
        {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
        {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
        {"WS_MAXIMIZE", WS_MAXIMIZE},
        {"WS_CAPTION", WS_CAPTION},
        {"WS_BORDER", WS_BORDER},
        {"WS_DLGFRAME", WS_DLGFRAME},
        {"WS_VSCROLL", WS_VSCROLL},
        {"WS_HSCROLL", WS_HSCROLL},
        {"WS_SYSMENU", WS_SYSMENU},
        {"WS_THICKFRAME", WS_THICKFRAME},
        {"WS_GROUP", WS_GROUP},
        {"WS_TABSTOP", WS_TABSTOP},
        {"WS_MINIMIZEBOX", WS_MINIMIZEBOX},
        {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
        {"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME},
        {"WS_EX_NOPARENTNOTIFY", WS_EX_NOPARENTNOTIFY},
        {"WS_EX_TOPMOST", WS_EX_TOPMOST},
        {"WS_EX_TRANSPARENT", WS_EX_TRANSPARENT},
        {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW},
        {"WS_EX_WINDOWEDGE", WS_EX_WINDOWEDGE},
        {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE},
        {"WS_EX_CONTROLPARENT", WS_EX_CONTROLPARENT},
        {"WS_EX_STATICEDGE", WS_EX_STATICEDGE},
        // Dialog styles.
        {"DS_ABSALIGN", 0x1},
        {"DS_SYSMODAL", 0x2},
        {"DS_3DLOOK", 0x4},
        {"DS_FIXEDSYS", 0x8},
        {"DS_NOFAILCREATE", 0x10},
        {"DS_LOCALEDIT", 0x20},
        {"DS_SETFONT", DS_SETFONT},
        {"DS_MODALFRAME", 0x80},
        {"DS_NOIDLEMSG", 0x100},
        {"DS_SETFOREGROUND", 0x200},
        {"DS_CONTROL", 0x400},
        {"DS_CENTER", 0x800},
        {"DS_CENTERMOUSE", 0x1000},
        {"DS_CONTEXTHELP", 0x2000},
        // Buttons.
        {"BS_PUSHBUTTON", 0x0},
        {"BS_DEFPUSHBUTTON", 0x1},
        {"BS_CHECKBOX", 0x2},
        {"BS_AUTOCHECKBOX", 0x3},
        {"BS_RADIOBUTTON", 0x4},
        {"BS_3STATE", 0x5},
        {"BS_AUTO3STATE", 0x6},
        {"BS_GROUPBOX", 0x7},
        {"BS_AUTORADIOBUTTON", 0x9},
        {"BS_OWNERDRAW", 0xB},
        {"BS_LEFTTEXT", 0x20},
        {"BS_BITMAP", 0x80},
        {"BS_FLAT", 0x8000},
        // Edits.
        {"ES_LEFT", 0x0},
        {"ES_CENTER", 0x1},
        {"ES_RIGHT", 0x2},
        {"ES_MULTILINE", 0x4},
        {"ES_UPPERCASE", 0x8},
        {"ES_LOWERCASE", 0x10},
        {"ES_PASSWORD", 0x20},
        {"ES_AUTOVSCROLL", 0x40},
        {"ES_AUTOHSCROLL", 0x80},
        {"ES_NOHIDESEL", 0x100},
        {"ES_READONLY", 0x800},
        {"ES_NUMBER", 0x2000},
        // Statics.
        {"SS_LEFT", 0x0},
        {"SS_CENTER", 0x1},
        {"SS_RIGHT", 0x2},
        {"SS_ICON", 0x3},
        {"SS_BLACKRECT", 0x4},
        {"SS_SIMPLE", 0xB},
        {"SS_LEFTNOWORDWRAP", 0xC},
        {"SS_BITMAP", 0xE},
        {"SS_NOPREFIX", 0x80},
        {"SS_NOTIFY", 0x100},
        {"SS_CENTERIMAGE", 0x200},
        {"SS_SUNKEN", 0x1000},
        // Combo boxes and list boxes.
        {"CBS_SIMPLE", 0x1},
        {"CBS_DROPDOWN", 0x2},
        {"CBS_DROPDOWNLIST", 0x3},
        {"CBS_OWNERDRAWFIXED", 0x10},
        {"CBS_AUTOHSCROLL", 0x40},
        {"CBS_SORT", 0x100},
        {"CBS_HASSTRINGS", 0x200},
        {"CBS_NOINTEGRALHEIGHT", 0x400},
        {"LBS_NOTIFY", 0x1},
        {"LBS_SORT", 0x2},
        {"LBS_NOINTEGRALHEIGHT", 0x100},
        // Trackbars and progress bars.
        {"TBS_AUTOTICKS", 0x1},
        {"TBS_VERT", 0x2},
        {"TBS_HORZ", 0x0},
        {"TBS_TOP", 0x4},
        {"TBS_BOTTOM", 0x0},
        {"TBS_LEFT", 0x4},
        {"TBS_RIGHT", 0x0},
        {"TBS_BOTH", 0x8},
        {"TBS_NOTICKS", 0x10},
        {"TBS_ENABLESELRANGE", 0x20},
        {"TBS_FIXEDLENGTH", 0x40},
        {"TBS_NOTHUMB", 0x80},
        {"TBS_TOOLTIPS", 0x100},
        {"PBS_SMOOTH", 0x1},
        {"PBS_VERTICAL", 0x4},
    };
    return symbols;
}

const std::map<std::string, long long>& idSymbols() {
    // IDC_STATIC is -1, the usual id of controls that are never addressed; cut to 16 bits it is
    // 0xFFFF. The signed long long values of these maps leave room for it beside full 32-bit
    // masks.
    static const std::map<std::string, long long> symbols = {
        {"IDOK", 1},     {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4},
        {"IDIGNORE", 5}, {"IDYES", 6},    {"IDNO", 7},    {"IDC_STATIC", -1},
    };
    return symbols;
}

const std::map<std::string, long long>& versionSymbols() {
    // VOS_NT_WINDOWS32 is VOS_NT | VOS__WINDOWS32, 0x40000 | 0x4, so either spelling gives the
    // same value. Flags without a name can still be written as numbers: VS_FF_DEBUG | 0x20 gives
    // 0x21.
    static const std::map<std::string, long long> symbols = {
        {"VS_FF_DEBUG", 0x1},   {"VS_FF_PRERELEASE", 0x2},
        {"VS_FF_PATCHED", 0x4}, {"VS_FFI_FILEFLAGSMASK", 0x3F},
        {"VOS_UNKNOWN", 0x0},   {"VOS__WINDOWS32", 0x4},
        {"VOS_NT", 0x40000},    {"VOS_NT_WINDOWS32", 0x40004},
        {"VFT_UNKNOWN", 0x0},   {"VFT_APP", 0x1},
        {"VFT_DLL", 0x2},       {"VFT2_UNKNOWN", 0x0},
    };
    return symbols;
}

} // namespace kavo::respack
