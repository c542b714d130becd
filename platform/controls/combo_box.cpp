/*
 * Implements a drop-down list from two windows: the face, whose messages handle() takes, and a
 * popup list that is created on first opening and then reused. The model holds the items, the
 * selection, the highlighted item and whether the list is open; keys, mouse and CB_ messages
 * change it, and the windows are invalidated to follow. open() and close() are the only places
 * that show or hide the list, move the capture and send the matching notifications. The list's
 * mouse and paint work comes back through the listMouse functions, listCaptureLost() and
 * paintList().
 */
#include "platform/controls/combo_box.h"

#include "platform/controls/combo_list_window.h"
#include "platform/controls/paint.h"

#include <algorithm>
#include <cstring>

namespace kavo::controls {

namespace {

constexpr int kFaceFrame = 3; // the sunken edge and one pixel of space, top and bottom
// The one-pixel WS_BORDER of the popup, counted at top and bottom.
constexpr int kListBorder = 1;
// As with visual styles (CB_SETMINVISIBLE's default), the open list shows at least this many
// items when it has them, however little height the window was given.
constexpr int kMinVisibleItems = 30;

} // namespace

// The height given at creation is that of the opened control; the face gets its own height in
// WM_CREATE.
ComboBox::ComboBox(HWND hwnd, const CREATESTRUCT& create)
    : m_hwnd(hwnd), m_droppedHeight(create.cy) {}

int ComboBox::itemHeight() const {
    ClientDC dc(m_hwnd);
    FontScope font(dc.get(), m_font);
    // One spare pixel above and one below the text, which is why paintList() draws at row.top + 1.
    return textHeight(dc.get()) + 2;
}

int ComboBox::faceHeight() const {
    return itemHeight() + 2 * kFaceFrame;
}

// The height left for the list, in whole rows, raised to the minimum and then limited to the item
// count. With a dropped height of 200 and rows of 16, the face takes 22 and (200 - 22 - 2) / 16
// gives 11; that becomes 30, and with 5 items the result is 5. An empty list still gets one row.
int ComboBox::visibleItems() const {
    const int rows = (m_droppedHeight - faceHeight() - 2 * kListBorder) / itemHeight();
    return std::max(1, std::min(std::max(rows, kMinVisibleItems), m_model.count()));
}

// Takes a point in the list's client coordinates. Returns -1 outside the list and also below the
// last item, so callers test only for a negative index.
int ComboBox::itemAt(POINT p) const {
    const RECT r = clientRect(m_list);
    if (!contains(r, p)) {
        return -1;
    }
    const int index = p.y / itemHeight();
    return index < m_model.count() ? index : -1;
}

void ComboBox::fitFace() {
    RECT r{};
    GetWindowRect(m_hwnd, &r);
    // SetWindowPos sends WM_WINDOWPOSCHANGING before it returns. The flag keeps that handler from
    // taking the face's height for a new dropped height.
    m_fitting = true;
    SetWindowPos(m_hwnd, nullptr, 0, 0, r.right - r.left, faceHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_fitting = false;
}

LRESULT ComboBox::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        // The scroll bar of the style belongs to the list; the face has none of its own.
        const DWORD style = styleOf(m_hwnd);
        SetWindowLongPtr(m_hwnd, GWL_STYLE, LONG_PTR(style & ~(WS_VSCROLL | WS_HSCROLL)));
        break;
    }
    case WM_CREATE:
        fitFace();
        return 0;
    // A size from outside sets the height of the opened control, never that of the face. Asked for
    // 200 with rows of 16, the window remembers 200 and stays 22 high.
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (pos && !(pos->flags & SWP_NOSIZE)) {
            if (!m_fitting) {
                m_droppedHeight = pos->cy;
            }
            pos->cy = faceHeight();
        }
        return 0;
    }
    case WM_DESTROY:
        if (m_list) {
            DestroyWindow(m_list);
            m_list = nullptr;
        }
        return 0;
    case WM_GETDLGCODE:
        // Without these codes a dialog would use the arrow keys to move between controls.
        return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return paintWindow(m_hwnd, [this](HDC hdc) { paintFace(hdc); });
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != m_hwnd) {
            SetFocus(m_hwnd);
        }
        if (m_model.dropped()) {
            close(Close::Cancel);
        } else {
            // Set before open(), which moves the capture to the list: the release of this press
            // will arrive there, and listMouseUp() has to recognise it.
            m_openingPress = true;
            open();
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m_focused = message == WM_SETFOCUS;
        // Leaving the control closes the list without taking the highlighted item.
        if (!m_focused && m_model.dropped()) {
            close(Close::Cancel);
        }
        InvalidateRect(m_hwnd, nullptr, FALSE);
        notifyParent(m_hwnd, m_focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        key(wParam);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            key(VK_F1 + 3); // Alt+Down and Alt+Up toggle the list as F4 does
            return 0;
        }
        break;
    case WM_CHAR:
        // Control characters such as Enter, Escape and Backspace are not text to search for; the
        // keys among them that matter arrive as WM_KEYDOWN.
        if (wParam >= 0x20) {
            userChanged(m_model.character(static_cast<unsigned char>(wParam)));
        }
        return 0;
    case WM_ENABLE:
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        // The face's height follows from the font, so it is fitted again; the dropped height
        // stays.
        fitFace();
        if (LOWORD(lParam)) {
            InvalidateRect(m_hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0) {
            return 0;
        }
        const std::string& text = m_model.text(m_model.selection());
        // Leaves room for the terminator: a buffer of 4 receives at most 3 bytes of text. The
        // result does not count the terminator.
        const std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(m_model.text(m_model.selection()).size());
    case CB_ADDSTRING: {
        const int index = m_model.add(lParam ? reinterpret_cast<const char*>(lParam) : "");
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return index;
    }
    case CB_GETCOUNT:
        return m_model.count();
    case CB_GETCURSEL:
        // A negative selection means that nothing is selected.
        return m_model.selection() < 0 ? CB_ERR : m_model.selection();
    case CB_SETCURSEL:
        // A selection made by the program only repaints; CBN_SELCHANGE is kept for changes by the
        // user.
        m_model.setSelection(int(wParam));
        InvalidateRect(m_hwnd, nullptr, FALSE);
        if (m_list) {
            InvalidateRect(m_list, nullptr, FALSE);
        }
        return m_model.selection() < 0 ? CB_ERR : m_model.selection();
    case CB_GETLBTEXT:
        return itemText(int(wParam), reinterpret_cast<char*>(lParam));
    case CB_GETLBTEXTLEN:
        return m_model.valid(int(wParam)) ? LRESULT(m_model.text(int(wParam)).size()) : CB_ERR;
    case CB_RESETCONTENT:
        if (m_model.dropped()) {
            // Closes first, so that the notifications go out while the items still exist.
            close(Close::Cancel);
        }
        m_model.clear();
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return CB_OKAY;
    case CB_SETITEMDATA:
        return m_model.setData(int(wParam), ULONG_PTR(lParam)) ? CB_OKAY : CB_ERR;
    case CB_GETITEMDATA: {
        ULONG_PTR data = 0;
        return m_model.data(int(wParam), data) ? LRESULT(data) : CB_ERR;
    }
    case CB_GETDROPPEDSTATE:
        return m_model.dropped() ? TRUE : FALSE;
    case CB_SHOWDROPDOWN:
        if (wParam && !m_model.dropped()) {
            open();
        } else if (!wParam && m_model.dropped()) {
            close(Close::Cancel);
        }
        return TRUE;
    case CB_GETITEMHEIGHT:
        return itemHeight();
    default:
        break;
    }
    return DefWindowProc(m_hwnd, message, wParam, lParam);
}

