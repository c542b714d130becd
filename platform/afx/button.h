#pragma once
// CButton: a "Button" window. An owner-drawn button is painted by its own object: the parent
// reflects WM_DRAWITEM to OnChildNotify, which calls the virtual DrawItem.

#include "platform/afx/wnd.h"

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    CButton() = default;

    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // BST_ flags: checked state, BST_PUSHED while pressed, BST_FOCUS.
    UINT GetState() const;
    // Shows the button pressed (TRUE) or released.
    void SetState(BOOL bHighlight);
    int GetCheck() const;
    void SetCheck(int nCheck);
    // The BS_ type and flags of the button (the low word of its style).
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);

    // Paints an owner-drawn button; the default paints nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
