#pragma once
// The "Button" window class: push buttons (plain, default and owner-drawn), group boxes and
// check boxes. Behaviour lives in PushButtonState; this class turns messages into it and
// paints, or asks the parent to paint with WM_DRAWITEM.

#include "platform/controls/push_button_state.h"
#include "platform/win32.h"

namespace kavo::controls {

class Button {
public:
    Button(HWND hwnd, const CREATESTRUCT& create);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD type() const;
    bool isCheckBox() const;
    LRESULT dialogCode() const;
    void mouseDown();
    void mouseUp(POINT point);
    void release(PushButtonState::Release released);
    void clicked();
    // Shows a change of state: the owner draws it with `action`, other buttons repaint.
    void show(UINT action);
    void paint(HDC hdc, UINT action);
    void paintPushButton(HDC hdc);
    void paintGroupBox(HDC hdc);
    void paintCheckBox(HDC hdc);
    void drawOwner(HDC hdc, UINT action);

    HWND m_hwnd;
    PushButtonState m_state;
    HFONT m_font = nullptr;
    LRESULT m_check = BST_UNCHECKED;
};

} // namespace kavo::controls