LRESULT ComboBox::itemText(int index, char* buffer) const {
    if (!m_model.valid(index) || !buffer) {
        return CB_ERR;
    }
    const std::string& text = m_model.text(index);
    // Copies the terminator too and knows no buffer size, so the caller must provide
    // CB_GETLBTEXTLEN + 1 bytes.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return LRESULT(text.size());
}

void ComboBox::open() {
    // Sent first so that the parent can fill the list on demand; the size below then counts the
    // new items. The handler may also destroy this window, hence the check that follows.
    notifyParent(m_hwnd, CBN_DROPDOWN);
    if (!IsWindow(m_hwnd) || !m_model.open()) {
        return;
    }
    RECT face{};
    GetWindowRect(m_hwnd, &face);
    // Five rows of 16 with both borders give 82.
    const int height = visibleItems() * itemHeight() + 2 * kListBorder;
    // Below the face, or above it when the screen has no room below and more above.
    int top = face.bottom;
    const int screenBottom = GetSystemMetrics(SM_CYSCREEN);
    // Flips only if the whole list fits above. On a screen 768 high, a face from 728 to 750 and a
    // list of 82 would reach 832, so the list goes to 646. If neither side has room, it stays
    // below.
    if (face.bottom + height > screenBottom && face.top - height >= 0)
        top = face.top - height;
    if (!m_list) {
        // The last argument hands the combo box's window to the list as its creation parameter.
        m_list = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kComboListClass, "",
                                WS_POPUP | WS_BORDER, face.left, top, face.right - face.left,
                                height, m_hwnd, nullptr, nullptr, m_hwnd);
    }
    // Places a reused list again, since the face may have moved or the item count changed. It is
    // not activated, so the focus and the keys stay with the face.
    SetWindowPos(m_list, HWND_TOPMOST, face.left, top, face.right - face.left, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(m_list, nullptr, FALSE);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    // With the capture, a press anywhere else also reaches the list, where listMouseDown() closes
    // it.
    SetCapture(m_list);
}

