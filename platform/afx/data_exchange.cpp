/*
 * Moves values between dialog items and variables: m_bSaveAndValidate TRUE reads the item, FALSE
 * writes it. Looking an item up also records it as the last control, which is where Fail puts the
 * focus.
 */
#include "platform/afx/data_exchange.h"
#include "platform/afx/wnd.h"

#include <cstdio>
#include <cstdlib>

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND control = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    m_hWndLastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND control = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail() {
    m_bFailed = TRUE;
    if (m_hWndLastControl && m_bSaveAndValidate)
        ::SetFocus(m_hWndLastControl);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // A bound object is left alone, so the exchange can run again in either direction.
    if (rControl.m_hWnd)
        return;
    if (HWND control = pDX->PrepareCtrl(nIDC))
        rControl.SubclassWindow(control);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        CWnd::FromHandle(control)->GetWindowText(value);
    else
        ::SetWindowText(control, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate) {
        // Holds up to 63 bytes of text and a zero; GetWindowText cuts off the rest.
        char text[64] = {};
        ::GetWindowText(control, text, sizeof text);
        char* end = nullptr;
        long parsed = std::strtol(text, &end, 10);
        // No digits were found: an empty text or "abc" fails and leaves value unchanged, while
        // "12abc" is accepted as 12.
        if (end == text)
            pDX->Fail();
        else
            value = int(parsed);
    } else {
        char text[32];
        std::snprintf(text, sizeof text, "%d", value);
        ::SetWindowText(control, text);
    }
}
