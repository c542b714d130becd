// CWnd: binding to handles, creation, subclassing and the plain window calls.
#include "platform/afx/wnd.h"
#include "platform/afx/dc.h"
#include "platform/afx/font.h"
#include "platform/afx/module_state.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd_state.h"

#include <cstdio>
#include <set>
#include <string>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace kavo::afx {

// One state per thread: a CWnd bound on one thread is not found by FromHandle on another, which
// would make a temporary wrapper instead.
WindowState& windowState() {
    static thread_local WindowState state;
    return state;
}

// Makes wnd the permanent object of hwnd on this thread. Nothing is checked here; Attach does its
// checks before calling.
void bindWindow(CWnd* wnd, HWND hwnd) {
    wnd->m_hWnd = hwnd;
    windowState().windows.attach(hwnd, wnd);
    installPumpHook();
}

std::size_t temporaryWindowCount() {
    return windowState().windows.temporaryCount();
}

namespace {

constexpr char kDefaultClass[] = "AfxWnd";

// Registers the class unless it exists (the window system forgets application classes
// when it is reset).
void ensureClass(LPCSTR name, UINT style, HCURSOR cursor, HBRUSH background, HICON icon) {
    WNDCLASS existing{};
    if (GetClassInfo(nullptr, name, &existing))
        return;
    WNDCLASS wc{};
    // CS_GLOBALCLASS lets windows be created from the class whichever module's instance handle is
    // passed.
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = &CWnd::AfxWndProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

} // namespace

// Checks the registration at each call, so the class comes back after a reset of the window
// system.
LPCSTR defaultWindowClass() {
    ensureClass(kDefaultClass, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursor(nullptr, IDC_ARROW),
                nullptr, nullptr);
    return kDefaultClass;
}

} // namespace kavo::afx

using kavo::afx::windowState;

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    // The set is never freed and its nodes do not move, so the returned name stays valid for the
    // life of the process.
    static std::set<std::string>* names = new std::set<std::string>;
    char name[96];
    // The same style and handles always give the same name and so share one class. With 64-bit
    // pointers the text needs at most about 69 characters (4 + 8 + 3 * 19), well within the
    // buffer.
    std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor),
                  static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    LPCSTR stable = names->insert(name).first->c_str();
    kavo::afx::ensureClass(stable, nClassStyle, hCursor, hbrBackground, hIcon);
    return stable;
}

CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

// Remembers the module state current at construction, so an object belongs to the module that was
// active when it was made.
CWnd::CWnd() : m_pCreatorModuleState(AfxGetModuleState()) {}

CWnd::~CWnd() {
    // Only the permanent object takes its window down with it. A temporary wrapper also has m_hWnd
    // set but fails this test, so deleting it leaves the window alone. Derived parts are already
    // gone here, so messages sent during the destruction reach only CWnd's own overrides.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        if (IsWindow(m_hWnd))
            DestroyWindow();
        // If the handle is still set, drop it from the map, which would otherwise keep a pointer
        // to a dead object.
        if (m_hWnd)
            Detach();
    }
}

// Never creates a wrapper: NULL means that no object on this thread is permanently bound to the
// handle.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    return hWnd ? windowState().windows.permanent(hWnd) : nullptr;
}

// Looks for the permanent object, then for an existing temporary one, and only then makes a new
// wrapper. NULL comes back only for a NULL handle. The map owns the wrapper, so the caller must
// not delete it.
CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!hWnd)
        return nullptr;
    auto& map = windowState().windows;
    if (CWnd* wnd = map.permanent(hWnd))
        return wnd;
    if (CWnd* wnd = map.temporary(hWnd))
        return wnd;
    auto wnd = std::make_unique<CWnd>();
    // Sets the handle directly rather than through Attach, which would make the wrapper permanent
    // and have its destructor destroy the window.
    wnd->m_hWnd = hWnd;
    kavo::afx::installPumpHook();
    return map.addTemporary(hWnd, std::move(wnd));
}

// Refuses when this object already has a window, when the handle is NULL or dead, or when another
// object on this thread is permanently bound to it. The window procedure stays as it was, so
// messages are not routed to the object; SubclassWindow adds that.
BOOL CWnd::Attach(HWND hWndNew) {
    if (m_hWnd || !hWndNew || !IsWindow(hWndNew) || FromHandlePermanent(hWndNew))
        return FALSE;
    kavo::afx::bindWindow(this, hWndNew);
    return TRUE;
}

