/*
 * Tracks a button press as a small state machine that the mouse and the space bar both drive.
 * mouseDown or spaceDown starts a press, mouseMove changes only the pushed look, and the matching
 * release ends it and reports whether it was a click. The pushed flag is what shows, while the
 * tracking and space flags record which input holds the press.
 */
#include "platform/controls/push_button_state.h"

#include "platform/controls/commctrl.h"

namespace kavo::controls {

UINT PushButtonState::itemState() const {
    UINT state = 0;
    if (m_pushed) {
        state |= ODS_SELECTED;
    }
    if (m_focused) {
        state |= ODS_FOCUS;
    }
    if (!m_enabled) {
        state |= ODS_DISABLED;
    }
    return state;
}

LRESULT PushButtonState::buttonState() const {
    return (m_pushed ? BST_PUSHED : 0) | (m_focused ? BST_FOCUS : 0);
}

UINT PushButtonState::setPushed(bool pushed) {
    if (pushed == m_pushed) {
        return 0;
    }
    m_pushed = pushed;
    return ODA_SELECT;
}

UINT PushButtonState::setFocused(bool focused) {
    if (focused == m_focused) {
        return 0;
    }
    m_focused = focused;
    return ODA_FOCUS;
}

bool PushButtonState::setEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return false;
    }
    m_enabled = enabled;
    // Disabling drops a press in progress, so a release that follows finds nothing held and
    // reports no click.
    if (!enabled) {
        m_tracking = false;
        m_spaceHeld = false;
        m_pushed = false;
    }
    return true;
}

UINT PushButtonState::mouseDown() {
    if (!m_enabled) {
        return 0;
    }
    m_tracking = true;
    return setPushed(true);
}

UINT PushButtonState::mouseMove(bool inside) {
    // Without a tracked press, moves change nothing. During one, leaving the button raises it and
    // coming back pushes it again.
    return m_tracking ? setPushed(inside) : 0;
}

PushButtonState::Release PushButtonState::mouseUp(bool inside) {
    if (!m_tracking) {
        return {};
    }
    m_tracking = false;
    // After a release outside, mouseMove may already have raised the button; the draw action is
    // then 0. The click depends on the cursor's place alone.
    return {setPushed(false), inside};
}

UINT PushButtonState::spaceDown() {
    // A mouse press in progress takes precedence over the space bar.
    if (!m_enabled || m_tracking) {
        return 0;
    }
    m_spaceHeld = true;
    // Repeated key-down messages while the key is held return 0 here, because the button is
    // already pushed.
    return setPushed(true);
}

PushButtonState::Release PushButtonState::spaceUp() {
    if (!m_spaceHeld) {
        return {};
    }
    m_spaceHeld = false;
    // The keyboard has no inside or outside, so a held space bar that comes up always clicks.
    return {setPushed(false), true};
}

UINT PushButtonState::cancel() {
    m_tracking = false;
    m_spaceHeld = false;
    return setPushed(false);
}

} // namespace kavo::controls