// Ends the dropped state by taking the highlighted item or leaving the selection. The model is
// updated before the capture is released, so a listCaptureLost() caused by that release has
// nothing left to close. The parent hears how the list ended, then that it closed, and last
// whether the selection differs from before.
void ComboBox::close(Close how) {
    const int before = m_model.selection();
    if (how == Close::Pick) {
        m_model.pickHot();
    } else {
        m_model.close();
    }
    m_openingPress = false;
    if (m_list) {
        if (GetCapture() == m_list) {
            ReleaseCapture();
        }
        // Hidden, not destroyed, so the next open() can use it again.
        ShowWindow(m_list, SW_HIDE);
    }
    InvalidateRect(m_hwnd, nullptr, FALSE);
    notifyParent(m_hwnd, how == Close::Pick ? CBN_SELENDOK : CBN_SELENDCANCEL);
    notifyParent(m_hwnd, CBN_CLOSEUP);
    if (m_model.selection() != before) {
        notifyParent(m_hwnd, CBN_SELCHANGE);
    }
}

// Ends each keyboard change: repaints both windows and notifies the parent, but only if the model
// reports a change. Pressing Down on the last item should not look like a new selection.
void ComboBox::userChanged(bool changed) {
    if (!changed) {
        return;
    }
    InvalidateRect(m_hwnd, nullptr, FALSE);
    if (m_list) {
        InvalidateRect(m_list, nullptr, FALSE);
    }
    notifyParent(m_hwnd, CBN_SELCHANGE);
}

// Returns whether the key belongs to the control. Left and Right act as Up and Down, and the page
// keys move by the number of rows the list shows. Enter and Escape count as handled even when the
// list is closed and nothing happens.
bool ComboBox::key(WPARAM vk) {
    using Key = ComboListModel::Key;
    switch (vk) {
    case VK_UP:
    case VK_LEFT:
        userChanged(m_model.key(Key::Up));
        return true;
    case VK_DOWN:
    case VK_RIGHT:
        userChanged(m_model.key(Key::Down));
        return true;
    case VK_PRIOR:
        userChanged(m_model.key(Key::PageUp, visibleItems()));
        return true;
    case VK_NEXT:
        userChanged(m_model.key(Key::PageDown, visibleItems()));
        return true;
    case VK_HOME:
        userChanged(m_model.key(Key::Home));
        return true;
    case VK_END:
        userChanged(m_model.key(Key::End));
        return true;
    case VK_F1 + 3: // F4
        if (m_model.dropped()) {
            // F4 on an open list accepts the highlighted item, as Enter does; only Escape gives it
            // up.
            close(Close::Pick);
        } else {
            open();
        }
        return true;
    case VK_RETURN:
        if (m_model.dropped()) {
            close(Close::Pick);
        }
        return true;
    case VK_ESCAPE:
        if (m_model.dropped()) {
            close(Close::Cancel);
        }
        return true;
    default:
        return false;
    }
}

void ComboBox::listMouseDown(POINT point) {
    // A new press in the list means that the opening one is over, so its release must count.
    m_openingPress = false;
    const int index = itemAt(point);
    if (index < 0) {
        close(Close::Cancel); // a press outside the list
        return;
    }
    m_model.setHot(index);
    InvalidateRect(m_list, nullptr, FALSE);
}

void ComboBox::listMouseMove(POINT point) {
    const int index = itemAt(point);
    // Off the items the last highlight stays, and a move within the same row causes no repaint.
    if (index >= 0 && index != m_model.hot()) {
        m_model.setHot(index);
        InvalidateRect(m_list, nullptr, FALSE);
    }
}

