// The controls inside the dialog manager's windows: a message box's OK button is a "Button"
// of this platform, and a click on it ends the box.
#include "tests/platform/controls/control_fixture.h"

namespace kavo::controls::testing {
namespace {

class DialogControlsTest : public ControlTest {};

TEST_F(DialogControlsTest, AClickOnTheMessageBoxButtonEndsIt) {
    bool clicked = false;
    m_desktop.whenIdle([&] {
        HWND box = FindWindow(DIALOG_CLASSA, "Player");
        ASSERT_NE(box, nullptr);
        HWND ok = GetDlgItem(box, IDOK);
        ASSERT_NE(ok, nullptr);
        char className[32] = {};
        GetClassName(ok, className, sizeof className);
        EXPECT_STREQ(className, "Button");
        EXPECT_TRUE(SendMessage(ok, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
        m_desktop.savePng("controls_message_box");
        m_desktop.click(centreOf(ok));
        clicked = true;
    });
    const int result = MessageBox(m_parent, "The lecture has ended.", "Player", MB_OK);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(result, IDOK);
}

} // namespace
} // namespace kavo::controls::testing
