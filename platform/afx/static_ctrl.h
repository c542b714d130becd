/*
 * Declares a thin CWnd for static controls, which adds only its own Create.
 */
#pragma once
// CStatic: a "Static" window.

#include "platform/afx/wnd.h"

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic() = default;

    BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID = 0xFFFF);
};
