/*
 * Tracks a popup menu as a stack of open levels: the root at index 0, then each submenu above the
 * level that opened it. After open has succeeded, run fetches messages and handleInput turns mouse
 * and key messages into calls that move the selection, push or pop levels, or end tracking. Ending
 * only records the command and sets a flag; the loop sees the flag on its next pass and then
 * closes the windows. Keys act on the deepest level, the mouse on the level under the pointer.
 */
#include "platform/win/menus/menu_tracker.h"

#include "platform/gdi/gdi.h"
#include "platform/win/menus/menu_table.h"
#include "platform/win/menus/popup_window.h"

#include <cctype>

namespace kavo::win {

namespace {

SIZE screenSize() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// With extent 100 and limit 800, position 790 becomes 700. An extent of 900 would give -100, so
// the result is 0 and the top-left part stays visible.
int clampInto(int position, int extent, int limit) {
    if (position + extent > limit)
        position = limit - extent;
    return position < 0 ? 0 : position;
}

bool isMouseMessage(UINT m) {
    return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST;
}
bool isKeyMessage(UINT m) {
    return m >= WM_KEYFIRST && m <= WM_KEYLAST;
}

// The mnemonic of an item text: the character after a single "&", lower-cased.
std::optional<char> mnemonicOf(const std::string& text) {
    // A trailing "&" has no character after it and gives no mnemonic. "R&&D &Save" skips the pair
    // and yields 's'.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return char(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return std::nullopt;
}

// Disabled items can be selected, though not chosen; separators can be neither.
bool selectable(const MenuItem& item) {
    return !item.isSeparator();
}
bool choosable(const MenuItem& item) {
    return selectable(item) && item.isEnabled() && !item.isPopup();
}

} // namespace

MenuTracker::MenuTracker(HMENU menu, UINT flags, HWND owner)
    : m_menu(menu), m_flags(flags), m_owner(owner), m_font(createMenuFont()) {}

MenuTracker::~MenuTracker() {
    // The windows and views go first because the views still refer to the font.
    closeLevelsAbove(0);
    DeleteObject(m_font);
}

bool MenuTracker::open(POINT point) {
    auto view = std::make_unique<MenuView>(m_menu, m_font);
    SIZE s = view->size(), screen = screenSize();
    int x = point.x, y = point.y;
    if (m_flags & TPM_RIGHTALIGN)
        x -= s.cx;
    else if (m_flags & TPM_CENTERALIGN)
        x -= s.cx / 2;
    if (m_flags & TPM_BOTTOMALIGN)
        y -= s.cy;
    else if (m_flags & TPM_VCENTERALIGN)
        y -= s.cy / 2;
    // A menu that does not fit opens on the other side of the point, as far as it fits.
    if (x + s.cx > screen.cx && point.x - s.cx >= 0)
        x = point.x - s.cx;
    if (y + s.cy > screen.cy && point.y - s.cy >= 0)
        y = point.y - s.cy;
    // When neither side of the point has room, the menu is shifted to fit and may cover the point.
    POINT topLeft{clampInto(x, s.cx, screen.cx), clampInto(y, s.cy, screen.cy)};
    HWND window = createPopupWindow(*view, topLeft, m_owner);
    if (!window)
        return false;
    // Moving the pointer leaves the view at its heap address, both here and when the vector grows
    // later.
    m_levels.push_back({std::move(view), window});
    return true;
}

HWND MenuTracker::rootWindow() const {
    return m_levels.empty() ? nullptr : m_levels[0].window;
}

std::vector<HWND> MenuTracker::windows() const {
    std::vector<HWND> list;
    for (const Level& level : m_levels)
        list.push_back(level.window);
    return list;
}

void MenuTracker::finish(UINT command) {
    m_command = command;
    m_done = true;
}

UINT MenuTracker::run() {
    while (!m_done) {
        // Tested on every pass, since a message dispatched below may have destroyed the menu, its
        // owner or the root window.
        if (!IsMenu(m_menu) || !IsWindow(m_owner) || !IsWindow(rootWindow()))
            break;
        MSG msg{};
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // GetMessage has consumed WM_QUIT, so it is posted again with the same exit code.
            PostQuitMessage(int(msg.wParam)); // for the loop outside
            break;
        }
        // Mouse and key messages are consumed here even when they have no effect, so no window
        // receives them while the menu is open.
        if (!handleInput(msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    closeLevelsAbove(0);
    return m_done ? m_command : 0;
}

bool MenuTracker::handleInput(MSG& msg) {
    if (isMouseMessage(msg.message)) {
        POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        ClientToScreen(msg.hwnd, &p);
        switch (msg.message) {
        case WM_MOUSEMOVE:
            mouseMove(p);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            buttonDown(p);
            break;
        case WM_LBUTTONUP:
            buttonUp(p, false);
            break;
        case WM_RBUTTONUP:
            buttonUp(p, true);
            break;
        default:
            break;
        }
        return true;
    }
    if (isKeyMessage(msg.message)) {
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            // This posts the WM_CHAR or WM_SYSCHAR that a later pass hands to character(), which
            // is how mnemonics arrive.
            TranslateMessage(&msg);
            keyDown(int(msg.wParam));
        } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            character(char(msg.wParam));
        }
        return true;
    }
    return false;
}

std::optional<std::pair<std::size_t, int>> MenuTracker::hit(POINT point) const {
    // Searched from the deepest level down, because a submenu overlaps its parent and must win
    // where both contain the point.
    for (std::size_t depth = m_levels.size(); depth-- > 0;) {
        RECT r;
        GetWindowRect(m_levels[depth].window, &r);
        if (PtInRect(&r, point))
            return std::pair{depth,
                             m_levels[depth].view->itemAt({point.x - r.left, point.y - r.top})};
    }
    return std::nullopt;
}

void MenuTracker::mouseMove(POINT point) {
    if (m_levels.empty())
        return;
    auto at = hit(point);
    if (!at) {
        // Off every menu: the deepest menu loses its selection unless it opened a submenu.
        std::size_t deepest = m_levels.size() - 1;
        if (m_levels[deepest].view->selected() >= 0)
            select(deepest, -1);
        return;
    }
    auto [depth, index] = *at;
    // Over the frame or a separator the present selection and any open submenu stay as they are.
    if (index < 0 || !selectable(m_levels[depth].view->item(std::size_t(index))))
        return;
    if (index == m_levels[depth].view->selected() && depth + 1 < m_levels.size())
        return; // its submenu is already open
    // Keeps levels 0 to depth and closes the submenus of the item that is losing the selection.
    closeLevelsAbove(depth + 1);
    select(depth, index);
    const MenuItem& item = m_levels[depth].view->item(std::size_t(index));
    if (item.isPopup() && item.isEnabled())
        openSubmenu(depth, index, false);
}

void MenuTracker::buttonDown(POINT point) {
    // A press inside acts like a hover; the choice is made on release, in buttonUp.
    if (!hit(point))
        finish(0); // a click outside dismisses the menu and is eaten
    else
        mouseMove(point);
}

void MenuTracker::buttonUp(POINT point, bool rightButton) {
    if (rightButton && !(m_flags & TPM_RIGHTBUTTON))
        return;
    auto at = hit(point);
    // A release outside every menu is ignored, so letting go of the button that opened the menu
    // does not dismiss it.
    if (!at || at->second < 0)
        return;
    const MenuItem& item = m_levels[at->first].view->item(std::size_t(at->second));
    if (choosable(item))
        finish(item.id);
}

void MenuTracker::keyDown(int virtualKey) {
    if (m_levels.empty())
        return;
    std::size_t deepest = m_levels.size() - 1;
    MenuView& view = *m_levels[deepest].view;
    switch (virtualKey) {
    case VK_DOWN:
        moveSelection(1);
        break;
    case VK_UP:
        moveSelection(-1);
        break;
    case VK_RIGHT:
        if (view.selected() >= 0 && view.item(std::size_t(view.selected())).isPopup())
            openSubmenu(deepest, view.selected(), true);
        break;
    case VK_LEFT:
        // The argument is the number of levels to keep: with three open, deepest is 2, so just the
        // last one closes. The root is never closed by this key.
        if (deepest > 0)
            closeLevelsAbove(deepest);
        break;
    case VK_ESCAPE:
        if (deepest > 0)
            closeLevelsAbove(deepest);
        else
            finish(0);
        break;
    case VK_RETURN:
        if (view.selected() >= 0)
            activate(deepest, view.selected(), true);
        break;
    default:
        break;
    }
}

void MenuTracker::character(char c) {
    if (m_levels.empty())
        return;
    // Lower-cased to compare with mnemonicOf. The cast to unsigned char is needed because bytes
    // above 127 may be negative as char, which tolower does not accept.
    char wanted = char(std::tolower(static_cast<unsigned char>(c)));
    std::size_t deepest = m_levels.size() - 1;
    MenuView& view = *m_levels[deepest].view;
    std::vector<int> matches;
    for (std::size_t i = 0; i < view.itemCount(); ++i)
        if (selectable(view.item(i)) && mnemonicOf(view.item(i).text) == wanted)
            matches.push_back(int(i));
    // A unique mnemonic acts at once. A shared one only moves the selection, leaving the choice to
    // Enter.
    if (matches.size() == 1) {
        select(deepest, matches[0]);
        activate(deepest, matches[0], true);
    } else if (!matches.empty()) {
        // Takes the first match after the selected item, else wraps to the first. For matches 1, 4
        // and 6, selection 4 moves to 6 and selection 6 to 1.
        int next = matches[0];
        for (int m : matches)
            if (m > view.selected()) {
                next = m;
                break;
            }
        select(deepest, next);
    }
}

void MenuTracker::moveSelection(int step) {
    if (m_levels.empty())
        return;
    std::size_t deepest = m_levels.size() - 1;
    MenuView& view = *m_levels[deepest].view;
    int count = int(view.itemCount());
    if (count == 0)
        return;
    int index = view.selected();
    // Starts just outside the list, so the first step down lands on item 0 and the first step up
    // on the last item.
    if (index < 0)
        index = step > 0 ? -1 : count;
    // At most one full round, so a menu of nothing but separators ends with the selection
    // unchanged.
    for (int tries = 0; tries < count; ++tries) {
        // Adding count keeps the remainder from being negative: with 5 items, going up from 0
        // gives -1, then 4.
        index = ((index + step) % count + count) % count;
        if (selectable(view.item(std::size_t(index)))) {
            select(deepest, index);
            return;
        }
    }
}

void MenuTracker::activate(std::size_t depth, int index, bool selectFirst) {
    const MenuItem& item = m_levels[depth].view->item(std::size_t(index));
    if (item.isPopup()) {
        if (item.isEnabled())
            openSubmenu(depth, index, selectFirst);
    } else if (choosable(item)) {
        finish(item.id);
    }
}

void MenuTracker::openSubmenu(std::size_t depth, int index, bool selectFirst) {
    closeLevelsAbove(depth + 1);
    const MenuItem& item = m_levels[depth].view->item(std::size_t(index));
    if (!item.isPopup() || !IsMenu(item.submenu))
        return;
    // Copied because the message below runs the owner's code; if that closes levels, the view
    // holding `item` is gone.
    HMENU submenu = item.submenu;
    // Sent before the view is built, since the view copies the items once and would not show
    // changes the owner makes later.
    if (!(m_flags & TPM_NONOTIFY))
        SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(submenu),
                    MAKELPARAM(WORD(index), FALSE));
    // Checks again what the owner's handler may have changed: tracking ended, the parent level
    // closed or the submenu destroyed.
    if (m_done || depth >= m_levels.size() || !IsMenu(submenu))
        return;
    auto view = std::make_unique<MenuView>(submenu, m_font);
    RECT parent, itemRect = m_levels[depth].view->itemRect(std::size_t(index));
    GetWindowRect(m_levels[depth].window, &parent);
    SIZE s = view->size(), screen = screenSize();
    // The submenu overlaps the parent by the frame width. For a parent from 700 to 800, a submenu
    // 150 wide and a screen of 800, 797 does not fit, so it opens on the left at 553.
    int x = parent.right - MenuView::kFrame;
    if (x + s.cx > screen.cx)
        x = parent.left - s.cx + MenuView::kFrame;
    // Lifting it by the frame lines up the first submenu item with the parent item: parent top 100
    // and item top 25 give 122, and the first item lies 3 lower, at 125.
    int y = parent.top + itemRect.top - MenuView::kFrame;
    POINT topLeft{clampInto(x, s.cx, screen.cx), clampInto(y, s.cy, screen.cy)};
    HWND window = createPopupWindow(*view, topLeft, m_owner);
    if (!window)
        return;
    m_levels.push_back({std::move(view), window});
    // The new level is now the deepest, so this selects its first item that is not a separator.
    if (selectFirst)
        moveSelection(1);
}

void MenuTracker::closeLevelsAbove(std::size_t depth) {
    while (m_levels.size() > depth) {
        // Closes from the deepest level down, each window before its view is freed. The window may
        // already have been destroyed elsewhere.
        if (IsWindow(m_levels.back().window))
            DestroyWindow(m_levels.back().window);
        m_levels.pop_back();
    }
}

void MenuTracker::select(std::size_t depth, int index) {
    Level& level = m_levels[depth];
    // Mouse moves within one item arrive often; an unchanged selection is not repainted.
    if (level.view->selected() == index)
        return;
    level.view->select(index);
    refreshPopupWindow(level.window);
}

} // namespace kavo::win