void ComboBox::listMouseUp(POINT point) {
    const int index = itemAt(point);
    // A release on an item picks it even if the press began on the face, so the user can press,
    // drag down and let go.
    if (index >= 0) {
        m_model.setHot(index);
        close(Close::Pick);
    } else if (!m_openingPress) {
        close(Close::Cancel);
    }
    // The release of the press that opened the list, off the list, leaves it open.
    m_openingPress = false;
}

void ComboBox::listCaptureLost() {
    // close() may itself have released the capture; in that case the list is no longer open and
    // nothing more happens.
    if (m_model.dropped()) {
        close(Close::Cancel);
    }
}

void ComboBox::paintList(HWND list, HDC hdc) {
    FontScope font(hdc, m_font);
    // The colours come from the combo box's parent, not from the list's owner, but the message
    // names the list as the control.
    HWND parent = GetParent(m_hwnd);
    HBRUSH brush = nullptr;
    if (parent) {
        brush = reinterpret_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLORLISTBOX,
                                                     reinterpret_cast<WPARAM>(hdc),
                                                     reinterpret_cast<LPARAM>(list)));
    }
    // No parent or no answer: the standard window colours are used.
    if (!brush) {
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
        brush = GetSysColorBrush(COLOR_WINDOW);
    }
    const RECT client = clientRect(list);
    FillRect(hdc, &client, brush);
    // Read after the parent had its chance to set it, and kept because the highlighted row changes
    // the DC's colour.
    const COLORREF text = GetTextColor(hdc);
    const int height = itemHeight();
    SetBkMode(hdc, TRANSPARENT);
    // Stops at the first row that starts below the client area; a row that is partly visible is
    // still drawn.
    for (int i = 0; i < m_model.count() && i * height < client.bottom; ++i) {
        const RECT row{client.left, i * height, client.right, (i + 1) * height};
        const bool hot = i == m_model.hot();
        if (hot) {
            fillSysColor(hdc, row, COLOR_HIGHLIGHT);
        }
        SetTextColor(hdc, hot ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
        const std::string& item = m_model.text(i);
        TextOutA(hdc, row.left + 2, row.top + 1, item.c_str(), int(item.size()));
    }
}

void ComboBox::paintFace(HDC hdc) {
    FontScope font(hdc, m_font);
    const bool enabled = IsWindowEnabled(m_hwnd);
    // A disabled face asks for the colours of static text instead of those of an edit field.
    HBRUSH brush = requestColors(m_hwnd, hdc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    const RECT client = clientRect(m_hwnd);
    drawSunkenEdge(hdc, client);
    const int buttonWidth = GetSystemMetrics(SM_CXVSCROLL);
    const RECT inside{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
    // In a very narrow control the button starts at the inner left edge, which leaves the field a
    // width of zero, not a negative one.
    const RECT button{std::max(inside.left, inside.right - buttonWidth), inside.top, inside.right,
                      inside.bottom};
    const RECT field{inside.left, inside.top, button.left, inside.bottom};
    FillRect(hdc, &field, brush);

    // The button with a small downward arrow.
    fillSysColor(hdc, button, COLOR_BTNFACE);
    if (m_model.dropped()) {
        drawFrame(hdc, button, COLOR_BTNSHADOW);
    } else {
        drawRaisedEdge(hdc, button);
    }
    // The arrow moves one pixel right and down while the button looks pressed.
    const int cx = (button.left + button.right) / 2 + (m_model.dropped() ? 1 : 0);
    const int cy = (button.top + button.bottom) / 2 - 1 + (m_model.dropped() ? 1 : 0);
    // Four rows, centred on cx, of 7, 5, 3 and 1 pixels form the arrow.
    for (int row = 0; row < 4; ++row) {
        fillSysColor(hdc, {cx - 3 + row, cy - 1 + row, cx + 4 - row, cy + row},
                     enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    }

    const std::string& text = m_model.text(m_model.selection());
    RECT textRect{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
    // The highlight marks the focus only while the list is closed; when it is open, the list shows
    // its own highlighted row.
    if (m_focused && !m_model.dropped()) {
        fillSysColor(hdc, textRect, COLOR_HIGHLIGHT);
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (!enabled) {
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    }
    SetBkMode(hdc, TRANSPARENT);
    RECT textArea{textRect.left + 1, textRect.top, textRect.right, textRect.bottom};
    // DT_NOPREFIX draws an ampersand in an item as it is instead of underlining the next letter.
    DrawTextA(hdc, text.c_str(), int(text.size()), &textArea,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (m_focused && !m_model.dropped()) {
        drawFocusDots(hdc, textRect);
    }
}

} // namespace kavo::controls
