#pragma once
// CDialog: a dialog from a template of the module's resources, modal (DoModal, which runs
// the platform's modal loop) or modeless (Create, also as a child of another window). The
// object takes the dialog window's messages from its first message on (it subclasses the
// "#32770" window), so its message table sees them before the default dialog procedure;
// WM_INITDIALOG reaches OnInitDialog, IDOK and IDCANCEL reach OnOK and OnCancel.
//
// The object belongs to its creator; a modal dialog's window is gone when DoModal returns.

#include "platform/afx/wnd.h"

class CDataExchange;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    // The dialog's result (EndDialog's), or -1 when the template cannot be found or the
    // dialog cannot be created. The template is found with AfxFindResourceHandle.
    virtual INT_PTR DoModal();
    // A modeless dialog; a template with WS_CHILD makes it a child of the parent.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
    // DoModal on an in-memory template instead of a resource.
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int nResult);
    // Runs DoDataExchange: to the members (TRUE) or to the controls (FALSE).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    LPCSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

    // The dialog procedure of class library dialogs.
    static INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

    DECLARE_MESSAGE_MAP()

private:
    HWND parentHandle(CWnd* pParentWnd) const;
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    bool m_bModal = false;
};
