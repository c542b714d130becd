/*
 * Creates a tooltip window and registers, rewords and activates its tools by message. Both tool
 * calls describe the tool through toolOf. A tool is known by its window and id together, so
 * UpdateTipText must get the same pair that AddTool got.
 */
#include "platform/afx/tooltip_ctrl.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {

TOOLINFO toolOf(CWnd* pWnd, LPCSTR lpszText, UINT_PTR nIDTool) {
    TOOLINFO info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_TRACK;
    info.hwnd = pWnd ? pWnd->m_hWnd : nullptr;
    info.uId = nIDTool;
    // The structure's text field is not const, hence the cast.
    info.lpszText = const_cast<LPSTR>(lpszText);
    return info;
}

} // namespace

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    TOOLINFO info = toolOf(pWnd, lpszText, nIDTool);
    // Without a rectangle the tool keeps the all-zero one from toolOf.
    if (lpRectTool)
        info.rect = *lpRectTool;
    return BOOL(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO info = toolOf(pWnd, lpszText, nIDTool);
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::Activate(BOOL bActivate) {
    SendMessage(TTM_ACTIVATE, WPARAM(bActivate));
}
