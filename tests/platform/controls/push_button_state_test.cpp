/*
 * Checks the press logic of a push button without a window. The caller feeds in focus, mouse, key
 * and enable events, and the calls answer with the owner-draw action to paint, where 0 means
 * nothing changed on screen. A release also reports whether it counts as a click, which needs a
 * press that is still in force.
 */
#include "platform/controls/push_button_state.h"

#include "platform/controls/commctrl.h"

#include <gtest/gtest.h>

namespace kavo::controls {
namespace {

TEST(PushButtonState, PressAndReleaseInsideClicks) {
    PushButtonState button;
    EXPECT_EQ(button.setFocused(true), ODA_FOCUS);
    EXPECT_EQ(button.itemState(), ODS_FOCUS);
    EXPECT_EQ(button.mouseDown(), ODA_SELECT);
    // The same state is read in two forms: itemState() gives ODS_ flags for owner drawing,
    // buttonState() gives BST_ flags as BM_GETSTATE reports them.
    EXPECT_EQ(button.itemState(), ODS_SELECTED | ODS_FOCUS);
    EXPECT_EQ(button.buttonState(), BST_PUSHED | BST_FOCUS);
    EXPECT_EQ(button.mouseMove(true), 0u) << "still inside: nothing to draw";
    const auto release = button.mouseUp(true);
    EXPECT_EQ(release.drawAction, ODA_SELECT);
    EXPECT_TRUE(release.clicked);
    EXPECT_EQ(button.itemState(), ODS_FOCUS);
    EXPECT_FALSE(button.tracking());
}

TEST(PushButtonState, LeavingDuringThePressUnpushesAndAReleaseOutsideDoesNotClick) {
    PushButtonState button;
    button.setFocused(true);
    button.mouseDown();
    // Leaving lifts the button but keeps the press alive, so coming back in pushes it again
    // without a new mouseDown().
    EXPECT_EQ(button.mouseMove(false), ODA_SELECT);
    EXPECT_EQ(button.itemState(), ODS_FOCUS);
    EXPECT_EQ(button.mouseMove(false), 0u);
    EXPECT_EQ(button.mouseMove(true), ODA_SELECT) << "back inside shows pushed again";
    EXPECT_EQ(button.itemState(), ODS_SELECTED | ODS_FOCUS);
    button.mouseMove(false);
    const auto release = button.mouseUp(false);
    EXPECT_FALSE(release.clicked);
    EXPECT_EQ(release.drawAction, 0u) << "already drawn unpushed";
    EXPECT_FALSE(button.mouseUp(true).clicked) << "a release without a press clicks nothing";
}

TEST(PushButtonState, LosingTheFocusOrCaptureCancelsThePress) {
    PushButtonState button;
    button.setFocused(true);
    button.mouseDown();
    // The press ends first and needs its own redraw; the loss of focus is a second, separate
    // change. Afterwards a release inside finds no press and does not click.
    EXPECT_EQ(button.cancel(), ODA_SELECT);
    EXPECT_EQ(button.setFocused(false), ODA_FOCUS);
    EXPECT_EQ(button.itemState(), 0u);
    EXPECT_FALSE(button.mouseUp(true).clicked);
}

TEST(PushButtonState, TheSpaceBarClicks) {
    PushButtonState button;
    button.setFocused(true);
    EXPECT_EQ(button.spaceDown(), ODA_SELECT);
    EXPECT_TRUE(button.pushed());
    // A key release has no position to test, so a press by the space bar is enough for a click.
    // The second spaceUp() has no press left to use.
    const auto release = button.spaceUp();
    EXPECT_TRUE(release.clicked);
    EXPECT_FALSE(button.pushed());
    EXPECT_FALSE(button.spaceUp().clicked);
}

TEST(PushButtonState, ADisabledButtonTakesNoPressAndShowsDisabled) {
    PushButtonState button;
    // The result tells whether the enabled state changed, so repeating the call gives false.
    EXPECT_TRUE(button.setEnabled(false));
    EXPECT_FALSE(button.setEnabled(false));
    EXPECT_EQ(button.itemState(), ODS_DISABLED);
    EXPECT_EQ(button.mouseDown(), 0u);
    EXPECT_FALSE(button.mouseUp(true).clicked);
    EXPECT_EQ(button.spaceDown(), 0u);

    // A fresh button is needed because the first one is disabled and takes no press.
    PushButtonState pressed;
    pressed.mouseDown();
    pressed.setEnabled(false);
    EXPECT_FALSE(pressed.pushed()) << "disabling ends a press";
    EXPECT_FALSE(pressed.mouseUp(true).clicked);
}

TEST(PushButtonState, ProgramStateChangesDrawOnlyWhenTheyChange) {
    PushButtonState button;
    // Sets the pushed look from the program, with no mouse or key press involved; a repeated value
    // asks for no redraw.
    EXPECT_EQ(button.setPushed(true), ODA_SELECT);
    EXPECT_EQ(button.setPushed(true), 0u);
    EXPECT_EQ(button.buttonState(), BST_PUSHED);
    EXPECT_EQ(button.setPushed(false), ODA_SELECT);
}

} // namespace
} // namespace kavo::controls
