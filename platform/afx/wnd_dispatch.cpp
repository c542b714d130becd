// CWnd's message handling: the window procedure, the table lookup, the one place where
// wParam and lParam are unpacked into the handlers' typed arguments, command routing and
// reflection of child notifications.
#include "platform/afx/dc.h"
#include "platform/afx/module_state.h"
#include "platform/afx/wnd.h"
#include "platform/afx/wnd_state.h"

using kavo::afx::callPmsg;
using kavo::afx::Sig;
using kavo::afx::windowState;

namespace kavo::afx {

// Publishes the message as the current one for Default and GetCurrentMessage while WindowProc
// runs. A handler that sends another message re-enters here, so the outer message is saved and put
// back; without that, a later Default() in the outer handler would process the inner message. The
// depth keeps pumpFilter from freeing temporary wrappers when a handler runs a message loop of its
// own, since handlers further up the stack may still hold them.
LRESULT callWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowState& state = windowState();
    MSG previous = state.current;
    state.current = MSG{hwnd, message, wParam, lParam, GetMessageTime(), {0, 0}};
    ++state.depth;
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    // Runs after WindowProc so that WM_NCDESTROY handlers still find the object bound.
    // PostNcDestroy may delete the object, so wnd is not used past this point and the result is
    // already in a local.
    if (message == WM_NCDESTROY)
        wnd->onNcDestroyed();
    --state.depth;
    state.current = previous;
    return result;
}

} // namespace kavo::afx

namespace {

bool isCtlColor(UINT message) {
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

// The table key of a message: the WM_CTLCOLORxxx messages share WM_CTLCOLOR, reflected or
// not.
UINT tableKey(UINT message) {
    UINT base = message >= WM_REFLECT_BASE ? WM_REFLECT_BASE : 0;
    // WM_CTLCOLOREDIT becomes WM_CTLCOLOR, and WM_REFLECT_BASE + WM_CTLCOLOREDIT becomes
    // WM_REFLECT_BASE + WM_CTLCOLOR; other messages are their own key.
    return isCtlColor(message - base) ? base + WM_CTLCOLOR : message;
}

UINT ctlColorKind(UINT message) {
    UINT raw = message >= WM_REFLECT_BASE ? message - WM_REFLECT_BASE : message;
    // The distance from the first colour message is the CTLCOLOR_xxx kind: WM_CTLCOLOREDIT (0x133)
    // minus WM_CTLCOLORMSGBOX (0x132) gives 1, CTLCOLOR_EDIT. OnCtlColor adds it back to recover
    // the message.
    return raw - WM_CTLCOLORMSGBOX;
}

CWnd* wndOf(WPARAM handle) {
    // May yield a temporary wrapper, which pumpFilter frees once no window procedure is running. A
    // handler must not keep the pointer beyond its call; the same goes for dcOf.
    return CWnd::FromHandle(reinterpret_cast<HWND>(handle));
}
CWnd* wndOf(LPARAM handle) {
    return CWnd::FromHandle(reinterpret_cast<HWND>(handle));
}
CDC* dcOf(WPARAM handle) {
    return CDC::FromHandle(reinterpret_cast<HDC>(handle));
}

// The scroll bar argument of WM_HSCROLL: the sending control's object (any window class; the
// class library passes it typed as a scroll bar).
CScrollBar* scrollBarOf(LPARAM handle) {
    // The object need not really be a CScrollBar, so the pointer is only good for being cast back
    // to CWnd, as scrollDefault does. It is NULL when the window's own scroll bar sent the
    // message.
    return reinterpret_cast<CScrollBar*>(wndOf(handle));
}

} // namespace

LRESULT CALLBACK CWnd::AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& state = windowState();
    CWnd* wnd = FromHandlePermanent(hWnd);
    // The first message for a handle without an object, while a creation is pending, belongs to
    // the window being created. The pending object is cleared before anything is dispatched, so
    // windows made by its handlers are not bound to it, and binding comes first so that those
    // handlers already see m_hWnd.
    if (!wnd && state.creating && !state.creating->m_hWnd) {
        wnd = state.creating;
        state.creating = nullptr;
        kavo::afx::bindWindow(wnd, hWnd);
    }
    if (!wnd)
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    // Holds until this function returns, so PostNcDestroy also runs in the creator's module state.
    AFX_MANAGE_STATE(wnd->GetCreatorModuleState());
    return kavo::afx::callWndProc(wnd, hWnd, message, wParam, lParam);
}

