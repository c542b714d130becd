#pragma once
// CWnd: the class library's window. A CWnd is bound to at most one window handle; the
// window's messages reach WindowProc, which looks them up in the message tables (OnWndMsg)
// and hands the rest to DefWindowProc: the window procedure that was there before the
// object subclassed the window, or the platform's default.
//
// Ownership: the object belongs to whoever made it. Destroying the window does not delete
// the object (PostNcDestroy does nothing; a class that owns itself overrides it). Deleting
// the object destroys a window it is still bound to.
//
// Notifications of child windows (WM_COMMAND, WM_NOTIFY, WM_CTLCOLORxxx, WM_DRAWITEM,
// WM_HSCROLL, WM_VSCROLL) are offered to the child's object first (OnChildNotify, which
// looks in the child's table under WM_REFLECT_BASE + the message); the parent handles what
// the child declines.
//
// Module state: an object handles its window's messages in the module state that was current
// when the object was made (a control module's windows find that module's resources and
// application object, whoever's loop dispatches their input).
//
// Pre-translation: each message a loop takes is shown to PreTranslateMessage of the class
// library windows from the target window up to its top-level window before it is
// dispatched; the first that returns TRUE swallows it (kavo::afx::pumpFilter).
//
// User-interface thread only.

#include "platform/afx/afx_string.h"
#include "platform/afx/cmd_target.h"
#include "platform/afx/rect.h"

#include <memory>

class CDC;
struct AFX_MODULE_STATE;
class CFont;
class CMenu;
class CScrollBar;

namespace kavo::afx {
class ControlSite;
struct ControlSiteDeleter {
    void operator()(ControlSite* site) const;
};
} // namespace kavo::afx

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The permanent object of the window, else a temporary one (see handle_map.h); NULL for
    // a NULL handle.
    static CWnd* FromHandle(HWND hWnd);
    // The object bound to the window by Attach, Create or subclassing, else NULL.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Binds the object to the window without taking its messages. FALSE when either is
    // bound already.
    BOOL Attach(HWND hWndNew);
    HWND Detach();

    // Takes the window's messages: the object's procedure replaces the window's, and the
    // replaced one becomes the default processing. FALSE when the window already has an
    // object.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Puts the replaced procedure back and unbinds; the handle, or NULL when not subclassed.
    HWND UnsubclassWindow();

    // A NULL class name takes the class library's own window class, whose windows bring
    // every message to the object from WM_NCCREATE on. A window of another class (a standard
    // control) is subclassed once CreateWindowEx returns, so its creation messages go to its
    // own procedure only.
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                  int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                  LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL DestroyWindow();
    // Called after the window's last message (WM_NCDESTROY), once the object is unbound.
    virtual void PostNcDestroy() {}

    // Message handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The child's side of reflection: the message under WM_REFLECT_BASE in this table.
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Default processing of the message being handled.
    LRESULT Default();
    // The message being handled by a class library window on this thread.
    static const MSG* GetCurrentMessage();

    // Relations.
    CWnd* GetParent() const;
    CWnd* GetDlgItem(int nID) const;
    void GetDlgItem(int nID, HWND* phWnd) const;
    int GetDlgCtrlID() const;
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetTopLevelParent() const;
    BOOL IsChild(const CWnd* pWnd) const;
    static CWnd* GetDesktopWindow();
    static CWnd* GetFocus();
    static CWnd* GetCapture();
    static CWnd* GetActiveWindow();
    static CWnd* GetForegroundWindow();

    // Geometry.
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;

    // State.
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    void SetWindowText(LPCSTR lpszString);
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int nID, LPCSTR lpszString);
    int GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, CString& rString) const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;

    // Painting.
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void UpdateWindow();
    // A temporary CDC of the window's client area (or whole window); release it with
    // ReleaseDC.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* pDC);
    BOOL ShowCaret();
    BOOL HideCaret();

    // Input and timers.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
    BOOL KillTimer(UINT_PTR nIDEvent);
    CWnd* SetFocus();
    CWnd* SetCapture();
    BOOL SetForegroundWindow();
    void BringWindowToTop();

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                  BOOL bDeep = TRUE) const;
    // A message box owned by this window; a NULL caption gives the platform's default.
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = 0);

    // Control hosting (control_site.cpp). CreateControl creates the control of `clsid`
    // through the registry, has it make its window as a child of pParentWnd with the
    // rectangle and ID, and binds this object to that window (Attach). FALSE, with the
    // HRESULT as the last error, when the class is not registered, cannot be created or
    // cannot be hosted. The control is released when this object goes (or makes another).
    BOOL CreateControl(REFCLSID clsid, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, void* pPersist = nullptr, BOOL bStorage = FALSE,
                       BSTR bstrLicKey = nullptr);
    // Dispatch calls on the hosted control, with the argument descriptions of
    // COleDispatchDriver; a VT_BSTR result is a CString. Nothing happens without a control.
    void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                      const BYTE* pbParamInfo, ...);
    void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;
    void SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);
    // The hosted control (no reference added), or NULL.
    IUnknown* GetControlUnknown();

    // The window procedure this object replaced, or NULL (then DefWindowProc is the
    // platform's).
    WNDPROC m_pfnSuper = nullptr;

    // For the handle map: forgets the handle of a temporary object before it is freed.
    void releaseTemporaryHandle() { m_hWnd = nullptr; }

    // The window procedure of every class library window.
    static LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // The default handlers. Each gives the message its default processing; the ones of
    // child notifications offer it to the child's object first.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnQueryNewPalette();
    afx_msg void OnPaletteChanged(CWnd* pFocusWnd);

    // Calls the handler of `entry` with the message's arguments unpacked for its kind.
    BOOL dispatchEntry(const AFX_MSGMAP_ENTRY& entry, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

public:
    // For the window procedure: WM_NCDESTROY has been handled; unbinds, then PostNcDestroy.
    void onNcDestroyed();

    // The module state current when the object was made; its messages run in it.
    AFX_MODULE_STATE* GetCreatorModuleState() const { return m_pCreatorModuleState; }

private:
    std::unique_ptr<kavo::afx::ControlSite, kavo::afx::ControlSiteDeleter> m_pCtrlSite;
    AFX_MODULE_STATE* m_pCreatorModuleState;
};

namespace kavo::afx {

// The pump hook: frees the temporary wrappers when no class library window procedure is
// running, then walks PreTranslateMessage from the message's window up to its top-level
// window. True when one of them took the message. Installed as the window system's message
// filter whenever a class library window is created; a program with a filter of its own
// calls this from it.
bool pumpFilter(MSG& msg);
void installPumpHook();
// Frees the temporary wrappers now (all of them, windows, DCs and GDI objects).
void releaseTemporaries();
std::size_t temporaryWindowCount();
// The class library's window class for CWnd::Create with no class name, registered on
// first use (and again after the window system was reset).
LPCSTR defaultWindowClass();

} // namespace kavo::afx

// Registers (once) a window class with the class library's procedure and the given class
// style, cursor, background and icon, and returns its name; the name stays valid for the
// process.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                           HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);
CWnd* AfxGetMainWnd();
