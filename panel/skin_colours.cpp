/*
 * Answers colour requests with a brush kept in the caller's object, and invalidates the part of
 * the parent that lies behind a child window.
 */
#include "panel/skin_colours.h"

namespace kavo::panel {

namespace {
constexpr int kInsideEdges = -2;
} // namespace

HBRUSH answerColourRequest(CDC& dc, CBrush& brush, COLORREF text, SkinBackground background) {
    brush.DeleteObject();
    HBRUSH answer = nullptr;
    if (background) {
        brush.CreateSolidBrush(*background);
        dc.SetBkColor(*background);
        answer = brush;
    } else {
        answer = static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
    }
    dc.SetTextColor(text);
    return answer;
}

void redrawParentUnder(const CWnd& child) {
    CWnd* parent = child.GetParent();
    if (!parent)
        return;
    CRect area;
    child.GetWindowRect(&area);
    parent->ScreenToClient(&area);
    // Inflating by -2 shrinks each side: a child of 100 by 20 pixels gives an area of 96 by 16.
    area.InflateRect(kInsideEdges, kInsideEdges);
    parent->InvalidateRect(&area, FALSE);
}

} // namespace kavo::panel
