#pragma once
// Message tables. Each class that answers messages declares a table with
// DECLARE_MESSAGE_MAP() next to its class and fills it between BEGIN_MESSAGE_MAP and
// END_MESSAGE_MAP; a lookup walks the tables from the most derived class to CCmdTarget and
// takes the first entry that matches. Handlers are ordinary member functions with typed
// arguments: every entry records the kind of its handler (kavo::afx::Sig), and one place
// (CWnd's message dispatch) unpacks wParam and lParam once per kind and calls it.
//
// The tables are constant and built on first use; user-interface thread.

#include "platform/afx/point.h"
#include "platform/win32.h"

class CCmdTarget;
class CDC;
class CWnd;
class CScrollBar;

// Reflected messages: a parent offers notifications of a child to the child's own table
// under WM_REFLECT_BASE + the message before it handles them itself.
constexpr UINT WM_REFLECT_BASE = 0xBC00;
// The one table key under which all the WM_CTLCOLORxxx messages are looked up; the kind
// (CTLCOLOR_MSGBOX...) is the handler's third argument.
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;
constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
constexpr UINT WM_PALETTECHANGED = 0x0311;
// The notification code of a menu or accelerator command.
constexpr UINT CN_COMMAND = 0;

#define afx_msg

using AFX_PMSG = void (CCmdTarget::*)();

namespace kavo::afx {

// The handler kinds: how a message's wParam and lParam become the handler's arguments.
enum class Sig : UINT {
    End = 0,
    Void,            // void ()                              OnPaint, ON_COMMAND, ON_CONTROL
    BoolVoid,        // BOOL ()                              OnQueryNewPalette, ..._REFLECT_EX
    Create,          // int (LPCREATESTRUCT)
    EraseBkgnd,      // BOOL (CDC*)
    Timer,           // void (UINT_PTR)
    Size,            // void (UINT nType, int cx, int cy)
    Mouse,           // void (UINT nFlags, CPoint)
    SetCursor,       // BOOL (CWnd*, UINT nHitTest, UINT message)
    CtlColor,        // HBRUSH (CDC*, CWnd*, UINT nCtlColor)
    CtlColorReflect, // HBRUSH (CDC*, UINT nCtlColor)
    DrawItem,        // void (int nIDCtl, LPDRAWITEMSTRUCT)
    DrawItemReflect, // void (LPDRAWITEMSTRUCT)
    Scroll,          // void (UINT nSBCode, UINT nPos, CScrollBar*)
    ScrollReflect,   // void (UINT nSBCode, UINT nPos)
    ContextMenu,     // void (CWnd*, CPoint)
    Activate,        // void (UINT nState, CWnd* pWndOther, BOOL bMinimized)
    Window,          // void (CWnd*)                         OnSetFocus, OnKillFocus, ...
    Key,             // void (UINT nChar, UINT nRepCnt, UINT nFlags)
    Message,         // LRESULT (WPARAM, LPARAM)             ON_MESSAGE
    CommandRange,    // void (UINT nID)                      ON_COMMAND_RANGE
    Notify,          // void (NMHDR*, LRESULT*)              ON_NOTIFY, ON_NOTIFY_REFLECT
};

// A handler as the table stores it, and back (a round trip through one member pointer type,
// which the language allows).
#pragma GCC diagnostic push
// The explicit template arguments make the compiler check the handler's signature against
// its kind.
#pragma GCC diagnostic ignored "-Wcast-function-type"
template <class R, class T, class... A> AFX_PMSG toPmsg(R (T::*handler)(A...)) {
    return reinterpret_cast<AFX_PMSG>(static_cast<R (CCmdTarget::*)(A...)>(handler));
}

template <class R, class... A> R callPmsg(CCmdTarget* target, AFX_PMSG handler, A... args) {
    return (target->*reinterpret_cast<R (CCmdTarget::*)(A...)>(handler))(args...);
}
#pragma GCC diagnostic pop

} // namespace kavo::afx

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;   // notification code (WM_COMMAND, WM_NOTIFY, reflected notifications)
    UINT nID;     // first control or command id
    UINT nLastID; // last id of a range; nID for one id
    kavo::afx::Sig nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)(); // NULL for the root table
    const AFX_MSGMAP_ENTRY* lpEntries;    // ends with an entry of kind Sig::End
};

