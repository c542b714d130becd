#pragma once
// The press, focus and enable logic of a push button, apart from its window and its
// painting. A press is tracked from the mouse going down on the button (or the space bar)
// until it comes up; the button shows pushed while the cursor is inside during the press,
// and it is clicked only when the press ends inside. Losing the focus or the capture cancels
// the press without a click.
//
// Each call that changes what the button shows returns the owner-draw action (ODA_SELECT
// for the pushed state, ODA_FOCUS for the focus), or 0 when nothing changed.

#include "platform/base/types.h"

namespace kavo::controls {

class PushButtonState {
public:
    bool pushed() const { return m_pushed; }
    bool focused() const { return m_focused; }
    bool enabled() const { return m_enabled; }
    bool tracking() const { return m_tracking; }

    // The ODS_ flags of an owner-draw request: ODS_SELECTED while pushed, ODS_FOCUS while
    // focused, ODS_DISABLED while disabled.
    UINT itemState() const;
    // The BST_ flags that BM_GETSTATE answers.
    LRESULT buttonState() const;

    UINT setPushed(bool pushed);
    UINT setFocused(bool focused);
    // Returns whether the state changed (the whole button is drawn again).
    bool setEnabled(bool enabled);

    struct Release {
        UINT drawAction = 0;
        bool clicked = false;
    };

    // The mouse: a press on the button, moves while it is held (inside or outside the
    // button) and the release.
    UINT mouseDown();
    UINT mouseMove(bool inside);
    Release mouseUp(bool inside);
    // The space bar goes down and comes up while the button has the focus.
    UINT spaceDown();
    Release spaceUp();
    // The focus or the mouse capture was lost during a press.
    UINT cancel();

private:
    bool m_pushed = false;
    bool m_focused = false;
    bool m_enabled = true;
    bool m_tracking = false;
    bool m_spaceHeld = false;
};

} // namespace kavo::controls
