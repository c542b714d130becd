/*
 * Runs a single-line text edit window by turning its messages into calls on a model that holds the
 * text, the caret, the anchor and the scroll offset. User input that changes the text ends in
 * textChanged, which goes through selectionChanged to scroll, place the caret and ask for a
 * repaint, and then notifies the parent. Painting, caret placement and mouse hits share textLeft
 * and the extents measured with the current font, so they agree on where a character stands.
 * Clipboard shortcuts and menu choices are sent to the edit's own window as messages, so a
 * subclass sees them too.
 */
#include "platform/controls/edit.h"

#include "platform/base/codepage.h"
#include "platform/controls/controls.h"
#include "platform/controls/paint.h"
#include "platform/gdi/text/cp949chars.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace kavo::controls {

namespace {

constexpr int kMargin = 1; // pixels between the client edge and the text, left and right
constexpr int kOwnFrameWidth = 1;

// GetKeyState sets the top bit of its SHORT while the key is down, so a held key reads as
// negative. It gives the state as of the message being handled, not of the keyboard at this
// instant.
bool shiftDown() {
    return GetKeyState(VK_SHIFT) < 0;
}
bool controlDown() {
    return GetKeyState(VK_CONTROL) < 0;
}

// The end of the last character of `text` that ends at or before byte `n`, but at least the
// end of the first character.
std::size_t characterEnd(std::string_view text, std::size_t n) {
    std::size_t end = 0;
    // One byte more than `n` is split, so that a two-byte character lying across `n` is seen whole
    // and not as a lone lead byte. With a one-byte and then a two-byte character the ends are 1
    // and 3: n = 2 gives 1. If the text starts with the two-byte character, n = 1 gives 2, never
    // 0.
    for (const gdi::TextChar& c : gdi::splitCp949(text.substr(0, n + 1))) {
        const std::size_t next = std::size_t(c.offset + c.bytes);
        if (next > n && end > 0)
            break;
        end = next;
    }
    return std::min(end, text.size());
}

// How much of `text` covers the first `width` pixels of its line: a prefix at least that
// wide, on a character boundary. It is measured in growing steps, so that painting the part
// of a long text that is in view does not lay out the whole text.
std::size_t coveringLength(HDC hdc, std::string_view text, int width) {
    std::size_t n = std::size_t(std::max(width, 0)) + 1; // most characters are a pixel or wider
    while (n < text.size()) {
        n = characterEnd(text, n);
        SIZE size{};
        // A failed measurement counts as not wide enough, so the prefix goes on growing, at the
        // latest to the whole text.
        if (GetTextExtentPoint32A(hdc, text.data(), int(n), &size) && size.cx > width)
            return n;
        n *= 2;
    }
    return text.size();
}

} // namespace

// The style and name come from the creation data. The text is set without any limit or fit check,
// because setText applies neither.
Edit::Edit(HWND hwnd, const CREATESTRUCT& create) : m_hwnd(hwnd) {
    if (create.lpszName && !IS_INTRESOURCE(create.lpszName)) {
        m_model.setText(create.lpszName);
    }
    if (!(create.style & ES_AUTOHSCROLL)) {
        // The check keeps a pointer to this object, so the Edit must stay at its address for as
        // long as the model can call it.
        m_model.setFitCheck([this](std::string_view text) { return fits(text); });
    }
    if ((create.style & WS_BORDER) && !(create.dwExStyle & WS_EX_CLIENTEDGE)) {
        m_ownFrame = true;
        // With WS_BORDER gone from the style the system draws no border, and viewRect and paint
        // make room for the edit's own frame instead. Keeping the bit would give two borders.
        SetWindowLongPtr(hwnd, GWL_STYLE, LONG_PTR(create.style & ~WS_BORDER));
    }
}

// The window style is the only record of this state, so a change by EM_SETREADONLY counts from the
// next call on.
bool Edit::readOnly() const {
    return (styleOf(m_hwnd) & ES_READONLY) != 0;
}

bool Edit::password() const {
    return (styleOf(m_hwnd) & ES_PASSWORD) != 0;
}

// The area text may cover, in client coordinates. A client area 100 pixels wide with its own frame
// loses 1 + 1 pixels on each side, which leaves x from 2 to 98, or 96 pixels.
RECT Edit::viewRect() const {
    RECT r = clientRect(m_hwnd);
    const int frame = m_ownFrame ? kOwnFrameWidth : 0;
    InflateRect(&r, -frame, -frame);
    r.left += kMargin;
    r.right -= kMargin;
    return r;
}