void CWnd::onNcDestroyed() {
    HWND hwnd = m_hWnd;
    // A handler may have unbound the object already; PostNcDestroy is then not called from here.
    if (!hwnd)
        return;
    // Put the replaced procedure back in case the window still answers messages.
    if (m_pfnSuper &&
        reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hwnd, GWL_WNDPROC)) == &CWnd::AfxWndProc)
        ::SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    // If other code has since put its own procedure on the window, the test above leaves that one
    // in place.
    m_pfnSuper = nullptr;
    // Unbinding must precede PostNcDestroy: an override may delete the object, and the destructor
    // destroys a window it is still bound to. No member may be touched after PostNcDestroy.
    Detach();
    PostNcDestroy();
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    // Uses the message as it arrived, so arguments a handler has changed have no effect here. In a
    // reflected handler the current message is still the parent's, because reflection does not
    // pass through callWndProc.
    const MSG& msg = windowState().current;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* CWnd::GetCurrentMessage() {
    // Points at shared state that each nested message overwrites for its duration; copy the MSG to
    // keep it.
    return &windowState().current;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT ignored = 0;
    LRESULT& result = pResult ? *pResult : ignored;
    // Commands and notifications are routed by ID and code through OnCmdMsg, so they never reach
    // the plain message lookup below.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        // A separate answer leaves the caller's result untouched when the notification is
        // declined.
        LRESULT answer = 0;
        if (!OnNotify(wParam, lParam, &answer))
            return FALSE;
        result = answer;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* entry =
        kavo::afx::findMessageEntry(GetMessageMap(), tableKey(message), 0, 0);
    // The original message goes along, not the table key, because ctlColorKind needs it to tell
    // which control colour was asked for.
    return entry ? dispatchEntry(*entry, message, wParam, lParam, &result) : FALSE;
}