// What WM_NOTIFY handlers receive through OnCmdMsg's pExtra.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

namespace kavo::afx {

// The first entry of `map` or its bases for the message, code and id; NULL when none.
const AFX_MSGMAP_ENTRY* findMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

} // namespace kavo::afx

#define DECLARE_MESSAGE_MAP()                                                                      \
public:                                                                                            \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;                                              \
                                                                                                   \
protected:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        using ThisClass = theClass;                                                                \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, 0, kavo::afx::Sig::End, nullptr }                                                   \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries};                     \
    return &map;                                                                                   \
    }

// One entry for `message` whose handler has kind `sig` and the return and argument types
// that follow.
#define KAVO_MSG_ENTRY(message, code, id, lastId, sig, fn, ...)                                    \
    {message,                                                                                      \
     code,                                                                                         \
     id,                                                                                           \
     lastId,                                                                                       \
     kavo::afx::Sig::sig,                                                                          \
     kavo::afx::toPmsg<__VA_ARGS__>(&ThisClass::fn)},

#define ON_WM_CREATE()                                                                             \
    KAVO_MSG_ENTRY(WM_CREATE, 0, 0, 0, Create, OnCreate, int, ThisClass, LPCREATESTRUCT)
#define ON_WM_DESTROY() KAVO_MSG_ENTRY(WM_DESTROY, 0, 0, 0, Void, OnDestroy, void, ThisClass)
#define ON_WM_CLOSE() KAVO_MSG_ENTRY(WM_CLOSE, 0, 0, 0, Void, OnClose, void, ThisClass)
#define ON_WM_PAINT() KAVO_MSG_ENTRY(WM_PAINT, 0, 0, 0, Void, OnPaint, void, ThisClass)
#define ON_WM_ERASEBKGND()                                                                         \
    KAVO_MSG_ENTRY(WM_ERASEBKGND, 0, 0, 0, EraseBkgnd, OnEraseBkgnd, BOOL, ThisClass, CDC*)
#define ON_WM_TIMER() KAVO_MSG_ENTRY(WM_TIMER, 0, 0, 0, Timer, OnTimer, void, ThisClass, UINT_PTR)
#define ON_WM_SIZE() KAVO_MSG_ENTRY(WM_SIZE, 0, 0, 0, Size, OnSize, void, ThisClass, UINT, int, int)
#define KAVO_MOUSE_ENTRY(message, fn)                                                              \
    KAVO_MSG_ENTRY(message, 0, 0, 0, Mouse, fn, void, ThisClass, UINT, CPoint)
#define ON_WM_MOUSEMOVE() KAVO_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() KAVO_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() KAVO_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() KAVO_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() KAVO_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() KAVO_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_SETCURSOR()                                                                          \
    KAVO_MSG_ENTRY(WM_SETCURSOR, 0, 0, 0, SetCursor, OnSetCursor, BOOL, ThisClass, CWnd*, UINT,    \
                   UINT)
#define ON_WM_CTLCOLOR()                                                                           \
    KAVO_MSG_ENTRY(WM_CTLCOLOR, 0, 0, 0, CtlColor, OnCtlColor, HBRUSH, ThisClass, CDC*, CWnd*, UINT)
#define ON_WM_CTLCOLOR_REFLECT()                                                                   \
    KAVO_MSG_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, CtlColorReflect, CtlColor, HBRUSH,      \
                   ThisClass, CDC*, UINT)
#define ON_WM_DRAWITEM()                                                                           \
    KAVO_MSG_ENTRY(WM_DRAWITEM, 0, 0, 0, DrawItem, OnDrawItem, void, ThisClass, int,               \
                   LPDRAWITEMSTRUCT)
#define ON_WM_DRAWITEM_REFLECT()                                                                   \
    KAVO_MSG_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0, DrawItemReflect, DrawItem, void,        \
                   ThisClass, LPDRAWITEMSTRUCT)
#define ON_WM_HSCROLL()                                                                            \
    KAVO_MSG_ENTRY(WM_HSCROLL, 0, 0, 0, Scroll, OnHScroll, void, ThisClass, UINT, UINT, CScrollBar*)
