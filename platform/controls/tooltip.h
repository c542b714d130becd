#pragma once
// The "tooltips_class32" window class, tracking tooltips only: a small topmost popup that
// shows the text of the tool activated with TTM_TRACKACTIVATE at the point given with
// TTM_TRACKPOSITION (its top-left corner, in screen coordinates). The tooltip keeps a copy
// of each tool's text; callback texts are not supported.

#include "platform/win32.h"

#include <string>
#include <vector>

namespace kavo::controls {

class Tooltip {
public:
    Tooltip(HWND hwnd, const CREATESTRUCT& create);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Tool {
        HWND hwnd;
        UINT_PTR id;
        UINT flags;
        std::string text;
    };

    int find(const TOOLINFOA* info) const;
    Tool* active() { return m_active >= 0 ? &m_tools[std::size_t(m_active)] : nullptr; }
    void addTool(const TOOLINFOA& info);
    void removeTool(const TOOLINFOA& info);
    void activate(bool on, const TOOLINFOA* info);
    void updateWindow();
    void paint(HDC hdc);

    HWND m_hwnd;
    std::vector<Tool> m_tools;
    int m_active = -1; // index of the tool shown, or -1
    POINT m_position{0, 0};
    HFONT m_font = nullptr;
};

} // namespace kavo::controls
