/*
 * Declares the USER calls with the names, argument orders and constant values of Windows, so that
 * code written for Win32 compiles against this platform layer. A program registers a class,
 * creates windows of it, then runs a loop that takes messages and dispatches them to the window
 * procedures. Input, timers and painting reach a window through that loop, while SendMessage calls
 * the procedure directly. The structures carry data between these calls and the window procedures.
 * Small inline functions supply the variant spellings by forwarding to the main ones.
 */
#pragma once
// Win32 USER: window classes and windows, messages and the message loop, timers, painting,
// focus, activation and capture, input, hooks, the cursor, the caret and system metrics.
//
// Threading: everything belongs to the one user-interface thread, except PostMessage and
// PostThreadMessage, which any thread may call (the media engine's streaming threads post
// their results to the user-interface thread that way).
//
// Text is ANSI (code page 949 bytes); the A-suffixed names are aliases of the plain ones.

#include "platform/base/types.h"
#include "platform/base/vkeys.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"

using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void(CALLBACK*)(HWND, UINT, UINT_PTR, DWORD);
using HOOKPROC = LRESULT(CALLBACK*)(int, WPARAM, LPARAM);

// The older form of class description, without a size field or small icon; RegisterClass takes
// this one and RegisterClassEx the longer one.
struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // Either a brush handle or a system colour index plus one cast to a handle, as the desktop
    // class does with COLOR_BACKGROUND + 1.
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
using WNDCLASS = WNDCLASSA;
using LPWNDCLASS = WNDCLASS*;

struct WNDCLASSEXA {
    // Set to sizeof(WNDCLASSEX) before the structure is passed on; it is how Win32 tells versions
    // of the structure apart.
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};
using WNDCLASSEX = WNDCLASSEXA;

// The fields run in exactly the reverse order of the CreateWindowEx arguments, so `cy` stands
// before `cx` and `y` before `x`. Positional initialisation in the usual x, y order would swap
// them.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
using CREATESTRUCT = CREATESTRUCTA;
using LPCREATESTRUCT = CREATESTRUCT*;

// Same fields in the same order as the SetWindowPos arguments.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
using LPWINDOWPOS = WINDOWPOS*;

// Holds both styles of one change, so the bits that differ are styleOld ^ styleNew: 0x5 and 0x4
// differ in 0x1.
struct STYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
};

// Filled by BeginPaint and handed back unchanged to EndPaint, which needs it to finish the same
// paint.
struct PAINTSTRUCT {
    HDC hdc;
    // Nonzero when the background still has to be erased by the painting code.
    BOOL fErase;
    // The area to repaint, in client coordinates.
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// What a journal-record hook receives for each input event.
struct EVENTMSG {
    UINT message;
    UINT paramL;
    UINT paramH;
    DWORD time;
    HWND hwnd;
};
using LPEVENTMSG = EVENTMSG*;

// Hooks.
// Last-error values of the window calls.
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
// These are the numbers Windows uses, so code comparing GetLastError with a literal keeps working.
constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
constexpr DWORD ERROR_INVALID_INDEX = 1413;
constexpr DWORD ERROR_CONTROL_ID_NOT_FOUND = 1421;

constexpr int WH_JOURNALRECORD = 0;
constexpr int HC_ACTION = 0;
constexpr int HC_SYSMODALON = 4;
constexpr int HC_SYSMODALOFF = 5;

// System metrics.
constexpr int SM_CXSCREEN = 0;
// Windows' own index values, hence the gaps. An index that GetSystemMetrics has no case for yields
// 0, so a new constant here needs a case there.
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_MOUSEWHEELPRESENT = 75;

// Standard cursors (LoadCursor with no instance).
#define IDC_ARROW MAKEINTRESOURCE(32512)
// These are resource numbers cast to string pointers, not text; do not read through them.
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)

// MessageBeep sounds.
constexpr UINT MB_OK = 0x00000000;
// The icon values are numbers in one field, not separate flags: 0x30 equals 0x10 | 0x20, yet it
// means exclamation, not hand plus question. Compare the whole field instead of testing bits.
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONASTERISK = 0x00000040;

// Window classes.
ATOM RegisterClass(const WNDCLASS* wc);
ATOM RegisterClassEx(const WNDCLASSEX* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc);
int GetClassName(HWND hwnd, LPSTR buffer, int maxCount);
ULONG_PTR GetClassLongPtr(HWND hwnd, int index);
ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value);
// Keeps the low 32 bits. On a 64-bit build a procedure or handle does not fit, so read those with
// GetClassLongPtr.
inline DWORD GetClassLong(HWND hwnd, int index) {
    return DWORD(GetClassLongPtr(hwnd, index));
}

// Windows.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    LPVOID param);
// Passes 0 as the extended style; a window that needs one has to go through CreateWindowEx.
inline HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                          instance, param);
}
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetDesktopWindow();
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
inline HWND GetNextWindow(HWND hwnd, UINT relation) {
    return GetWindow(hwnd, relation);
}
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
HWND FindWindow(LPCSTR className, LPCSTR windowName);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
// Suits windows made with CreateWindow, since both assume an extended style of 0.
inline BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags);
BOOL SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount);
int GetWindowTextLength(HWND hwnd);