// Unbinds without destroying the window or restoring its procedure. The caller gets the handle, or
// NULL if there was none.
HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (hwnd)
        windowState().windows.detach(hwnd, this);
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // Bind first: a message may arrive as soon as the procedure is replaced, and it must find this
    // object in the map.
    if (!Attach(hWnd))
        return FALSE;
    auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc)));
    // A window that already ran AfxWndProc leaves m_pfnSuper untouched, so AfxWndProc is never
    // recorded as its own predecessor.
    if (previous != &CWnd::AfxWndProc)
        m_pfnSuper = previous;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (!pParent)
        return FALSE;
    HWND item = ::GetDlgItem(pParent->m_hWnd, int(nID));
    return item ? SubclassWindow(item) : FALSE;
}

// Undoes SubclassWindow. Without a saved procedure it changes nothing and returns NULL, and the
// object stays bound. The old procedure goes back before Detach, which clears the handle needed
// for that.
HWND CWnd::UnsubclassWindow() {
    if (!m_hWnd || !m_pfnSuper)
        return nullptr;
    ::SetWindowLongPtr(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// Fills in the default class only when none was named. Overrides may edit cs, and CreateEx uses
// the edited values; returning FALSE cancels the creation.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass)
        cs.lpszClass = kavo::afx::defaultWindowClass();
    return TRUE;
}

// Always adds WS_CHILD, whatever the style given; the last argument is ignored.
BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void*) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    // Turns edges into a position and size: (10, 20, 110, 70) becomes 100 by 50 at (10, 20). For a
    // child window the menu argument carries the control id, hence the cast of nID.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

// All the other creation calls end here. It fails if the object already has a window, if
// PreCreateWindow declines or if the system creates none.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam) {
    if (m_hWnd)
        return FALSE;
    // The values follow the order of the structure's fields, which puts height before width and y
    // before x.
    CREATESTRUCT cs{
        lpParam, AfxGetInstanceHandle(), nIDorHMenu,     hWndParent,    nHeight,  nWidth, y,
        x,       LONG(dwStyle),          lpszWindowName, lpszClassName, dwExStyle};
    if (!PreCreateWindow(cs))
        return FALSE;
    auto& state = windowState();
    // Creations can nest when a handler makes another window while this one is being created, so
    // the outer object is saved. It is put back only if the slot still names this object.
    CWnd* previous = state.creating;
    state.creating = this;
    HWND hwnd =
        ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, DWORD(cs.style), cs.x, cs.y,
                         cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    if (state.creating == this)
        state.creating = previous;
    if (!hwnd)
        return FALSE;
    // A class of another procedure (a standard control): subclass it now that it exists.
    if (!m_hWnd)
        SubclassWindow(hwnd);
    // Also FALSE when the window exists but this object did not end up bound to it.
    return m_hWnd == hwnd;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    // Take the handle and the binding now: messages sent during the destruction may clear m_hWnd.
    HWND hwnd = m_hWnd;
    bool permanent = FromHandlePermanent(hwnd) == this;
    BOOL result = ::DestroyWindow(hwnd);
    // A window that was attached without its messages never tells us it is gone.
    if (permanent && m_hWnd == hwnd && !IsWindow(hwnd))
        Detach();
    return result;
}

// This and the other lookups below that return CWnd* go through FromHandle: the result may be a
// temporary wrapper, and is NULL when the system finds no window.
CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}
CWnd* CWnd::GetDlgItem(int nID) const {
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}
// Gives the raw handle, so no wrapper is made.
void CWnd::GetDlgItem(int nID, HWND* phWnd) const {
    *phWnd = ::GetDlgItem(m_hWnd, nID);
}
int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}
CWnd* CWnd::GetWindow(UINT nCmd) const {
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}
// GA_ROOT climbs the chain of parents but not of owners, so an owned popup is its own top-level
// window.
CWnd* CWnd::GetTopLevelParent() const {
    return FromHandle(::GetAncestor(m_hWnd, GA_ROOT));
}
BOOL CWnd::IsChild(const CWnd* pWnd) const {
    return pWnd ? ::IsChild(m_hWnd, pWnd->m_hWnd) : FALSE;
}
CWnd* CWnd::GetDesktopWindow() {
    return FromHandle(::GetDesktopWindow());
}
CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}
CWnd* CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}
CWnd* CWnd::GetActiveWindow() {
    return FromHandle(::GetActiveWindow());
}
CWnd* CWnd::GetForegroundWindow() {
    return FromHandle(::GetForegroundWindow());
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    ::GetClientRect(m_hWnd, lpRect);
}
void CWnd::GetWindowRect(LPRECT lpRect) const {
    ::GetWindowRect(m_hWnd, lpRect);
}
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
               lpRect->bottom - lpRect->top, bRepaint);
}
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // A NULL pWndInsertAfter is the same value as HWND_TOP, so the window goes to the top of the Z
    // order unless nFlags has SWP_NOZORDER.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy,
                          nFlags);
}
void CWnd::ScreenToClient(LPPOINT lpPoint) const {
    ::ScreenToClient(m_hWnd, lpPoint);
}
// Converts the two corners as points, relying on left, top and right, bottom lying next to each
// other in RECT.
void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}
void CWnd::ClientToScreen(LPPOINT lpPoint) const {
    ::ClientToScreen(m_hWnd, lpPoint);
}
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