// Returns a measuring function for the model, which has no window or font of its own. It holds the
// font current at this moment, so ask for a new one after WM_SETFONT instead of storing it.
EditModel::Extents Edit::extents() const {
    HWND hwnd = m_hwnd;
    HFONT font = m_font;
    return [hwnd, font](std::string_view text) {
        std::vector<int> dx(text.size());
        if (!text.empty()) {
            ClientDC dc(hwnd);
            FontScope scope(dc.get(), font);
            SIZE size{};
            // With no pointer for the fitting count, the maximum width of 0 is ignored and the
            // running width is filled in for the whole text.
            GetTextExtentExPointA(dc.get(), text.data(), int(text.size()), 0, nullptr, dx.data(),
                                  &size);
        }
        return dx;
    };
}

bool Edit::fits(std::string_view text) const {
    const std::vector<int> dx = extents()(text);
    const RECT view = viewRect();
    // Strictly less, because the caret needs one pixel after the last character: in a 96-pixel
    // view a text of 95 pixels fits and one of 96 does not.
    return dx.empty() || dx.back() < view.right - view.left;
}

// The client x where the text begins, which is left of the view when it is scrolled. Centring and
// right alignment hold only while the text is narrower than the view; a wider text is placed by
// the scroll offset as in a left-aligned edit.
int Edit::textLeft() {
    const RECT view = viewRect();
    const int viewWidth = view.right - view.left;
    const DWORD style = styleOf(m_hwnd);
    if (!(style & (ES_CENTER | ES_RIGHT))) {
        return view.left - m_model.scrollX();
    }
    const int textWidth = m_model.boundaryX(extents(), int(m_model.text().size()));
    if (textWidth < viewWidth && (style & ES_CENTER)) {
        // A 40-pixel text in a 96-pixel view starts 28 pixels in.
        return view.left + (viewWidth - textWidth) / 2;
    }
    if (textWidth < viewWidth && (style & ES_RIGHT)) {
        // The one pixel kept free at the right is for the caret at the end of the text.
        return view.right - textWidth - 1;
    }
    return view.left - m_model.scrollX();
}

int Edit::offsetAt(POINT point) {
    return m_model.offsetFromX(extents(), point.x - textLeft());
}

