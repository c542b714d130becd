/*
 * Binds a CDialog object to the window the platform makes from a dialog template. DoModal and
 * CreateIndirect leave the object in windowState().creating; the first message to reach AfxDlgProc
 * takes it from there and subclasses the window, and later messages find the object by its handle.
 * If no message claimed the object, the slot gets its previous value back. UpdateData moves data
 * between controls and members: OnInitDialog fills the controls, and OnOK reads them back before
 * the dialog may end.
 */
#include "platform/afx/dialog.h"
#include "platform/afx/data_exchange.h"
#include "platform/afx/module_state.h"
#include "platform/afx/wnd_state.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_nIDHelp(nIDTemplate),
      m_pParentWnd(pParentWnd) {}

// Only the pointer is kept, so a name given as text must stay valid until DoModal has used it.
CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

INT_PTR CALLBACK CDialog::AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
    auto& state = kavo::afx::windowState();
    CWnd* wnd = FromHandlePermanent(hWnd);
    // The dialog's first message: the object whose creation runs takes the window.
    if (!wnd && state.creating && !state.creating->m_hWnd) {
        wnd = state.creating;
        // Emptied before subclassing, so that the first message of another window cannot claim the
        // same object.
        state.creating = nullptr;
        wnd->SubclassWindow(hWnd);
    }
    auto* dialog = dynamic_cast<CDialog*>(wnd);
    // FALSE leaves the message to the default dialog handling. For WM_INITDIALOG the result of
    // OnInitDialog goes back instead, where TRUE lets the system set the initial focus.
    if (!dialog || message != WM_INITDIALOG)
        return FALSE;
    return dialog->OnInitDialog();
}

// The order is the argument, the stored parent, then the main window. A parent object without a
// window yields null; the search does not go on to the next candidate.
HWND CDialog::parentHandle(CWnd* pParentWnd) const {
    if (pParentWnd)
        return pParentWnd->m_hWnd;
    if (m_pParentWnd)
        return m_pParentWnd->m_hWnd;
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}

INT_PTR CDialog::DoModal() {
    if (m_hWnd)
        return -1;
    auto& state = kavo::afx::windowState();
    CWnd* previous = state.creating;
    state.creating = this;
    m_bModal = true;
    HWND parent = parentHandle(nullptr);
    INT_PTR result = -1;
    // An in-memory template wins over a name; with neither, the result stays -1.
    if (m_lpDialogTemplate) {
        result = ::DialogBoxIndirectParamA(AfxGetResourceHandle(), m_lpDialogTemplate, parent,
                                           &CDialog::AfxDlgProc, 0);
    } else if (m_lpszTemplateName) {
        HINSTANCE module = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
        // By name, so that the modal dialog reports its resource number.
        result = ::DialogBoxParamA(module, m_lpszTemplateName, parent, &CDialog::AfxDlgProc, 0);
    }
    // Still set when no message arrived, for example because the template was not found. Left
    // there, it would bind the next new dialog window to this object.
    if (state.creating == this)
        state.creating = previous;
    m_bModal = false;
    if (m_hWnd) // the window is gone; a window that never routed WM_NCDESTROY to us
        Detach();
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
    if (m_hWnd || !lpszTemplateName)
        return FALSE;
    m_lpszTemplateName = lpszTemplateName;
    // A numeric identifier travels as a small pointer value: 130 arrives as pointer 130 and
    // becomes the help identifier, unless one is already set.
    if (IS_INTRESOURCE(lpszTemplateName) && !m_nIDHelp)
        m_nIDHelp = UINT(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    HINSTANCE module = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
    HRSRC found = ::FindResourceA(module, lpszTemplateName, RT_DIALOG);
    if (!found)
        return FALSE;
    auto* dialogTemplate =
        static_cast<LPCDLGTEMPLATE>(::LockResource(::LoadResource(module, found)));
    return dialogTemplate ? CreateIndirect(dialogTemplate, pParentWnd) : FALSE;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
    if (m_hWnd || !lpDialogTemplate)
        return FALSE;
    auto& state = kavo::afx::windowState();
    CWnd* previous = state.creating;
    state.creating = this;
    m_bModal = false;
    HWND hwnd = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), lpDialogTemplate,
                                             parentHandle(pParentWnd), &CDialog::AfxDlgProc, 0);
    if (state.creating == this)
        state.creating = previous;
    if (!hwnd) {
        // A creation can fail after its first message has bound the window. Dropping the handle
        // lets the object be used for another attempt.
        if (m_hWnd)
            Detach();
        return FALSE;
    }
    return m_hWnd == hwnd;
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
    // The template is not copied and must stay in memory until DoModal has run.
    m_lpDialogTemplate = lpDialogTemplate;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    return lpDialogTemplate != nullptr;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed exchange keeps the dialog open, so the user can correct the input.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int nResult) {
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return dx.m_bFailed ? FALSE : TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    // The modal loop runs the dialog keyboard itself; a child dialog leaves the keys to its
    // controls and its top-level window (its Esc must not end it).
    if (m_bModal || (GetStyle() & WS_CHILD))
        return FALSE;
    bool input = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST);
    // TRUE means that the dialog handling has consumed the key, so the caller must not dispatch it
    // again.
    return input && ::IsDialogMessageA(m_hWnd, pMsg);
}