// Returns whether the window was visible before, not whether the call succeeded.
BOOL CWnd::ShowWindow(int nCmdShow) {
    return ::ShowWindow(m_hWnd, nCmdShow);
}
BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}
// Returns nonzero if the window was disabled before the call.
BOOL CWnd::EnableWindow(BOOL bEnable) {
    return ::EnableWindow(m_hWnd, bEnable);
}
BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}
DWORD CWnd::GetStyle() const {
    return DWORD(::GetWindowLong(m_hWnd, GWL_STYLE));
}
DWORD CWnd::GetExStyle() const {
    return DWORD(::GetWindowLong(m_hWnd, GWL_EXSTYLE));
}
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD style = GetStyle();
    // Removal comes first, so a bit in both masks ends up set: style 5, remove 1, add 3 gives 7.
    DWORD next = (style & ~dwRemove) | dwAdd;
    if (next == style)
        return FALSE;
    ::SetWindowLong(m_hWnd, GWL_STYLE, LONG_PTR(next));
    // The new style bits may need a frame change or similar to show; callers ask for it through
    // nFlags. The fixed flags keep size, place, order and activation, so the zeros are ignored.
    if (nFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}
void CWnd::SetWindowText(LPCSTR lpszString) {
    ::SetWindowText(m_hWnd, lpszString);
}
int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}
void CWnd::GetWindowText(CString& rString) const {
    // The length leaves out the terminator, so the limit passed is one more: "abc" has length 3
    // and needs 4. ReleaseBuffer then sets the string's length from the text actually copied.
    int length = ::GetWindowTextLength(m_hWnd);
    ::GetWindowText(m_hWnd, rString.GetBuffer(length), length + 1);
    rString.ReleaseBuffer();
}
int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLength(m_hWnd);
}
void CWnd::SetDlgItemText(int nID, LPCSTR lpszString) {
    if (HWND item = ::GetDlgItem(m_hWnd, nID))
        ::SetWindowText(item, lpszString);
}
int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const {
    HWND item = ::GetDlgItem(m_hWnd, nID);
    if (!item) {
        // A missing control gives an empty string rather than leaving old text in the caller's
        // buffer.
        if (lpStr && nMaxCount > 0)
            lpStr[0] = '\0';
        return 0;
    }
    return ::GetWindowText(item, lpStr, nMaxCount);
}
int CWnd::GetDlgItemText(int nID, CString& rString) const {
    // Cleared first, so a missing control gives an empty string and 0.
    rString.Empty();
    if (HWND item = ::GetDlgItem(m_hWnd, nID))
        FromHandle(item)->GetWindowText(rString);
    return rString.GetLength();
}
// A NULL pFont selects the system font. The control does not take ownership, so the font must
// outlive its use there.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}
CFont* CWnd::GetFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

// Marks the whole client area; the painting waits for WM_PAINT, which UpdateWindow sends at once.
void CWnd::Invalidate(BOOL bErase) {
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}
void CWnd::ValidateRect(LPCRECT lpRect) {
    ::ValidateRect(m_hWnd, lpRect);
}
void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}
// Pair each GetDC or GetWindowDC with a ReleaseDC on the same window.
CDC* CWnd::GetDC() {
    return CDC::FromHandle(::GetDC(m_hWnd));
}
CDC* CWnd::GetWindowDC() {
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}
int CWnd::ReleaseDC(CDC* pDC) {
    return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0;
}
BOOL CWnd::ShowCaret() {
    return ::ShowCaret(m_hWnd);
}
// Hiding is cumulative: two calls need two ShowCaret calls before the caret shows again.
BOOL CWnd::HideCaret() {
    return ::HideCaret(m_hWnd);
}

// Without lpfnTimer the window gets WM_TIMER messages. Reusing an id replaces that timer.
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd, nIDEvent);
}
// Returns the window that had the focus before, or NULL if there was none.
CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}
BOOL CWnd::SetForegroundWindow() {
    return ::SetForegroundWindow(m_hWnd);
}
void CWnd::BringWindowToTop() {
    ::BringWindowToTop(m_hWnd);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}
// Returns before the message is handled, so anything the parameters point to must still be alive
// when it is.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}
// Goes depth first, each child before its own children: with A holding A1, and B next to A, the
// order is A, A1, B. Without bDeep only A and B get the message. The window itself does not.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) const {
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::SendMessage(child, message, wParam, lParam);
        // Children without an object of their own get a temporary wrapper here, just to carry the
        // recursion.
        if (bDeep)
            FromHandle(child)->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}