LRESULT Edit::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT fills the whole client area
    case WM_PAINT:
        return paintWindow(m_hwnd, [this](HDC hdc) { paint(hdc); });
    case WM_SETFOCUS:
        setFocus(true);
        return 0;
    case WM_KILLFOCUS:
        setFocus(false);
        return 0;
    case WM_CHAR:
        return character(static_cast<unsigned char>(wParam));
    case WM_KEYDOWN:
        return keyDown(wParam);
    case WM_LBUTTONDOWN:
        mouseDown(pointOf(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        m_model.selectWord(offsetAt(pointOf(lParam)));
        selectionChanged();
        return 0;
    case WM_MOUSEMOVE:
        // Both tests are needed: the flag tells that the drag began with a press in this edit, the
        // capture that no other window has taken the mouse since.
        if (m_selecting && GetCapture() == m_hwnd) {
            m_model.placeCaret(offsetAt(pointOf(lParam)), true);
            selectionChanged();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // lParam names the window that gains the capture. If that is this edit, the drag goes on;
        // otherwise it ends just as on a button release.
        if (reinterpret_cast<HWND>(lParam) == m_hwnd) {
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONUP:
        if (m_selecting) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this handler;
            // the nested call then finds nothing left to end.
            m_selecting = false;
            if (GetCapture() == m_hwnd) {
                ReleaseCapture();
            }
        }
        return 0;
    case WM_CONTEXTMENU:
        if (GetFocus() != m_hwnd) {
            SetFocus(m_hwnd);
        }
        contextMenu(pointOf(lParam));
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursor(nullptr, IDC_IBEAM));
            return TRUE;
        }
        break;
    case WM_PASTE:
        paste();
        return 0;
    case WM_COPY:
        copy();
        return 0;
    case WM_CUT:
        // A password edit copies nothing, so it cuts nothing either.
        if (!readOnly() && !password() && m_model.hasSelection()) {
            copy();
            m_model.clearSelection();
            textChanged();
        }
        return 0;
    case WM_CLEAR:
        // A password edit may clear, unlike cut, since nothing reaches the clipboard.
        if (!readOnly() && m_model.clearSelection()) {
            textChanged();
        }
        return 0;
    case WM_SETTEXT:
        m_model.setText(lParam ? reinterpret_cast<const char*>(lParam) : "");
        m_modified = false;
        textChanged();
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        // A size of 0 must leave here, because wParam - 1 would wrap round to a huge count.
        if (!buffer || wParam == 0) {
            return 0;
        }
        // The size counts the terminating zero, so a 4-byte buffer receives at most 3 bytes of
        // text.
        const std::size_t n = std::min<std::size_t>(m_model.text().size(), wParam - 1);
        std::memcpy(buffer, m_model.text().data(), n);
        buffer[n] = '\0';
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(m_model.text().size());
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        if (m_focused) {
            // The caret is as tall as the text, so a focused edit has to create it again for the
            // new font.
            setFocus(true);
        }
        if (LOWORD(lParam)) {
            InvalidateRect(m_hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_SIZE:
    case WM_ENABLE:
        // A new width can push the caret out of view or make scrolling needless, and a disabled
        // edit is painted in other colours.
        selectionChanged();
        return 0;
    case EM_GETSEL:
        return getSel(wParam, lParam);
    case EM_SETSEL:
        m_model.setSel(int(wParam), int(lParam));
        // The caret is placed but not scrolled into view; a program that wants that sends
        // EM_SCROLLCARET afterwards.
        placeCaret();
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case EM_SCROLLCARET:
        selectionChanged();
        return TRUE;
    case EM_LIMITTEXT:
        m_model.setLimit(std::size_t(wParam));
        return 0;
    case EM_GETLIMITTEXT:
        return LRESULT(m_model.limit());
    case EM_REPLACESEL:
        replaceSelection(lParam ? reinterpret_cast<const char*>(lParam) : "");
        return 0;
    case EM_GETMODIFY:
        return m_modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        m_modified = wParam != 0;
        return 0;
    case EM_SETREADONLY: {
        const DWORD style = styleOf(m_hwnd);
        SetWindowLongPtr(m_hwnd, GWL_STYLE,
                         LONG_PTR(wParam ? style | ES_READONLY : style & ~ES_READONLY));
        // Read-only edits ask the parent for their colours with another message, so the background
        // may change.
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return TRUE;
    }
    case EM_POSFROMCHAR: {
        const int x = textLeft() + m_model.boundaryX(extents(), int(wParam));
        // The x can be negative when the text is scrolled; as a SHORT in the low word it keeps its
        // sign for the caller.
        return MAKELRESULT(WORD(SHORT(x)), 0);
    }
    case EM_CHARFROMPOS:
        return MAKELRESULT(WORD(offsetAt(pointOf(lParam))), 0);
    case EM_GETLINECOUNT:
        return 1;
    case EM_LINELENGTH:
        return LRESULT(m_model.text().size());
    default:
        break;
    }
    return DefWindowProc(m_hwnd, message, wParam, lParam);
}

// Either pointer may be null and is then skipped. The pointers receive full 32-bit offsets, while
// the return value has only 16 bits for each, so longer texts need the pointers.
LRESULT Edit::getSel(WPARAM startOut, LPARAM endOut) const {
    const auto start = DWORD(m_model.selStart());
    const auto end = DWORD(m_model.selEnd());
    if (auto* p = reinterpret_cast<DWORD*>(startOut)) {
        *p = start;
    }
    if (auto* p = reinterpret_cast<DWORD*>(endOut)) {
        *p = end;
    }
    return LRESULT(MAKELONG(WORD(start), WORD(end)));
}

// The shortcuts come before the read-only test, so that copying still works in a read-only edit;
// the paste and cut handlers make that test themselves.
LRESULT Edit::character(unsigned char c) {
    switch (c) {
    case 0x03: // Ctrl+C
        SendMessage(m_hwnd, WM_COPY, 0, 0);
        return 0;
    case 0x16: // Ctrl+V
        SendMessage(m_hwnd, WM_PASTE, 0, 0);
        return 0;
    case 0x18: // Ctrl+X
        SendMessage(m_hwnd, WM_CUT, 0, 0);
        return 0;
    default:
        break;
    }
    if (readOnly()) {
        return 0;
    }
    if (c == '\b') {
        if (m_model.backspace()) {
            textChanged();
        }
        return 0;
    }
    // Control characters pass this filter and are ignored by the model. Bytes above '9' include
    // lead bytes, so no half of a two-byte character is ever held in a number edit.
    if ((styleOf(m_hwnd) & ES_NUMBER) && c >= 0x20 && (c < '0' || c > '9')) {
        MessageBeep(0xFFFFFFFF);
        return 0;
    }
    inputDone(m_model.typeByte(c));
    return 0;
}

void Edit::limitReached() {
    notifyParent(m_hwnd, EN_MAXTEXT);
}

// Refused covers both a full limit and a text too wide for an edit without ES_AUTOHSCROLL, and the
// parent gets the same notice for either. A held lead byte has not changed the text, so Pending
// reports nothing.
void Edit::inputDone(EditModel::Input result) {
    switch (result) {
    case EditModel::Input::Inserted:
        textChanged();
        break;
    case EditModel::Input::Truncated:
        textChanged();
        limitReached();
        break;
    case EditModel::Input::Refused:
        limitReached();
        break;
    case EditModel::Input::Ignored:
    case EditModel::Input::Pending:
        break;
    }
}

// There is no read-only test here: the style stops the user, while a program can still replace
// text with EM_REPLACESEL.
void Edit::replaceSelection(std::string_view text) {
    inputDone(m_model.replaceSelection(text));
}

// Movement keys repaint only if the caret or anchor moved, so Left at the start of an unselected
// text costs nothing. Shift+Delete cuts, Ctrl+Insert copies and Shift+Insert pastes; Ctrl is
// tested first, so with both held Insert copies.
LRESULT Edit::keyDown(WPARAM key) {
    const bool shift = shiftDown();
    bool moved = false;
    switch (key) {
    case VK_LEFT:
        moved = m_model.moveLeft(shift);
        break;
    case VK_RIGHT:
        moved = m_model.moveRight(shift);
        break;
    case VK_HOME:
        moved = m_model.moveHome(shift);
        break;
    case VK_END:
        moved = m_model.moveEnd(shift);
        break;
    case VK_DELETE:
        if (shift) {
            SendMessage(m_hwnd, WM_CUT, 0, 0);
        } else if (!readOnly() && m_model.deleteForward()) {
            textChanged();
        }
        return 0;
    case VK_INSERT:
        if (controlDown()) {
            SendMessage(m_hwnd, WM_COPY, 0, 0);
        } else if (shift) {
            SendMessage(m_hwnd, WM_PASTE, 0, 0);
        }
        return 0;
    default:
        return 0;
    }
    if (moved) {
        selectionChanged();
    }
    return 0;
}

void Edit::paste() {
    if (readOnly()) {
        return;
    }
    // The model gets a view of the temporary string, which lives until this statement ends; the
    // model must not keep the view.
    inputDone(m_model.paste(clipboardText()));
}

// Shows the menu and sends the chosen command to the edit. Greying is only a hint for the user,
// since the message handlers test read-only, password and selection again. Undo is always grey.
void Edit::contextMenu(POINT point) {
    // The commands of Windows' edit menu are the messages they send; Select All is EM_SETSEL.
    struct Item {
        UINT command;
        const char* label; // UTF-8
        bool enabled;
    };
    const bool writable = !readOnly();
    const bool selection = m_model.hasSelection();
    const bool everything =
        m_model.selStart() == 0 && m_model.selEnd() == int(m_model.text().size());
    const Item items[] = {
        {WM_UNDO, "실행 취소(&U)", false},
        {0, nullptr, false},
        {WM_CUT, "잘라내기(&T)", writable && selection && !password()},
        {WM_COPY, "복사(&C)", selection && !password()},
        {WM_PASTE, "붙여넣기(&P)", writable && !clipboardText().empty()},
        {WM_CLEAR, "삭제(&D)", writable && selection},
        {0, nullptr, false},
        {EM_SETSEL, "모두 선택(&A)", !m_model.text().empty() && !everything},
    };
    HMENU menu = CreatePopupMenu();
    for (const Item& item : items) {
        if (!item.label) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            // The message number serves as the menu id, so the value returned by the menu can be
            // sent as it is.
            AppendMenuA(menu, MF_STRING | (item.enabled ? 0 : MF_GRAYED), item.command,
                        utf8ToCp949(item.label).c_str());
        }
    }
    if (point.x == -1 && point.y == -1) { // from the keyboard: at the edit
        point = {0, 0};
        ClientToScreen(m_hwnd, &point);
    }
    // TPM_RETURNCMD makes the call wait and return the chosen id, or 0 if the menu was dismissed;
    // TPM_NONOTIFY keeps menu notifications from the edit window.
    const UINT command =
        UINT(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                            point.x, point.y, 0, m_hwnd, nullptr));
    DestroyMenu(menu);
    if (command == EM_SETSEL) {
        // Select All is the one command with arguments: start 0, and end -1 for the end of the
        // text.
        SendMessage(m_hwnd, EM_SETSEL, 0, -1);
    } else if (command != 0 && IsWindow(m_hwnd)) {
        SendMessage(m_hwnd, command, 0, 0);
    }
}

