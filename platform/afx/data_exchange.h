#pragma once
// CDataExchange and the DDX routines: moving data between a dialog's controls and its
// members. DDX_Control binds a member object to a dialog item by subclassing the item, once.

#include "platform/afx/afx_string.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // The item's window; NULL when the dialog has no such item.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
    // Set by Fail: a control refused its value.
    BOOL m_bFailed = FALSE;
};

// Subclasses item nIDC into rControl unless rControl is bound already.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
