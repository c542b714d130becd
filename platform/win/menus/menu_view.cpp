/*
 * Lays out one popup menu and paints it. The constructor copies the items, measures their texts
 * and stores a rectangle for each; hit testing and painting then use those same rectangles, so
 * they agree on where an item is. Only the selection changes afterwards, and selecting does not
 * repaint by itself. All coordinates are relative to the popup window's top-left corner.
 */
#include "platform/win/menus/menu_view.h"

#include "platform/base/codepage.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/win/geometry.h"
#include "platform/win/menus/menu_table.h"

#include <algorithm>

namespace kavo::win {

namespace {

constexpr int kMenuFontPoints = 9;
constexpr int kCheckColumn = 17; // check marks, left of the text
constexpr int kArrowColumn = 17; // submenu arrows, right of the text
constexpr int kTextPadding = 4;  // above and below the text of an item
constexpr int kSeparatorHeight = 9;
constexpr int kAcceleratorGap = 16;

// Item text is split at its first tab: "Copy\tCtrl+C" has the label "Copy" and the accelerator
// "Ctrl+C". Without a tab the whole text is the label.
std::string labelOf(const MenuItem& item) {
    auto tab = item.text.find('\t');
    return tab == std::string::npos ? item.text : item.text.substr(0, tab);
}

std::string acceleratorOf(const MenuItem& item) {
    auto tab = item.text.find('\t');
    return tab == std::string::npos ? std::string() : item.text.substr(tab + 1);
}

int textWidth(HDC hdc, const std::string& text) {
    // Prefixes are removed because a mnemonic's "&" is not drawn and must not add width.
    std::string plain = withoutPrefixes(text);
    SIZE size{0, 0};
    GetTextExtentPoint32A(hdc, plain.data(), int(plain.size()), &size);
    return size.cx;
}

void fill(HDC hdc, RECT r, int colorIndex) {
    FillRect(hdc, &r, GetSysColorBrush(colorIndex));
}

void line(HDC hdc, int left, int top, int right, int bottom, int colorIndex) {
    fill(hdc, {left, top, right, bottom}, colorIndex);
}

// The raised edge of a popup: light and highlight top-left, dark shadow and shadow
// bottom-right.
void paintEdge(HDC hdc, SIZE size) {
    // Two nested rings, each one pixel wide, which fit inside kFrame. The light lines stop short
    // of the right and bottom ends, leaving those corners to the dark ones.
    int w = size.cx, h = size.cy;
    line(hdc, 0, 0, w - 1, 1, COLOR_3DLIGHT);
    line(hdc, 0, 0, 1, h - 1, COLOR_3DLIGHT);
    line(hdc, 0, h - 1, w, h, COLOR_3DDKSHADOW);
    line(hdc, w - 1, 0, w, h, COLOR_3DDKSHADOW);
    line(hdc, 1, 1, w - 2, 2, COLOR_3DHILIGHT);
    line(hdc, 1, 1, 2, h - 2, COLOR_3DHILIGHT);
    line(hdc, 1, h - 2, w - 1, h - 1, COLOR_3DSHADOW);
    line(hdc, w - 2, 1, w - 1, h - 1, COLOR_3DSHADOW);
}

void paintCheck(HDC hdc, RECT column, COLORREF color) {
    // A tick seven pixels wide: down-right for three columns, then up-right.
    static constexpr int kRise[7] = {2, 3, 4, 3, 2, 1, 0};
    // Centres the seven columns: a column from 3 to 20 has its middle at 11, so the tick covers x
    // 8 to 14. Each stroke is three pixels tall.
    int cx = (column.left + column.right) / 2 - 3;
    int cy = (column.top + column.bottom) / 2 - 3;
    HBRUSH brush = CreateSolidBrush(color);
    for (int i = 0; i < 7; ++i) {
        RECT r{cx + i, cy + kRise[i], cx + i + 1, cy + kRise[i] + 3};
        FillRect(hdc, &r, brush);
    }
    DeleteObject(brush);
}

void paintArrow(HDC hdc, RECT column, COLORREF color) {
    int cx = (column.left + column.right) / 2 - 2;
    int cy = (column.top + column.bottom) / 2;
    HBRUSH brush = CreateSolidBrush(color);
    // Four columns of height 7, 5, 3 and 1 form a triangle pointing right.
    for (int i = 0; i < 4; ++i) {
        RECT r{cx + i, cy - 3 + i, cx + i + 1, cy + 4 - i};
        FillRect(hdc, &r, brush);
    }
    DeleteObject(brush);
}

} // namespace

HFONT createMenuFont() {
    static const std::string face = utf8ToCp949("굴림");
    // 9 points at 96 dpi are 12 pixels. The minus sign asks for character height rather than cell
    // height.
    return CreateFontA(-MulDiv(kMenuFontPoints, 96, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       HANGUL_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

MenuView::MenuView(HMENU menu, HFONT font) : m_menu(menu), m_font(font) {
    // An unknown handle leaves the list empty, and the view then has just its frame and the two
    // side columns.
    if (Menu* m = menuTable().find(menu))
        m_items = m->items;
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    int labelWidth = 0, acceleratorWidth = 0;
    for (const MenuItem& item : m_items) {
        labelWidth = std::max(labelWidth, textWidth(hdc, labelOf(item)));
        acceleratorWidth = std::max(acceleratorWidth, textWidth(hdc, acceleratorOf(item)));
    }
    // The font belongs to the caller, so it is taken out of the context before that is deleted.
    SelectObject(hdc, old);
    DeleteDC(hdc);

    // The gap is added only if some item has an accelerator. Labels 80 wide and accelerators 40
    // wide give 17 + 80 + 16 + 40 + 17 = 170.
    int width = kCheckColumn + labelWidth +
                (acceleratorWidth ? kAcceleratorGap + acceleratorWidth : 0) + kArrowColumn;
    int itemHeight = tm.tmHeight + 2 * kTextPadding;
    int y = kFrame;
    for (const MenuItem& item : m_items) {
        int h = item.isSeparator() ? kSeparatorHeight : itemHeight;
        // Rectangles touch without gaps. With text 12 high, an item, a separator and an item start
        // at 3, 23 and 32 and end at 52, so the window is 55 high.
        m_rects.push_back({kFrame, y, kFrame + width, y + h});
        y += h;
    }
    m_size = {width + 2 * kFrame, y + kFrame};
    m_textLeft = kFrame + kCheckColumn;
    m_acceleratorRight = kFrame + width - kArrowColumn;
}

int MenuView::itemAt(POINT p) const {
    for (std::size_t i = 0; i < m_rects.size(); ++i) {
        const RECT& r = m_rects[i];
        // Right and bottom edges are excluded, so a point on the border of two items belongs to
        // the lower one alone.
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            return int(i);
    }
    return -1;
}

void MenuView::paint(HDC hdc) const {
    fill(hdc, {0, 0, m_size.cx, m_size.cy}, COLOR_MENU);
    paintEdge(hdc, m_size);
    HGDIOBJ old = SelectObject(hdc, m_font);
    // Keeps text from painting a background box over the highlight of a selected item.
    SetBkMode(hdc, TRANSPARENT);
    for (std::size_t i = 0; i < m_items.size(); ++i)
        paintItem(hdc, i);
    SelectObject(hdc, old);
}

void MenuView::paintItem(HDC hdc, std::size_t index) const {
    const MenuItem& item = m_items[index];
    RECT r = m_rects[index];
    if (item.isSeparator()) {
        // The dark and light lines sit side by side around the middle: a separator from 23 to 32
        // gets them at 26 and 27.
        int mid = (r.top + r.bottom) / 2 - 1;
        line(hdc, r.left + 1, mid, r.right - 1, mid + 1, COLOR_3DSHADOW);
        line(hdc, r.left + 1, mid + 1, r.right - 1, mid + 2, COLOR_3DHILIGHT);
        return;
    }
    bool selected = int(index) == m_selected;
    if (selected)
        fill(hdc, r, COLOR_HIGHLIGHT);
    RECT label{m_textLeft, r.top, m_acceleratorRight, r.bottom};
    RECT check{r.left, r.top, m_textLeft, r.bottom};
    RECT arrow{m_acceleratorRight, r.top, r.right, r.bottom};
    std::string text = labelOf(item), accelerator = acceleratorOf(item);
    // Draws text, tick and arrow in one colour, shifted together, so that the embossed look can be
    // made from two passes.
    auto draw = [&](int dx, int dy, COLORREF color) {
        SetTextColor(hdc, color);
        RECT l = offset(label, dx, dy), a = offset(label, dx, dy);
        // The "&" stays in the text here, because DrawTextA uses it to underline the mnemonic.
        DrawTextA(hdc, text.c_str(), int(text.size()), &l, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (!accelerator.empty())
            DrawTextA(hdc, accelerator.c_str(), int(accelerator.size()), &a,
                      DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        if (item.flags & MF_CHECKED)
            paintCheck(hdc, offset(check, dx, dy), color);
        if (item.isPopup())
            paintArrow(hdc, offset(arrow, dx, dy), color);
    };
    // The light copy goes first, one pixel down and right, and the dark copy covers it, leaving a
    // light rim. On the highlight a disabled item is drawn once, in flat gray.
    if (!item.isEnabled() && !selected) {
        draw(1, 1, GetSysColor(COLOR_3DHILIGHT));
        draw(0, 0, GetSysColor(COLOR_3DSHADOW));
    } else if (!item.isEnabled()) {
        draw(0, 0, GetSysColor(COLOR_GRAYTEXT));
    } else {
        draw(0, 0, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    }
}

} // namespace kavo::win