#define ON_WM_VSCROLL()                                                                            \
    KAVO_MSG_ENTRY(WM_VSCROLL, 0, 0, 0, Scroll, OnVScroll, void, ThisClass, UINT, UINT, CScrollBar*)
#define ON_WM_HSCROLL_REFLECT()                                                                    \
    KAVO_MSG_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0, ScrollReflect, HScroll, void, ThisClass, \
                   UINT, UINT)
#define ON_WM_VSCROLL_REFLECT()                                                                    \
    KAVO_MSG_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, 0, 0, 0, ScrollReflect, VScroll, void, ThisClass, \
                   UINT, UINT)
#define ON_WM_CONTEXTMENU()                                                                        \
    KAVO_MSG_ENTRY(WM_CONTEXTMENU, 0, 0, 0, ContextMenu, OnContextMenu, void, ThisClass, CWnd*,    \
                   CPoint)
#define ON_WM_ACTIVATE()                                                                           \
    KAVO_MSG_ENTRY(WM_ACTIVATE, 0, 0, 0, Activate, OnActivate, void, ThisClass, UINT, CWnd*, BOOL)
#define ON_WM_SETFOCUS()                                                                           \
    KAVO_MSG_ENTRY(WM_SETFOCUS, 0, 0, 0, Window, OnSetFocus, void, ThisClass, CWnd*)
#define ON_WM_KILLFOCUS()                                                                          \
    KAVO_MSG_ENTRY(WM_KILLFOCUS, 0, 0, 0, Window, OnKillFocus, void, ThisClass, CWnd*)
#define ON_WM_CHAR()                                                                               \
    KAVO_MSG_ENTRY(WM_CHAR, 0, 0, 0, Key, OnChar, void, ThisClass, UINT, UINT, UINT)
#define ON_WM_KEYDOWN()                                                                            \
    KAVO_MSG_ENTRY(WM_KEYDOWN, 0, 0, 0, Key, OnKeyDown, void, ThisClass, UINT, UINT, UINT)
#define ON_WM_KEYUP()                                                                              \
    KAVO_MSG_ENTRY(WM_KEYUP, 0, 0, 0, Key, OnKeyUp, void, ThisClass, UINT, UINT, UINT)
#define ON_WM_QUERYNEWPALETTE()                                                                    \
    KAVO_MSG_ENTRY(WM_QUERYNEWPALETTE, 0, 0, 0, BoolVoid, OnQueryNewPalette, BOOL, ThisClass)
#define ON_WM_PALETTECHANGED()                                                                     \
    KAVO_MSG_ENTRY(WM_PALETTECHANGED, 0, 0, 0, Window, OnPaletteChanged, void, ThisClass, CWnd*)

#define ON_MESSAGE(message, memberFxn)                                                             \
    KAVO_MSG_ENTRY(message, 0, 0, 0, Message, memberFxn, LRESULT, ThisClass, WPARAM, LPARAM)
#define ON_COMMAND(id, memberFxn)                                                                  \
    KAVO_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, Void, memberFxn, void, ThisClass)
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                    \
    KAVO_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, CommandRange, memberFxn, void, ThisClass,   \
                   UINT)
#define ON_CONTROL(code, id, memberFxn)                                                            \
    KAVO_MSG_ENTRY(WM_COMMAND, code, id, id, Void, memberFxn, void, ThisClass)
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)                                              \
    KAVO_MSG_ENTRY(WM_COMMAND, code, id, idLast, CommandRange, memberFxn, void, ThisClass, UINT)
// The child's own handler of its notification; the parent no longer sees it.
#define ON_CONTROL_REFLECT(code, memberFxn)                                                        \
    KAVO_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, Void, memberFxn, void, ThisClass)
// As ON_CONTROL_REFLECT; the handler returns TRUE to keep the notification from the parent.
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                                                     \
    KAVO_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, BoolVoid, memberFxn, BOOL, ThisClass)
#define ON_NOTIFY(code, id, memberFxn)                                                             \
    KAVO_MSG_ENTRY(WM_NOTIFY, code, id, id, Notify, memberFxn, void, ThisClass, NMHDR*, LRESULT*)
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                         \
    KAVO_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, Notify, memberFxn, void, ThisClass,    \
                   NMHDR*, LRESULT*)

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
