/*
 * Keeps a list of tools and shows the text of at most one of them in a popup. Messages change the
 * list, the active index, the position or the font; updateWindow then measures the text, places
 * and shows the window and invalidates it, and paint draws the text when WM_PAINT arrives. A tool
 * must be added with TTF_TRACK before it can be activated. The active tool is held as an index
 * into the list, so removals have to keep that index in step.
 */
#include "platform/controls/tooltip.h"

#include "platform/controls/paint.h"

namespace kavo::controls {

namespace {

constexpr int kPaddingX = 3;
constexpr int kPaddingY = 1;
constexpr int kBorder = 1;

std::string textOf(const TOOLINFOA& info) {
    // The callback marker and resource numbers are not pointers to characters, so reading them as
    // a string would access invalid memory. Such tools get an empty text.
    if (!info.lpszText || info.lpszText == LPSTR_TEXTCALLBACKA || IS_INTRESOURCE(info.lpszText)) {
        return {};
    }
    return info.lpszText;
}

} // namespace

Tooltip::Tooltip(HWND hwnd, const CREATESTRUCT&) : m_hwnd(hwnd) {}

LRESULT Tooltip::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // Meaningful only for the messages that carry a tool; the cast itself reads nothing, so it
    // does no harm for the others.
    const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
    switch (message) {
    case WM_NCCREATE: {
        // A tooltip is always a popup without a frame of the window system's own, whatever
        // style its creator gave.
        const DWORD style = styleOf(m_hwnd);
        // Changed during WM_NCCREATE, before the window is shown; clearing WS_VISIBLE keeps it
        // hidden until a tool is activated.
        SetWindowLongPtr(
            m_hwnd, GWL_STYLE,
            LONG_PTR((style & ~(WS_CHILD | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE)) | WS_POPUP));
        SetWindowLongPtr(m_hwnd, GWL_EXSTYLE,
                         GetWindowLongPtr(m_hwnd, GWL_EXSTYLE) | WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
        return DefWindowProc(m_hwnd, message, wParam, lParam);
    }
    case WM_NCHITTEST:
        // The mouse passes through to windows of the same thread below, so the tip does not get in
        // the way of what it covers.
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        // A click must not take the activation from the window in use.
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return paintWindow(m_hwnd, [this](HDC hdc) { paint(hdc); });
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        // A new font changes the text's extent, so the window is measured again. Nothing happens
        // while no tool is active.
        updateWindow();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case TTM_ADDTOOLA:
        if (!info) {
            return FALSE;
        }
        addTool(*info);
        return TRUE;
    case TTM_DELTOOLA:
        if (info) {
            removeTool(*info);
        }
        return 0;
    case TTM_UPDATETIPTEXTA:
        // A null info gives index -1, so it is not dereferenced in the branch.
        if (const int index = find(info); index >= 0) {
            m_tools[std::size_t(index)].text = textOf(*info);
            if (index == m_active) {
                updateWindow();
            }
        }
        return 0;
    case TTM_GETTOOLCOUNT:
        return LRESULT(m_tools.size());
    case TTM_TRACKACTIVATE:
        activate(wParam != 0, info);
        return 0;
    case TTM_TRACKPOSITION:
        // The position is kept even while nothing is shown, so it can be set before activation.
        // Both halves are signed, as screen coordinates can be negative on a monitor left of or
        // above the primary one.
        m_position = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (m_active >= 0) {
            updateWindow();
        }
        return 0;
    case TTM_ACTIVATE:
        // Only switching off has an effect here; showing a tool takes TTM_TRACKACTIVATE.
        if (!wParam) {
            activate(false, nullptr);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProc(m_hwnd, message, wParam, lParam);
}

int Tooltip::find(const TOOLINFOA* info) const {
    if (!info) {
        return -1;
    }
    for (std::size_t i = 0; i < m_tools.size(); ++i) {
        // Window and id together identify a tool, so the same id may be used under different
        // windows.
        if (m_tools[i].hwnd == info->hwnd && m_tools[i].id == info->uId) {
            return int(i);
        }
    }
    return -1;
}

void Tooltip::addTool(const TOOLINFOA& info) {
    // Adding a known tool replaces its flags and text, which keeps each window and id pair unique
    // in the list.
    if (const int index = find(&info); index >= 0) {
        m_tools[std::size_t(index)].flags = info.uFlags;
        m_tools[std::size_t(index)].text = textOf(info);
        return;
    }
    m_tools.push_back({info.hwnd, info.uId, info.uFlags, textOf(info)});
}

void Tooltip::removeTool(const TOOLINFOA& info) {
    const int index = find(&info);
    if (index < 0) {
        return;
    }
    // The index is put right before the erase moves later tools down. With tool 2 active, removing
    // tool 0 makes it 1; removing the active tool hides the window and leaves -1.
    if (index == m_active) {
        activate(false, nullptr);
    } else if (index < m_active) {
        --m_active;
    }
    m_tools.erase(m_tools.begin() + index);
}

void Tooltip::activate(bool on, const TOOLINFOA* info) {
    if (on) {
        const int index = find(info);
        // An unknown tool, or one without TTF_TRACK, leaves whatever is shown unchanged.
        if (index < 0 || !(m_tools[std::size_t(index)].flags & TTF_TRACK)) {
            return;
        }
        m_active = index;
        updateWindow();
        return;
    }
    m_active = -1;
    ShowWindow(m_hwnd, SW_HIDE);
}

void Tooltip::updateWindow() {
    const Tool* tool = active();
    if (!tool) {
        return;
    }
    SIZE extent{};
    {
        // The text is measured with the font that paint uses, or the size would not match. The
        // block ends the font scope before the DC wrapper, as locals are destroyed in reverse
        // order.
        ClientDC dc(m_hwnd);
        FontScope font(dc.get(), m_font);
        GetTextExtentPoint32A(dc.get(), tool->text.c_str(), int(tool->text.size()), &extent);
    }
    // Padding and border count on both sides: a text of 50 by 13 gives a window of 58 by 17.
    const int width = extent.cx + 2 * (kPaddingX + kBorder);
    const int height = extent.cy + 2 * (kPaddingY + kBorder);
    SetWindowPos(m_hwnd, HWND_TOPMOST, m_position.x, m_position.y, width, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Needed even when the size and place are unchanged, since the text may be new.
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void Tooltip::paint(HDC hdc) {
    const RECT client = clientRect(m_hwnd);
    fillSysColor(hdc, client, COLOR_INFOBK);
    drawFrame(hdc, client, COLOR_WINDOWFRAME);
    const Tool* tool = active();
    if (!tool) {
        return;
    }
    FontScope font(hdc, m_font);
    // Keeps the text output from painting its own background over the fill.
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
    // The same border and padding as in updateWindow, so the text starts at (4, 2) and leaves
    // equal margins opposite.
    TextOutA(hdc, kBorder + kPaddingX, kBorder + kPaddingY, tool->text.c_str(),
             int(tool->text.size()));
}

} // namespace kavo::controls
