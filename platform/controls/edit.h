#pragma once
// The "Edit" window class, single-line only. Behaviour lives in EditModel; this class turns
// messages into it, measures with the edit's font, places the caret, paints and notifies the
// parent (EN_SETFOCUS, EN_KILLFOCUS, EN_UPDATE, EN_CHANGE, EN_MAXTEXT).
//
// Keys reach the text as Windows' edit takes them: characters, backspace and the clipboard
// shortcuts (Ctrl+C, Ctrl+V, Ctrl+X as WM_CHAR 3, 0x16 and 0x18) through WM_CHAR, movement
// and Delete through WM_KEYDOWN; so a subclass that drops WM_CHAR also blocks paste. The
// right button's release asks for the context menu (DefWindowProc sends WM_CONTEXTMENU),
// so a subclass that drops WM_RBUTTONUP keeps the menu shut.

#include "platform/controls/edit_model.h"
#include "platform/win32.h"

namespace kavo::controls {

class Edit {
public:
    Edit(HWND hwnd, const CREATESTRUCT& create);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT character(unsigned char c);
    LRESULT keyDown(WPARAM key);
    void paste();
    void contextMenu(POINT screenPoint);
    void copy() const;
    void mouseDown(POINT point);
    void setFocus(bool focused);
    LRESULT getSel(WPARAM startOut, LPARAM endOut) const;
    void limitReached();
    // Tells the parent what an insertion did: EN_CHANGE (through textChanged) when text went
    // in, EN_MAXTEXT when some or all of it did not fit.
    void inputDone(EditModel::Input result);
    // EM_REPLACESEL: what the limit leaves room for goes in.
    void replaceSelection(std::string_view text);

    // After the text changed: scroll, caret, repaint, EN_UPDATE and EN_CHANGE.
    void textChanged();
    // After the caret or the selection moved.
    void selectionChanged();
    void placeCaret();
    void paint(HDC hdc);

    bool readOnly() const;
    bool password() const;
    RECT viewRect() const;
    int textLeft();
    int offsetAt(POINT point);
    EditModel::Extents extents() const;
    bool fits(std::string_view text) const;

    HWND m_hwnd;
    EditModel m_model;
    HFONT m_font = nullptr;
    bool m_focused = false;
    bool m_selecting = false;
    bool m_modified = false;
    // Made with WS_BORDER and no client edge: the edit draws that one-pixel frame itself,
    // inside its client area, and the window has no border of its own.
    bool m_ownFrame = false;
};

} // namespace kavo::controls
