/*
 * Implements a static text or icon window as a message handler plus a paint routine. The handler
 * stores the font and icon, reports clicks to the parent when SS_NOTIFY is set, and invalidates
 * the window when its look changes. Painting gets the colours from the parent, then branches on
 * the type bits of the style. The text itself stays with the window and is fetched again for each
 * paint.
 */
#include "platform/controls/static_control.h"

#include "platform/controls/paint.h"

#include <cstdlib>
#include <string>

namespace kavo::controls {

namespace {

// The icon an SS_ICON static names in its text: "#N" for resource number N, else a name,
// from the module that created the static.
HICON namedIcon(HINSTANCE instance, LPCSTR text) {
    if (!text || !*text) {
        return nullptr;
    }
    if (text[0] == '#') {
        const long number = std::strtol(text + 1, nullptr, 10);
        // "#101" loads resource 101, while "#0" and "#70000" give null, since a resource number
        // must fit in 16 bits and not be zero.
        return number > 0 && number <= 0xFFFF ? LoadIcon(instance, MAKEINTRESOURCE(number))
                                              : nullptr;
    }
    return LoadIcon(instance, text);
}

} // namespace

StaticControl::StaticControl(HWND hwnd, const CREATESTRUCT& create) : m_hwnd(hwnd) {
    // The type is a value within the masked bits, not a flag, so it is compared after masking. For
    // an icon static the window text is the icon's name.
    if ((DWORD(create.style) & SS_TYPEMASK) == SS_ICON) {
        m_icon = namedIcon(create.hInstance, create.lpszName);
    }
}

LRESULT StaticControl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const DWORD style = styleOf(m_hwnd);
    switch (message) {
    case WM_CREATE:
        // An icon static takes the icon's size, as Windows' does.
        if (m_icon) {
            // This waits for WM_CREATE; the constructor only loads the icon. The size is the
            // system's standard icon size, and the flags keep position, stacking and activation as
            // they are.
            SetWindowPos(m_hwnd, nullptr, 0, 0, GetSystemMetrics(SM_CXICON),
                         GetSystemMetrics(SM_CYICON), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
    case WM_NCHITTEST:
        if (!(style & SS_NOTIFY)) {
            // Lets the hit test go on to the windows of the same thread beneath this one.
            return HTTRANSPARENT;
        }
        break;
    case WM_ERASEBKGND:
        // Reported as erased because paint fills the background with the parent's brush.
        return 1;
    case WM_PAINT:
        return paintWindow(m_hwnd, [this](HDC hdc) { paint(hdc); });
    case WM_LBUTTONDOWN:
        if (style & SS_NOTIFY) {
            notifyParent(m_hwnd, STN_CLICKED);
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        if (style & SS_NOTIFY) {
            notifyParent(m_hwnd, STN_DBLCLK);
        }
        return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
        // The default handling runs first so that the new text is stored before the repaint reads
        // it.
        const LRESULT result = DefWindowProc(m_hwnd, message, wParam, lParam);
        InvalidateRect(m_hwnd, nullptr, TRUE);
        return message == WM_SETTEXT ? result : 0;
    }
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam says whether the sender wants an immediate redraw.
        if (LOWORD(lParam)) {
            InvalidateRect(m_hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case STM_SETICON: {
        HICON previous = m_icon;
        m_icon = reinterpret_cast<HICON>(wParam);
        InvalidateRect(m_hwnd, nullptr, TRUE);
        // The previous icon goes back to the sender and is not destroyed here.
        return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(m_icon);
    default:
        break;
    }
    return DefWindowProc(m_hwnd, message, wParam, lParam);
}

void StaticControl::paint(HDC hdc) {
    // The font is selected before the parent is asked for colours, so the parent sees the DC with
    // the control's font in it. It must stay selected until the text is drawn.
    FontScope font(hdc, m_font);
    HBRUSH brush = requestColors(m_hwnd, hdc, WM_CTLCOLORSTATIC);
    const RECT client = clientRect(m_hwnd);
    const DWORD style = styleOf(m_hwnd);
    const DWORD type = style & SS_TYPEMASK;
    // SS_SIMPLE skips the fill, so only the text output touches its background.
    if (type != SS_SIMPLE) {
        FillRect(hdc, &client, brush);
    }
    if (type == SS_ICON) {
        if (m_icon) {
            DrawIcon(hdc, 0, 0, m_icon);
        }
        return;
    }
    UINT format = DT_EXPANDTABS;
    switch (type) {
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_SIMPLE:
        format |= DT_SINGLELINE;
        break;
    // Without DT_WORDBREAK, lines break only where the text itself has line breaks; tabs are still
    // expanded.
    case SS_LEFTNOWORDWRAP:
        break;
    case SS_LEFT:
        format |= DT_WORDBREAK;
        break;
    default:
        return; // rectangles and frames are not drawn
    }
    // Otherwise DrawText takes an ampersand as the mark for underlining the next character.
    if (style & SS_NOPREFIX) {
        format |= DT_NOPREFIX;
    }
    // The extra character makes room for the terminating null that GetWindowText writes. The
    // resize then cuts the string to the count actually copied, which leaves the null out.
    std::string text(std::size_t(GetWindowTextLength(m_hwnd)) + 1, '\0');
    text.resize(std::size_t(GetWindowText(m_hwnd, text.data(), int(text.size()))));
    if (!IsWindowEnabled(m_hwnd)) {
        // This must come after requestColors, which would otherwise set the text colour over the
        // grey.
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    }
    RECT r = client;
    DrawTextA(hdc, text.c_str(), int(text.size()), &r, format);
}

} // namespace kavo::controls
