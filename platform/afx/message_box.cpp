// AfxMessageBox and CWnd::MessageBox.
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"

namespace {

// The application's main window, else the active window of the thread.
HWND ownerWindow() {
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
        return main->m_hWnd;
    return ::GetActiveWindow();
}

} // namespace

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
    // The caption is the name of the current module's application, else the platform's.
    CWinApp* app = AfxGetApp();
    LPCSTR caption = app ? app->m_pszAppName : nullptr;
    return ::MessageBoxA(ownerWindow(), lpszText, caption, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    if (!text.LoadString(nIDPrompt))
        return 0;
    return AfxMessageBox(text, nType, nIDHelp == UINT(-1) ? nIDPrompt : nIDHelp);
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}
