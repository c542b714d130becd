#pragma once
// The popup list of a drop-down combo box (window class "ComboLBox"). It belongs to its
// combo box, which creates it with itself as the creation parameter, destroys it, and does
// all its work: the list only hands over its mouse input and its painting.

#include "platform/win32.h"

namespace kavo::controls {

class ComboBox;

constexpr char kComboListClass[] = "ComboLBox";

class ComboListWindow {
public:
    ComboListWindow(HWND hwnd, const CREATESTRUCT& create);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND m_hwnd;
    HWND m_combo;
};

} // namespace kavo::controls
