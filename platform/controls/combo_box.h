#pragma once
// The "ComboBox" window class, drop-down list only (CBS_DROPDOWNLIST): a face that shows
// the selected item with a button on its right, and a popup list (ComboListWindow) over the
// other windows that opens on a click or F4 and closes on a pick, Esc, Enter or a click
// outside it. Items and selection live in ComboListModel.
//
// The height given to the window is the height of face and list together, as on Windows:
// the window itself takes the face height (from the font) and the list shows as many items
// as the rest holds, at least one. Only user changes of the selection send CBN_SELCHANGE.

#include "platform/controls/combo_list_model.h"
#include "platform/win32.h"

namespace kavo::controls {

class ComboBox {
public:
    ComboBox(HWND hwnd, const CREATESTRUCT& create);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    // What the popup list hands to its combo box, in the list's client coordinates.
    void listMouseDown(POINT point);
    void listMouseMove(POINT point);
    void listMouseUp(POINT point);
    void listCaptureLost();
    void paintList(HWND list, HDC hdc);

private:
    enum class Close { Pick, Cancel };

    int itemHeight() const;
    int faceHeight() const;
    int visibleItems() const;
    int itemAt(POINT listPoint) const;
    void fitFace();
    void open();
    void close(Close how);
    void userChanged(bool changed);
    bool key(WPARAM vk);
    LRESULT itemText(int index, char* buffer) const;
    void paintFace(HDC hdc);

    HWND m_hwnd;
    HWND m_list = nullptr;
    ComboListModel m_model;
    HFONT m_font = nullptr;
    int m_droppedHeight;
    bool m_fitting = false;
    bool m_focused = false;
    bool m_openingPress = false; // the button that opened the list is still down
};

} // namespace kavo::controls