// Without a selection, or in a password edit, the clipboard keeps what it held.
void Edit::copy() const {
    if (m_model.hasSelection() && !password()) {
        setClipboardText(m_model.selectedText());
    }
}

void Edit::mouseDown(POINT point) {
    if (GetFocus() != m_hwnd) {
        // Focus comes first, because WM_SETFOCUS is handled inside this call and creates the caret
        // that selectionChanged then moves.
        SetFocus(m_hwnd);
    }
    // With Shift held the anchor stays, so the click extends the selection from there.
    m_model.placeCaret(offsetAt(point), shiftDown());
    SetCapture(m_hwnd);
    m_selecting = true;
    selectionChanged();
}

void Edit::setFocus(bool focused) {
    // Set before placeCaret, which does nothing for an edit without focus.
    m_focused = focused;
    if (focused) {
        ClientDC dc(m_hwnd);
        FontScope font(dc.get(), m_font);
        CreateCaret(m_hwnd, nullptr, 1, textHeight(dc.get()));
        placeCaret();
        // A new caret starts hidden, so it is shown once it has its place.
        ShowCaret(m_hwnd);
    } else {
        DestroyCaret();
    }
    // The selection is highlighted only with focus, unless ES_NOHIDESEL is set, so gaining or
    // losing focus changes the picture.
    InvalidateRect(m_hwnd, nullptr, FALSE);
    notifyParent(m_hwnd, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

void Edit::textChanged() {
    m_modified = true;
    selectionChanged();
    // The notices go out last, when scroll offset and caret already match the new text, so a
    // parent that queries the edit from its handler gets settled values.
    notifyParent(m_hwnd, EN_UPDATE);
    notifyParent(m_hwnd, EN_CHANGE);
}

void Edit::selectionChanged() {
    if (styleOf(m_hwnd) & ES_AUTOHSCROLL) {
        const RECT view = viewRect();
        // Scrolling comes before placeCaret, because the caret's x depends on the scroll offset
        // through textLeft.
        m_model.scrollToCaret(extents(), view.right - view.left);
    } else {
        m_model.resetScroll();
    }
    placeCaret();
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void Edit::placeCaret() {
    // A message queue has a single caret, so an edit without focus must not move what may be
    // another window's.
    if (m_focused) {
        SetCaretPos(textLeft() + m_model.boundaryX(extents(), m_model.caret()), viewRect().top);
    }
}

void Edit::paint(HDC hdc) {
    FontScope font(hdc, m_font);
    const bool enabled = IsWindowEnabled(m_hwnd);
    HBRUSH brush =
        requestColors(m_hwnd, hdc, readOnly() || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    const RECT client = clientRect(m_hwnd);
    FillRect(hdc, &client, brush);
    if (m_ownFrame) {
        drawFrame(hdc, client, COLOR_WINDOWFRAME);
    }
    if (!enabled) {
        // Set after the parent has been asked for its colours, so that grey wins over any text
        // colour it chose.
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    }
    const std::string& text = m_model.text();
    const RECT view = viewRect();
    const int left = textLeft();
    // The width runs from the start of the text, not from the view's edge: with the view from 1 to
    // 97 and 50 pixels scrolled off, left is -49 and 146 pixels must be covered.
    const std::size_t shown = coveringLength(hdc, text, int(view.right - left));
    ExtTextOutA(hdc, left, view.top, ETO_CLIPPED, &view, text.data(), UINT(shown), nullptr);
    const bool showSelection = m_focused || (styleOf(m_hwnd) & ES_NOHIDESEL);
    if (!showSelection || !m_model.hasSelection()) {
        return;
    }
    const EditModel::Extents measure = extents();
    const int x0 = left + m_model.boundaryX(measure, m_model.selStart());
    const int x1 = left + m_model.boundaryX(measure, m_model.selEnd());
    // The selected text is drawn again over the normal text, starting at its true x, while the
    // band keeps the highlight inside the view when the selection runs past either edge.
    RECT band{std::max<LONG>(x0, view.left), view.top, std::min<LONG>(x1, view.right), view.bottom};
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
    const std::string selected = m_model.selectedText();
    ExtTextOutA(hdc, x0, view.top, ETO_CLIPPED | ETO_OPAQUE, &band, selected.data(),
                UINT(selected.size()), nullptr);
}

} // namespace kavo::controls