// Window longs. GWL_ indexes carry pointer-sized values (procedures, user data); offsets
// into the window's extra bytes read and write 32 bits with the Long calls and pointer-sized
// values with the LongPtr calls.
LONG_PTR GetWindowLong(HWND hwnd, int index);
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);

// Window procedures and messages.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A procedure that replaced another passes messages on through this, giving the earlier procedure
// it got from SetWindowLongPtr.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Returns before the message is handled, so `lParam` must not point to the caller's local
// variables.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
// Unlike GetMessage it does not wait for a message, so a loop can do other work when there is
// none.
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL WaitMessage();
// Called before DispatchMessage in the loop, because it is what turns key messages into WM_CHAR.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL InSendMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();

// Timers.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
// Both `hwnd` and `id` must match the timer. For a thread timer pass null and the id that SetTimer
// returned, which can differ from the one asked for.
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Painting.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
// Pairs with BeginPaint; a context from there is released here and not with ReleaseDC.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// Adds to the area waiting for WM_PAINT and draws nothing itself; UpdateWindow is the call that
// has the painting done at once.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL UpdateWindow(HWND hwnd);
// Ask before BeginPaint, which empties the update area.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
// Pairs with GetDC and GetWindowDC.
int ReleaseDC(HWND hwnd, HDC hdc);
HWND WindowFromDC(HDC hdc);

// Focus, activation, capture.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// Cursor.
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
// Icons of a module's resources, drawn at SM_CXICON × SM_CYICON.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
BOOL DestroyIcon(HICON icon);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Works on a count and not a switch, so each hiding call needs a showing call to balance it.
int ShowCursor(BOOL show);

// Caret.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
UINT GetCaretBlinkTime();

// Keyboard.
SHORT GetKeyState(int virtualKey);
// Reads the key as it is now, while GetKeyState answers as of the last input message taken from
// the queue. A handler that asks about Shift or Ctrl for its message wants the latter.
SHORT GetAsyncKeyState(int virtualKey);

// Hooks.
HHOOK SetWindowsHookEx(int type, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
// A hook procedure calls this to let the rest of the chain see the event.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// System.
int GetSystemMetrics(int index);
BOOL MessageBeep(UINT type);
UINT GetDoubleClickTime();

// Rectangles and points.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
// The rectangle calls take null pointers and answer FALSE, apart from IsRectEmpty, which treats
// null as empty.
BOOL CopyRect(LPRECT dst, const RECT* src);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL InflateRect(LPRECT rect, int dx, int dy);
// FALSE can mean an empty result as well as a null argument, here and in UnionRect and
// SubtractRect; `dst` is written in the first case and untouched in the second.
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b);

// The A-suffixed spellings.
inline ATOM RegisterClassA(const WNDCLASSA* wc) {
    return RegisterClass(wc);
}
// The plain structure names are aliases of the A-suffixed ones, so pointers pass through without a
// cast.
inline ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    return RegisterClassEx(wc);
}
inline HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
    return CreateWindowEx(exStyle, className, windowName, style, x, y, width, height, parent, menu,
                          instance, param);
}
inline LRESULT DefWindowProcA(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}
inline LRESULT CallWindowProcA(WNDPROC p, HWND h, UINT m, WPARAM w, LPARAM l) {
    return CallWindowProc(p, h, m, w, l);
}
inline LRESULT SendMessageA(HWND h, UINT m, WPARAM w, LPARAM l) {
    return SendMessage(h, m, w, l);
}
// Forwards directly and touches no state, so it may be called from any thread like PostMessage.
inline BOOL PostMessageA(HWND h, UINT m, WPARAM w, LPARAM l) {
    return PostMessage(h, m, w, l);
}
inline BOOL GetMessageA(LPMSG msg, HWND h, UINT lo, UINT hi) {
    return GetMessage(msg, h, lo, hi);
}
inline BOOL PeekMessageA(LPMSG msg, HWND h, UINT lo, UINT hi, UINT f) {
    return PeekMessage(msg, h, lo, hi, f);
}
inline LRESULT DispatchMessageA(const MSG* msg) {
    return DispatchMessage(msg);
}
inline BOOL SetWindowTextA(HWND h, LPCSTR t) {
    return SetWindowText(h, t);
}
inline int GetWindowTextA(HWND h, LPSTR b, int n) {
    return GetWindowText(h, b, n);
}
inline int GetWindowTextLengthA(HWND h) {
    return GetWindowTextLength(h);
}
// Returns LONG_PTR like the plain call, so a procedure address is not shortened on the way.
inline LONG_PTR GetWindowLongA(HWND h, int i) {
    return GetWindowLong(h, i);
}
inline LONG_PTR SetWindowLongA(HWND h, int i, LONG_PTR v) {
    return SetWindowLong(h, i, v);
}
// The reverse of its neighbours: the A-suffixed name is the real function and the plain one a
// macro. It therefore rewrites the word LoadIcon, member names included, in code that follows this
// header.
#define LoadIcon LoadIconA
inline HCURSOR LoadCursorA(HINSTANCE i, LPCSTR n) {
    return LoadCursor(i, n);
}
inline HHOOK SetWindowsHookExA(int t, HOOKPROC p, HINSTANCE m, DWORD id) {
    return SetWindowsHookEx(t, p, m, id);
}

// Dialogs and message boxes, and menus.
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/menus/menus.h"
