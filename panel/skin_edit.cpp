#include "panel/skin_edit.h"

#include "panel/panel_messages.h"

namespace {

constexpr UINT kSimpleBeep = 0xFFFFFFFF;
constexpr UINT kBackspace = 8;

bool isDigitOrBackspace(UINT c) {
    return (c >= '0' && c <= '9') || c == kBackspace;
}

} // namespace

BEGIN_MESSAGE_MAP(CSkinEdit, CEdit)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_PASTE, OnPaste)
ON_MESSAGE(WM_CUT, OnCutOrClear)
ON_MESSAGE(WM_CLEAR, OnCutOrClear)
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnReflectedKillFocus)
ON_CONTROL_REFLECT(EN_SETFOCUS, hideCaretUnlessEditable)
ON_CONTROL_REFLECT(EN_CHANGE, hideCaretUnlessEditable)
END_MESSAGE_MAP()

void CSkinEdit::RedrawBackground() {
    kavo::panel::redrawParentUnder(*this);
}

HBRUSH CSkinEdit::CtlColor(CDC* pDC, UINT) {
    return kavo::panel::answerColourRequest(*pDC, m_brBack, m_crText, m_crBack);
}

void CSkinEdit::OnLButtonDown(UINT nFlags, CPoint point) {
    RedrawBackground();
    CEdit::OnLButtonDown(nFlags, point);
}

// Dropped, so the default processing never asks for the context menu.
void CSkinEdit::OnRButtonUp(UINT, CPoint) {}

void CSkinEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!m_bEditable)
        return;
    if (!isDigitOrBackspace(nChar)) {
        ::MessageBeep(kSimpleBeep);
        return;
    }
    CEdit::OnChar(nChar, nRepCnt, nFlags);
}

// The edit's own commands change the text without a character: Shift+Insert pastes,
// Delete and Shift+Delete remove. A paste could bring anything but digits, so it is refused
// like a refused key; a field that takes nothing keeps its text against all of them.
void CSkinEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!m_bEditable && nChar == VK_DELETE)
        return;
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

LRESULT CSkinEdit::OnPaste(WPARAM, LPARAM) {
    if (m_bEditable)
        ::MessageBeep(kSimpleBeep);
    return 0;
}

LRESULT CSkinEdit::OnCutOrClear(WPARAM, LPARAM) {
    if (!m_bEditable)
        return 0;
    return Default();
}

void CSkinEdit::OnReflectedKillFocus() {
    if (CWnd* parent = GetParent())
        parent->SendMessage(kavo::panel::WM_PANEL_EDITKILLFOCUS, 0, 0);
    RedrawBackground();
}

void CSkinEdit::hideCaretUnlessEditable() {
    if (!m_bEditable)
        HideCaret();
}
