#pragma once
// Win32 dialog boxes and message boxes: dialogs built from DLGTEMPLATE resources (modeless,
// also as child windows, and modal with a nested loop that disables the owner), the default
// dialog procedure and its keyboard interface, dialog items, dialog units, and MessageBox.
//
// Modal dialogs and message boxes report themselves through kavo::win::reportModal when they
// are shown (ModalEvent::Kind::Dialog with the template's resource number, Kind::MessageBox
// with caption and text); an answer ends them at once with that result.
//
// Threading: user-interface thread only. Text is code-page-949 bytes.

#include "platform/kernel/templates.h"
#include "platform/win/user.h"

using DLGPROC = INT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

// The class of dialog boxes, whose window procedure is DefDlgProc.
#define DIALOG_CLASSA "#32770"

// Dialog styles (DS_SETFONT comes with the template formats).
constexpr DWORD DS_ABSALIGN = 0x0001;
constexpr DWORD DS_SYSMODAL = 0x0002;
constexpr DWORD DS_3DLOOK = 0x0004;
constexpr DWORD DS_FIXEDSYS = 0x0008;
constexpr DWORD DS_NOFAILCREATE = 0x0010;
constexpr DWORD DS_LOCALEDIT = 0x0020;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_NOIDLEMSG = 0x0100;
constexpr DWORD DS_SETFOREGROUND = 0x0200;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;
constexpr DWORD DS_CENTERMOUSE = 0x1000;
constexpr DWORD DS_CONTEXTHELP = 0x2000;

// Standard dialog results and control ids.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;

// Dialog messages.
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// WM_GETDLGCODE answers.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// The dialog's window bytes: the message result, the dialog procedure and a value for the
// application, each pointer-sized.
constexpr int DWLP_MSGRESULT = 0;
constexpr int DWLP_DLGPROC = DWLP_MSGRESULT + int(sizeof(LRESULT));
constexpr int DWLP_USER = DWLP_DLGPROC + int(sizeof(DLGPROC));
constexpr int DWL_MSGRESULT = DWLP_MSGRESULT;
constexpr int DWL_DLGPROC = DWLP_DLGPROC;
constexpr int DWL_USER = DWLP_USER;
constexpr int DLGWINDOWEXTRA = DWLP_USER + int(sizeof(LONG_PTR));

// Message boxes (MB_OK and the MB_ICON values of MessageBeep come with the window system).
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

// The packed template structures as a module stores them (2-byte aligned, followed by the
// variable parts: menu, class, caption, font, then the items).
#pragma pack(push, 2)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
struct DLGITEMTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
};
#pragma pack(pop)
using LPCDLGTEMPLATEA = const DLGTEMPLATE*;
using LPCDLGTEMPLATE = LPCDLGTEMPLATEA;

// Modeless dialogs: NULL when the template cannot be found or parsed, a control cannot be
// created (unless DS_NOFAILCREATE) or WM_INITDIALOG's window is destroyed. A template given by
// pointer must be well formed: its size is not known, as on Windows.
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                        LPARAM param);
HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM param);
// Modal dialogs: the EndDialog result, -1 when the dialog cannot be created.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                        LPARAM param);
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Handles keyboard navigation for `dialog` (Tab, Shift+Tab, Enter, Esc) and dispatches every
// other message meant for it or its controls; FALSE when the message is not for the dialog.
BOOL IsDialogMessageA(HWND dialog, LPMSG msg);
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The base units of the system font: horizontal in the low word, vertical in the high word.
LONG GetDialogBaseUnits();
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);

// Dialog items (GetDlgItem comes with the window system).
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int maxCount);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

// An OK message box centred on the screen; returns IDOK (0 when it cannot be shown). A null
// caption shows kavo::win::kDefaultMessageBoxCaption.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

inline HWND CreateDialogParam(HINSTANCE i, LPCSTR t, HWND p, DLGPROC f, LPARAM l) {
    return CreateDialogParamA(i, t, p, f, l);
}
inline HWND CreateDialogIndirectParam(HINSTANCE i, LPCDLGTEMPLATE t, HWND p, DLGPROC f, LPARAM l) {
    return CreateDialogIndirectParamA(i, t, p, f, l);
}
inline HWND CreateDialogA(HINSTANCE i, LPCSTR t, HWND p, DLGPROC f) {
    return CreateDialogParamA(i, t, p, f, 0);
}
inline HWND CreateDialog(HINSTANCE i, LPCSTR t, HWND p, DLGPROC f) {
    return CreateDialogParamA(i, t, p, f, 0);
}
inline INT_PTR DialogBoxParam(HINSTANCE i, LPCSTR t, HWND p, DLGPROC f, LPARAM l) {
    return DialogBoxParamA(i, t, p, f, l);
}
inline INT_PTR DialogBoxIndirectParam(HINSTANCE i, LPCDLGTEMPLATE t, HWND p, DLGPROC f, LPARAM l) {
    return DialogBoxIndirectParamA(i, t, p, f, l);
}
inline INT_PTR DialogBoxA(HINSTANCE i, LPCSTR t, HWND p, DLGPROC f) {
    return DialogBoxParamA(i, t, p, f, 0);
}
inline INT_PTR DialogBox(HINSTANCE i, LPCSTR t, HWND p, DLGPROC f) {
    return DialogBoxParamA(i, t, p, f, 0);
}
inline LRESULT DefDlgProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefDlgProcA(h, m, w, l);
}
inline BOOL IsDialogMessage(HWND h, LPMSG m) {
    return IsDialogMessageA(h, m);
}
inline BOOL SetDlgItemText(HWND h, int id, LPCSTR t) {
    return SetDlgItemTextA(h, id, t);
}
inline UINT GetDlgItemText(HWND h, int id, LPSTR b, int n) {
    return GetDlgItemTextA(h, id, b, n);
}
inline LRESULT SendDlgItemMessage(HWND h, int id, UINT m, WPARAM w, LPARAM l) {
    return SendDlgItemMessageA(h, id, m, w, l);
}
inline int MessageBox(HWND h, LPCSTR text, LPCSTR caption, UINT type) {
    return MessageBoxA(h, text, caption, type);
}

namespace kavo::win {

// The caption of a message box that names none, as Windows shows it.
inline constexpr char kDefaultMessageBoxCaption[] = "Error";

// The dialog base units of a font selected into `hdc`, by Windows' rule: the average width
// of the 52 Latin letters, rounded (cx), and the character height (cy).
SIZE dialogBaseUnits(HDC hdc);

} // namespace kavo::win
