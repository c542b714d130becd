#pragma once
// The "msctls_trackbar32" window class, horizontal only. Behaviour and geometry live in
// TrackbarModel; this class turns mouse and keys into it, paints a classic channel and thumb
// and tells the parent every change with WM_HSCROLL (the scroll code in the low word of
// wParam, the position in the high word for TB_THUMBTRACK and TB_THUMBPOSITION, the
// trackbar's window in lParam).
//
// A press on the thumb drags it (TB_THUMBTRACK on each move, TB_THUMBPOSITION and
// TB_ENDTRACK on release); a press on the channel pages towards the press point, repeating
// while the button is held, and ends with TB_ENDTRACK. Arrow keys move by the line size,
// Page Up and Page Down by the page size, Home and End to the ends.

#include "platform/controls/trackbar_model.h"
#include "platform/win32.h"

namespace kavo::controls {

class Trackbar {
public:
    Trackbar(HWND hwnd, const CREATESTRUCT& create);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    enum class Press { None, Thumb, PageUp, PageDown };

    void mouseDown(POINT point);
    void mouseUp();
    void pageStep();
    void key(WPARAM vk);
    void notify(WORD code);
    void moved();
    LRESULT setRange(int minimum, int maximum, bool redraw);
    void paint(HDC hdc);

    HWND m_hwnd;
    TrackbarModel m_model;
    Press m_press = Press::None;
    POINT m_pressPoint{0, 0};
    bool m_focused = false;
};

} // namespace kavo::controls
