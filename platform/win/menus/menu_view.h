#pragma once
// How one open popup menu looks: its item rectangles in the font of menus and its painting
// in the classic look (raised edge, system colours, "&" mnemonics underlined, separators as
// etched lines, check marks, submenu arrows, grayed items embossed).

#include "platform/win/menus/menu.h"

#include <string>
#include <vector>

namespace kavo::win {

// The font of menus: "굴림" 9 point, as a Korean system shows menus. The caller deletes it.
HFONT createMenuFont();

class MenuView {
public:
    // Lays out the items of `menu` (which must be alive) measured with `font`.
    MenuView(HMENU menu, HFONT font);

    HMENU menu() const { return m_menu; }
    SIZE size() const { return m_size; }
    std::size_t itemCount() const { return m_items.size(); }
    // The item rectangle in window coordinates.
    RECT itemRect(std::size_t index) const { return m_rects[index]; }
    // The item at a window point, or -1 (the frame and separators count as items there).
    int itemAt(POINT point) const;
    const MenuItem& item(std::size_t index) const { return m_items[index]; }

    int selected() const { return m_selected; }
    void select(int index) { m_selected = index; }

    void paint(HDC hdc) const;

    static constexpr int kFrame = 3;

private:
    void paintItem(HDC hdc, std::size_t index) const;

    HMENU m_menu;
    HFONT m_font;
    std::vector<MenuItem> m_items; // a copy taken when the view opens
    std::vector<RECT> m_rects;
    SIZE m_size{0, 0};
    int m_textLeft = 0;
    int m_acceleratorRight = 0;
    int m_selected = -1;
};

} // namespace kavo::win