BOOL CWnd::dispatchEntry(const AFX_MSGMAP_ENTRY& entry, UINT message, WPARAM wParam, LPARAM lParam,
                         LRESULT* pResult) {
    // The stored pointer has lost its real type; nSig alone says which one to call it with. The
    // types given to callPmsg must therefore match the handler's declaration exactly. TRUE means
    // handled, FALSE sends the message on to default processing.
    AFX_PMSG fn = entry.pfn;
    LRESULT& result = *pResult;
    switch (entry.nSig) {
    case Sig::Void:
        callPmsg<void>(this, fn);
        result = 0;
        return TRUE;
    case Sig::BoolVoid:
        result = callPmsg<BOOL>(this, fn);
        return TRUE;
    case Sig::Create:
        result = callPmsg<int, LPCREATESTRUCT>(this, fn, reinterpret_cast<LPCREATESTRUCT>(lParam));
        return TRUE;
    case Sig::EraseBkgnd:
        result = callPmsg<BOOL, CDC*>(this, fn, dcOf(wParam));
        return TRUE;
    case Sig::Timer:
        callPmsg<void, UINT_PTR>(this, fn, UINT_PTR(wParam));
        result = 0;
        return TRUE;
    case Sig::Size:
        callPmsg<void, UINT, int, int>(this, fn, UINT(wParam), int(LOWORD(lParam)),
                                       int(HIWORD(lParam)));
        result = 0;
        return TRUE;
    case Sig::Mouse:
        // Coordinates are signed: a low word of 0xFFFB is -5, as happens with the mouse captured
        // left of the client area. LOWORD would give 65531.
        callPmsg<void, UINT, CPoint>(this, fn, UINT(wParam),
                                     CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        result = 0;
        return TRUE;
    case Sig::SetCursor:
        // Sign extension keeps negative hit codes comparable: 0xFFFF becomes -1 and then
        // 0xFFFFFFFF, equal to UINT(HTTRANSPARENT).
        result = callPmsg<BOOL, CWnd*, UINT, UINT>(this, fn, wndOf(wParam),
                                                   UINT(SHORT(LOWORD(lParam))), HIWORD(lParam));
        return TRUE;
    case Sig::CtlColor:
        result = reinterpret_cast<LRESULT>(callPmsg<HBRUSH, CDC*, CWnd*, UINT>(
            this, fn, dcOf(wParam), wndOf(lParam), ctlColorKind(message)));
        return TRUE;
    case Sig::CtlColorReflect: {
        // A NULL brush declines: the parent colours the child itself.
        HBRUSH brush = callPmsg<HBRUSH, CDC*, UINT>(this, fn, dcOf(wParam), ctlColorKind(message));
        if (!brush)
            return FALSE;
        result = reinterpret_cast<LRESULT>(brush);
        return TRUE;
    }
    case Sig::DrawItem:
        callPmsg<void, int, LPDRAWITEMSTRUCT>(this, fn, int(wParam),
                                              reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        // The handler returns nothing, but the sender of WM_DRAWITEM expects TRUE once the item is
        // drawn.
        result = TRUE;
        return TRUE;
    case Sig::DrawItemReflect:
        callPmsg<void, LPDRAWITEMSTRUCT>(this, fn, reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        result = TRUE;
        return TRUE;
    case Sig::Scroll:
        // The position has only 16 bits, so it cannot exceed 65535 whatever the scroll range.
        callPmsg<void, UINT, UINT, CScrollBar*>(this, fn, LOWORD(wParam), HIWORD(wParam),
                                                scrollBarOf(lParam));
        result = 0;
        return TRUE;
    case Sig::ScrollReflect:
        callPmsg<void, UINT, UINT>(this, fn, LOWORD(wParam), HIWORD(wParam));
        result = 0;
        return TRUE;
    case Sig::ContextMenu:
        // A menu asked for from the keyboard arrives with lParam -1, which unpacks to the point
        // (-1, -1).
        callPmsg<void, CWnd*, CPoint>(this, fn, wndOf(wParam),
                                      CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        result = 0;
        return TRUE;
    case Sig::Activate:
        callPmsg<void, UINT, CWnd*, BOOL>(this, fn, LOWORD(wParam), wndOf(lParam),
                                          HIWORD(wParam) ? TRUE : FALSE);
        result = 0;
        return TRUE;
    case Sig::Window:
        callPmsg<void, CWnd*>(this, fn, wndOf(wParam));
        result = 0;
        return TRUE;
    case Sig::Key:
        // The flags are the upper half of lParam, so the previous key state, bit 30 there, is
        // 0x4000 in nFlags.
        callPmsg<void, UINT, UINT, UINT>(this, fn, UINT(wParam), LOWORD(lParam), HIWORD(lParam));
        result = 0;
        return TRUE;
    case Sig::Message:
        result = callPmsg<LRESULT, WPARAM, LPARAM>(this, fn, wParam, lParam);
        return TRUE;
    // These kinds are not unpacked from a window message; finding one here counts as unhandled.
    case Sig::CommandRange:
    case Sig::Notify:
    case Sig::End:
        break;
    }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    int code = HIWORD(wParam);
    auto control = reinterpret_cast<HWND>(lParam);
    // Menus and accelerators send no control handle and go straight to OnCmdMsg. A control without
    // a permanent object is skipped too, since a temporary one would have no handlers of its own.
    if (control) {
        CWnd* child = FromHandlePermanent(control);
        if (child && child->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    CWnd* child = FromHandlePermanent(header->hwndFrom);
    if (child && child->OnChildNotify(WM_NOTIFY, header->idFrom, lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify{pResult, header};
    // The code takes the low word and WM_NOTIFY the high word, which keeps notifications apart
    // from WM_COMMAND codes: NM_CLICK (-2) gives 0x004EFFFE.
    return OnCmdMsg(UINT(header->idFrom), int(MAKELONG(WORD(header->code), WM_NOTIFY)), &notify,
                    nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    case WM_COMMAND:
        // Looked up under ID 0, not the control's ID, with the reflected message in the high word
        // and the control's code in the low word.
        return OnCmdMsg(0, int(MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND)), nullptr,
                        nullptr);
    case WM_NOTIFY: {
        // The header must not be NULL here; OnNotify has checked it before offering the message.
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        LRESULT ignored = 0;
        AFX_NOTIFY notify{pResult ? pResult : &ignored, header};
        return OnCmdMsg(0, int(MAKELONG(WORD(header->code), WM_REFLECT_BASE + WM_NOTIFY)), &notify,
                        nullptr);
    }
    case WM_DRAWITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The offset selects the child's reflected entries. Under the plain message the child
        // would run its ordinary handler, and CWnd's version of that would offer the message to
        // the same child again without end.
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    default:
        if (isCtlColor(message))
            return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
        return FALSE;
    }
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// The default handlers.

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

int CWnd::OnCreate(LPCREATESTRUCT) {
    // This handler and the simple ones below ignore their arguments because Default takes the
    // message from the window state. CWnd's table does not list them, so they run when a derived
    // handler calls its base; a plain CWnd goes directly to DefWindowProc.
    return int(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnClose() {
    // The platform's default processing of WM_CLOSE destroys the window, so an override that skips
    // this call keeps it open.
    Default();
}
void CWnd::OnPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return BOOL(Default());
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return BOOL(Default());
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
BOOL CWnd::OnQueryNewPalette() {
    return BOOL(Default());
}
void CWnd::OnPaletteChanged(CWnd*) {
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // Rebuilds the message from the arguments instead of calling Default, so a derived handler can
    // pass on different ones. Kind 1 gives 0x133, WM_CTLCOLOREDIT.
    UINT message = WM_CTLCOLORMSGBOX + nCtlColor;
    auto wParam = reinterpret_cast<WPARAM>(pDC ? pDC->m_hDC : nullptr);
    auto lParam = reinterpret_cast<LPARAM>(pWnd ? pWnd->m_hWnd : nullptr);
    LRESULT result = 0;
    // Looked up again by handle because pWnd may be a temporary wrapper, which has no reflected
    // handlers.
    if (CWnd* child = pWnd ? FromHandlePermanent(pWnd->m_hWnd) : nullptr)
        if (child->OnChildNotify(message, wParam, lParam, &result))
            return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(DefWindowProc(message, wParam, lParam));
}

void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    auto lParam = reinterpret_cast<LPARAM>(lpDrawItemStruct);
    LRESULT result = 0;
    if (CWnd* child = lpDrawItemStruct ? FromHandlePermanent(lpDrawItemStruct->hwndItem) : nullptr)
        if (child->OnChildNotify(WM_DRAWITEM, WPARAM(nIDCtl), lParam, &result))
            return;
    // Reached when the child declines, and also for menu items, whose hwndItem holds a menu handle
    // rather than a control's.
    DefWindowProc(WM_DRAWITEM, WPARAM(nIDCtl), lParam);
}

namespace {

void scrollDefault(CWnd* self, UINT message, UINT code, UINT pos, CScrollBar* bar) {
    // Reverses the unpacking in dispatchEntry; both values are cut to 16 bits, so a position of
    // 70000 would become 4464.
    WPARAM wParam = MAKEWPARAM(WORD(code), WORD(pos));
    HWND control = bar ? reinterpret_cast<CWnd*>(bar)->m_hWnd : nullptr;
    auto lParam = reinterpret_cast<LPARAM>(control);
    LRESULT result = 0;
    // With no bar the handle is NULL, no child is found and the window's own default processing
    // runs. The child's result is dropped, as the scroll handlers return nothing.
    if (CWnd* child = CWnd::FromHandlePermanent(control))
        if (child->OnChildNotify(message, wParam, lParam, &result))
            return;
    self->DefWindowProc(message, wParam, lParam);
}

} // namespace

void CWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    scrollDefault(this, WM_HSCROLL, nSBCode, nPos, pScrollBar);
}

void CWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    scrollDefault(this, WM_VSCROLL, nSBCode, nPos, pScrollBar);
}
