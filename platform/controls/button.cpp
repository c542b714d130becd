/*
 * Handles a button window's messages by feeding input to PushButtonState and acting on what it
 * returns. A returned draw action goes to show(), which has an owner-drawn button drawn at once
 * and invalidates the others; a finished press, by mouse or space bar, goes through release() to
 * clicked(), which updates the check mark and notifies the parent. The check mark and font are
 * kept here, outside the state object. The button's type is read from the window style each time,
 * so a BM_SETSTYLE takes effect with the next message.
 */
#include "platform/controls/button.h"

#include "platform/controls/paint.h"

#include <string>

namespace kavo::controls {

namespace {

std::string windowText(HWND hwnd) {
    // One extra place holds the terminator that GetWindowText writes; the resize then cuts the
    // string to the count it returns, which leaves the terminator out.
    std::string text(std::size_t(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(std::size_t(GetWindowText(hwnd, text.data(), int(text.size()))));
    return text;
}

constexpr int kCheckBoxSize = 13;
constexpr int kGroupTextIndent = 8;

} // namespace

Button::Button(HWND hwnd, const CREATESTRUCT&) : m_hwnd(hwnd) {}

DWORD Button::type() const {
    // The mask drops flags such as BS_NOTIFY that share the style word, so the result can be
    // compared with a single BS_ value.
    return styleOf(m_hwnd) & BS_TYPEMASK;
}

bool Button::isCheckBox() const {
    const DWORD t = type();
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}

LRESULT Button::dialogCode() const {
    // A dialog uses these codes to tell its default button from the other push buttons when the
    // default moves with the focus.
    switch (type()) {
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    case BS_PUSHBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    default:
        return DLGC_BUTTON;
    }
}

LRESULT Button::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return dialogCode();
    case WM_NCHITTEST:
        if (type() == BS_GROUPBOX) {
            // Lets the mouse reach the sibling windows under the group box, such as the controls
            // it frames.
            return HTTRANSPARENT;
        }
        break;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers what the button draws
    case WM_PAINT:
        return paintWindow(m_hwnd, [this](HDC hdc) { paint(hdc, ODA_DRAWENTIRE); });
    case WM_LBUTTONDBLCLK:
        // These buttons report the double click and start no press, so the button-up that follows
        // finds nothing tracked. For the others it is an ordinary second press, without which fast
        // clicking would lose clicks.
        if (type() == BS_OWNERDRAW || (styleOf(m_hwnd) & BS_NOTIFY)) {
            notifyParent(m_hwnd, BN_DOUBLECLICKED);
            return 0;
        }
        mouseDown();
        return 0;
    case WM_LBUTTONDOWN:
        mouseDown();
        return 0;
    case WM_MOUSEMOVE:
        // Moves count only during a press that holds the capture; leaving or re-entering the
        // client area is then passed to the state.
        if (GetCapture() == m_hwnd) {
            show(m_state.mouseMove(contains(clientRect(m_hwnd), pointOf(lParam))));
        }
        return 0;
    case WM_LBUTTONUP:
        mouseUp(pointOf(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture, or ReleaseCapture was called here; a press still
        // tracked is dropped without a click.
        if (m_state.tracking()) {
            show(m_state.cancel());
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            show(m_state.spaceDown());
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE) {
            release(m_state.spaceUp());
        }
        return 0;
    case WM_SETFOCUS:
        show(m_state.setFocused(true));
        if (styleOf(m_hwnd) & BS_NOTIFY) {
            notifyParent(m_hwnd, BN_SETFOCUS);
        }
        return 0;
    case WM_KILLFOCUS: {
        show(m_state.setFocused(false));
        // Read before cancel() changes the state, as it decides whether the capture is given back.
        const bool tracking = m_state.tracking();
        show(m_state.cancel());
        if (tracking && GetCapture() == m_hwnd) {
            ReleaseCapture();
        }
        if (styleOf(m_hwnd) & BS_NOTIFY) {
            notifyParent(m_hwnd, BN_KILLFOCUS);
        }
        return 0;
    }
    case WM_ENABLE:
        if (m_state.setEnabled(wParam != 0)) {
            InvalidateRect(m_hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_SETTEXT: {
        // The default procedure stores the new text first, so the repaint reads it.
        const LRESULT result = DefWindowProc(m_hwnd, message, wParam, lParam);
        InvalidateRect(m_hwnd, nullptr, TRUE);
        return result;
    }
    case WM_SETFONT:
        // The handle is only kept, not owned: this class never deletes it. The low word of lParam
        // asks for a redraw.
        m_font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) {
            InvalidateRect(m_hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case BM_GETSTATE:
        // The check mark occupies the low two bits (BST_CHECKED 1, BST_INDETERMINATE 2), beside
        // the pushed and focus bits.
        return m_state.buttonState() | m_check;
    case BM_SETSTATE:
        show(m_state.setPushed(wParam != 0));
        return 0;
    case BM_GETCHECK:
        return m_check;
    case BM_SETCHECK:
        // Setting the mark from a program repaints but does not send BN_CLICKED; types other than
        // check boxes ignore it.
        if (isCheckBox() && LRESULT(wParam) != m_check) {
            m_check = LRESULT(wParam) & (BST_CHECKED | BST_INDETERMINATE);
            InvalidateRect(m_hwnd, nullptr, TRUE);
        }
        return 0;
    case BM_SETSTYLE: {
        // Replaces only the type bits, so WS_VISIBLE, BS_NOTIFY and the other flags survive.
        const DWORD style = (styleOf(m_hwnd) & ~BS_TYPEMASK) | (DWORD(wParam) & BS_TYPEMASK);
        SetWindowLongPtr(m_hwnd, GWL_STYLE, LONG_PTR(style));
        if (LOWORD(lParam)) {
            InvalidateRect(m_hwnd, nullptr, TRUE);
        }
        return 0;
    }
    case BM_CLICK:
        // Runs the same path as a real click, with focus and capture, at point (0, 0) of the
        // client area.
        SendMessage(m_hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessage(m_hwnd, WM_LBUTTONUP, 0, 0);
        return 0;
    default:
        break;
    }
    return DefWindowProc(m_hwnd, message, wParam, lParam);
}

void Button::mouseDown() {
    if (type() == BS_GROUPBOX) {
        return;
    }
    // SetFocus sends WM_SETFOCUS before it returns, so the focus change is handled before the
    // press begins. The capture then brings the button-up here even when the pointer has left the
    // window.
    SetFocus(m_hwnd);
    show(m_state.mouseDown());
    SetCapture(m_hwnd);
}

void Button::mouseUp(POINT point) {
    if (!m_state.tracking()) {
        return;
    }
    // The state takes the release before the capture goes, because ReleaseCapture sends
    // WM_CAPTURECHANGED, whose handler cancels a press still tracked. The click itself waits until
    // the capture is free, so the parent's handler runs without it.
    PushButtonState::Release released = m_state.mouseUp(contains(clientRect(m_hwnd), point));
    if (GetCapture() == m_hwnd) {
        ReleaseCapture();
    }
    release(released);
}

void Button::release(PushButtonState::Release released) {
    // The released look is shown before the parent hears of the click, whose handler may take
    // long.
    show(released.drawAction);
    if (released.clicked) {
        clicked();
    }
}

void Button::clicked() {
    // Only the automatic types change their own mark; for BS_CHECKBOX and BS_3STATE the parent
    // sets it with BM_SETCHECK.
    if (type() == BS_AUTOCHECKBOX) {
        m_check = m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        InvalidateRect(m_hwnd, nullptr, TRUE);
    } else if (type() == BS_AUTO3STATE) {
        // Cycles unchecked 0, checked 1, indeterminate 2, then (2 + 1) % 3 = 0 again.
        m_check = (m_check + 1) % 3;
        InvalidateRect(m_hwnd, nullptr, TRUE);
    }
    // Sent after the mark changes, so a parent asking BM_GETCHECK gets the new value. Nothing here
    // or in the callers uses the members afterwards.
    notifyParent(m_hwnd, BN_CLICKED);
}

void Button::show(UINT action) {
    if (action == 0 || !IsWindowVisible(m_hwnd)) {
        return;
    }
    if (type() == BS_OWNERDRAW) {
        // Drawn at once rather than through WM_PAINT, which passes ODA_DRAWENTIRE and would lose
        // the specific action.
        ClientDC dc(m_hwnd);
        drawOwner(dc.get(), action);
    } else {
        InvalidateRect(m_hwnd, nullptr, FALSE);
    }
}

void Button::paint(HDC hdc, UINT action) {
    FontScope font(hdc, m_font);
    switch (type()) {
    case BS_OWNERDRAW:
        drawOwner(hdc, action);
        break;
    case BS_GROUPBOX:
        paintGroupBox(hdc);
        break;
    default:
        // Types without a painter of their own also end up as push buttons.
        if (isCheckBox()) {
            paintCheckBox(hdc);
        } else {
            paintPushButton(hdc);
        }
        break;
    }
}

void Button::drawOwner(HDC hdc, UINT action) {
    // Owner-drawn buttons are the ones that use the parent's WM_CTLCOLORBTN brush: it fills
    // the button before the owner draws it (the panel's skin answers a hollow brush).
    HBRUSH brush = requestColors(m_hwnd, hdc, WM_CTLCOLORBTN);
    const RECT client = clientRect(m_hwnd);
    FillRect(hdc, &client, brush);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = UINT(GetDlgCtrlID(m_hwnd));
    dis.itemAction = action;
    dis.itemState = m_state.itemState();
    dis.hwndItem = m_hwnd;
    dis.hDC = hdc;
    dis.rcItem = client;
    if (HWND parent = GetParent(m_hwnd)) {
        // SendMessage returns only after the parent has handled the message, so the structure can
        // live on the stack.
        SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    }
}

void Button::paintPushButton(HDC hdc) {
    // The parent is asked, but its brush is not used: the face takes the system colour, and the
    // text colour set below replaces the parent's.
    requestColors(m_hwnd, hdc, WM_CTLCOLORBTN);
    RECT r = clientRect(m_hwnd);
    fillSysColor(hdc, r, COLOR_BTNFACE);
    if (type() == BS_DEFPUSHBUTTON) {
        drawFrame(hdc, r, COLOR_WINDOWFRAME);
        // The default button's dark frame takes one pixel on each side, and the edge, text and
        // focus dots move inside it.
        r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    if (m_state.pushed()) {
        drawFrame(hdc, r, COLOR_BTNSHADOW);
    } else {
        drawRaisedEdge(hdc, r);
    }
    const std::string text = windowText(m_hwnd);
    RECT textRect = r;
    if (m_state.pushed()) {
        OffsetRect(&textRect, 1, 1);
    }
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(m_state.enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawTextA(hdc, text.c_str(), int(text.size()), &textRect,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (m_state.focused()) {
        drawFocusDots(hdc, {r.left + 3, r.top + 3, r.right - 3, r.bottom - 3});
    }
}

void Button::paintGroupBox(HDC hdc) {
    HBRUSH brush = requestColors(m_hwnd, hdc, WM_CTLCOLORSTATIC);
    const RECT r = clientRect(m_hwnd);
    const std::string text = windowText(m_hwnd);
    // The frame's top line runs through the middle of the title: a text height of 16 puts it 8
    // pixels down.
    const int top = textHeight(hdc) / 2;
    // An etched frame: a shadow line with a highlight line inside and below it.
    drawFrame(hdc, {r.left, r.top + top, r.right - 1, r.bottom - 1}, COLOR_BTNSHADOW);
    fillSysColor(hdc, {r.left + 1, r.top + top + 1, r.right - 2, r.top + top + 2},
                 COLOR_BTNHIGHLIGHT);
    fillSysColor(hdc, {r.left + 1, r.top + top + 1, r.left + 2, r.bottom - 2}, COLOR_BTNHIGHLIGHT);
    fillSysColor(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, COLOR_BTNHIGHLIGHT);
    fillSysColor(hdc, {r.right - 1, r.top + top, r.right, r.bottom}, COLOR_BTNHIGHLIGHT);
    if (text.empty()) {
        return;
    }
    SIZE extent{};
    GetTextExtentPoint32A(hdc, text.c_str(), int(text.size()), &extent);
    // The title's background interrupts the frame with 2 pixels spare on each side: a 40-pixel
    // title fills x from 8 to 52 and starts at 10.
    RECT textRect{r.left + kGroupTextIndent, r.top, r.left + kGroupTextIndent + extent.cx + 4,
                  r.top + extent.cy};
    FillRect(hdc, &textRect, brush);
    if (!m_state.enabled()) {
        // Set after requestColors, so that grey wins over a text colour chosen by the parent.
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    }
    TextOutA(hdc, textRect.left + 2, textRect.top, text.c_str(), int(text.size()));
}

void Button::paintCheckBox(HDC hdc) {
    HBRUSH brush = requestColors(m_hwnd, hdc, WM_CTLCOLORSTATIC);
    const RECT r = clientRect(m_hwnd);
    FillRect(hdc, &r, brush);
    // Centres the box: in a client area 20 high, (20 - 13) / 2 = 3, so it covers rows 3 to 15.
    const int top = (r.bottom - r.top - kCheckBoxSize) / 2;
    const RECT box{r.left, top, r.left + kCheckBoxSize, top + kCheckBoxSize};
    drawSunkenEdge(hdc, box);
    const RECT inside{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
    fillSysColor(hdc, inside, m_state.pushed() ? COLOR_BTNFACE : COLOR_WINDOW);
    if (m_check != BST_UNCHECKED) {
        // A check mark of three short diagonal strokes.
        const int colour = m_check == BST_CHECKED ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
        for (int i = 0; i < 7; ++i) {
            const int x = inside.left + 1 + i;
            // The top of each stroke goes down 3, 4, 5 and then up 4, 3, 2, 1, which makes seven
            // columns three pixels tall inside the 9 by 9 interior.
            const int y = i < 3 ? inside.top + 3 + i : inside.top + 5 - (i - 2);
            fillSysColor(hdc, {x, y, x + 1, y + 3}, colour);
        }
    }
    const std::string text = windowText(m_hwnd);
    RECT textRect{box.right + 4, r.top, r.right, r.bottom};
    SetBkMode(hdc, TRANSPARENT);
    if (!m_state.enabled()) {
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    }
    DrawTextA(hdc, text.c_str(), int(text.size()), &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (m_state.focused() && !text.empty()) {
        SIZE extent{};
        GetTextExtentPoint32A(hdc, text.c_str(), int(text.size()), &extent);
        // Centres the dots by the measured text height, to match the DT_VCENTER text they
        // surround.
        const int y = (r.bottom - r.top - extent.cy) / 2;
        drawFocusDots(hdc,
                      {textRect.left - 1, y - 1, textRect.left + extent.cx + 1, y + extent.cy + 1});
    }
}

} // namespace kavo::controls
