/*
 * Puts buttons on a test desktop, works them with simulated mouse and keyboard input or with
 * direct messages, and checks the outcome from three sides: what the parent window was told, what
 * the button answers, and what colour is on the screen. The parent's record is the shared s_log,
 * which grows as messages arrive. A test therefore clears the list it is about to read just before
 * the step it examines, so that index 0 means the first entry that step caused.
 */
#include "tests/platform/controls/control_fixture.h"

namespace kavo::controls::testing {
namespace {

class ButtonTest : public ControlTest {};

TEST_F(ButtonTest, OwnerDrawStatesFollowPressReleaseAndFocus) {
    HWND button = create(WC_BUTTON, "", BS_OWNERDRAW | WS_TABSTOP, 20, 20, 60, 30, 206);
    HWND other = create(WC_BUTTON, "", BS_OWNERDRAW, 120, 20, 60, 30, 207);
    ASSERT_FALSE(s_log.draws.empty()) << "the first paint draws the whole button";
    EXPECT_EQ(s_log.draws.back().action, UINT(ODA_DRAWENTIRE));
    EXPECT_EQ(s_log.draws.back().state, 0u);

    s_log.draws.clear();
    // One press gives two draws in a fixed order: the focus arrives first, then the button goes
    // down, so the second state carries both flags.
    m_desktop.press(centreOf(button));
    ASSERT_GE(s_log.draws.size(), 2u);
    EXPECT_EQ(s_log.draws[0].action, UINT(ODA_FOCUS));
    EXPECT_EQ(s_log.draws[0].state, UINT(ODS_FOCUS));
    EXPECT_EQ(s_log.draws[1].action, UINT(ODA_SELECT));
    EXPECT_EQ(s_log.draws[1].state, UINT(ODS_SELECTED | ODS_FOCUS));
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
    // The point is the button's middle: 20 + 60 / 2 across and 20 + 30 / 2 down. The mask drops
    // the top byte that the complement also sets; RGB(40, 120, 200) becomes RGB(215, 135, 55).
    EXPECT_EQ(m_desktop.color(50, 35), ~s_log.ownerFill & 0xFFFFFF) << "drawn selected at once";

    s_log.draws.clear();
    m_desktop.release(centreOf(button));
    ASSERT_EQ(s_log.draws.size(), 1u);
    EXPECT_EQ(s_log.draws[0].action, UINT(ODA_SELECT));
    EXPECT_EQ(s_log.draws[0].state, UINT(ODS_FOCUS));
    EXPECT_EQ(s_log.count(BN_CLICKED), 1);
    EXPECT_EQ(s_log.commands.back().id, 206);
    EXPECT_EQ(s_log.commands.back().from, button);

    s_log.draws.clear();
    // The other button may draw as well when it gains the focus, so the first entry is the one
    // examined.
    SetFocus(other);
    m_desktop.pump();
    ASSERT_FALSE(s_log.draws.empty());
    EXPECT_EQ(s_log.draws[0].hwnd, button);
    EXPECT_EQ(s_log.draws[0].action, UINT(ODA_FOCUS));
    EXPECT_EQ(s_log.draws[0].state, 0u) << "the focus left";

    s_log.draws.clear();
    // The focus has already moved away, so the expected state is the disabled flag alone.
    EnableWindow(button, FALSE);
    m_desktop.pump();
    ASSERT_FALSE(s_log.draws.empty());
    EXPECT_EQ(s_log.draws.back().state, UINT(ODS_DISABLED));
}

TEST_F(ButtonTest, ClickedOnlyForAReleaseInside) {
    HWND button = create(WC_BUTTON, "", BS_OWNERDRAW, 20, 20, 60, 30, 209);
    const POINT inside = centreOf(button);
    const POINT outside{inside.x + 200, inside.y};

    m_desktop.press(inside);
    // Cleared after the press, so that its own focus and selection draws do not count towards the
    // single draw expected on leaving.
    s_log.draws.clear();
    m_desktop.moveTo(outside);
    ASSERT_EQ(s_log.draws.size(), 1u) << "leaving shows the button unpushed";
    EXPECT_EQ(s_log.draws[0].state, UINT(ODS_FOCUS));
    m_desktop.moveTo(inside);
    EXPECT_EQ(s_log.draws.back().state, UINT(ODS_SELECTED | ODS_FOCUS)) << "back inside, pushed";
    m_desktop.moveTo(outside);
    m_desktop.release(outside);
    EXPECT_EQ(s_log.count(BN_CLICKED), 0);
    EXPECT_EQ(GetCapture(), nullptr);

    // The reverse order: the button never saw the press, so the release over it must not count as
    // a click.
    m_desktop.press(outside);
    m_desktop.release(inside);
    EXPECT_EQ(s_log.count(BN_CLICKED), 0) << "a press elsewhere released over the button";

    m_desktop.click(inside);
    EXPECT_EQ(s_log.count(BN_CLICKED), 1);

    // The key reaches the button because the click just before left the focus on it.
    m_desktop.key(VK_SPACE);
    EXPECT_EQ(s_log.count(BN_CLICKED), 2) << "the space bar clicks the focused button";
}

TEST_F(ButtonTest, OwnerDrawnButtonsTakeTheParentsBrushAndReportDoubleClicks) {
    // Set before the button is created, because its first paint already asks the parent for a
    // brush.
    s_log.answerBrush = CreateSolidBrush(RGB(1, 2, 3));
    HWND button = create(WC_BUTTON, "", BS_OWNERDRAW, 20, 20, 60, 30, 212);
    ASSERT_FALSE(s_log.colorRequests.empty());
    EXPECT_EQ(s_log.colorRequests[0], WM_CTLCOLORBTN);

    m_desktop.doubleClick(centreOf(button));
    EXPECT_EQ(s_log.count(BN_CLICKED), 1) << "the first click of the two";
    EXPECT_EQ(s_log.count(BN_DOUBLECLICKED), 1) << "the second is a double click, not a press";
    EXPECT_FALSE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
}

// What each kind of button tells the dialog manager. An owner-drawn button is no push button
// to it: Enter on it goes to the default button.
TEST_F(ButtonTest, DialogCodesByButtonType) {
    struct Case {
        DWORD type;
        LRESULT code;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
        {BS_OWNERDRAW, DLGC_BUTTON},
    };
    int id = 10;
    for (const Case& c : cases) {
        // The buttons pile up at one position, which does no harm here: they are sent messages
        // directly and never clicked.
        HWND button = create(WC_BUTTON, "B", c.type, 20, 20, 75, 23, id++);
        EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), c.code) << "type " << c.type;
    }
}

TEST_F(ButtonTest, StyleStateAndDialogCodes) {
    HWND button = create(WC_BUTTON, "OK", BS_PUSHBUTTON, 20, 20, 75, 23, 1);
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(GetWindowLongPtr(button, GWL_STYLE) & BS_TYPEMASK, LONG_PTR(BS_DEFPUSHBUTTON));
    EXPECT_TRUE(GetWindowLongPtr(button, GWL_STYLE) & WS_VISIBLE) << "only the type changed";
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);

    // Setting the state this way only changes the look: no focus bit appears, and the count of one
    // after BM_CLICK shows that no click was reported.
    SendMessage(button, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), BST_PUSHED);
    SendMessage(button, BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), BST_UNCHECKED);
    SendMessage(button, BM_CLICK, 0, 0);
    EXPECT_EQ(s_log.count(BN_CLICKED), 1);

    HWND check = create(WC_BUTTON, "Loop", BS_AUTOCHECKBOX, 20, 60, 100, 20, 2);
    // An automatic check box flips its own mark, so the parent need not answer the click.
    m_desktop.click(centreOf(check));
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    m_desktop.click(centreOf(check));
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    HWND group = create(WC_BUTTON, "Frame", BS_GROUPBOX, 200, 20, 150, 100, 3);
    s_log.colorRequests.clear();
    InvalidateRect(group, nullptr, TRUE);
    m_desktop.pump();
    ASSERT_FALSE(s_log.colorRequests.empty());
    EXPECT_EQ(s_log.colorRequests[0], WM_CTLCOLORSTATIC) << "a group box asks as a static does";
    // The total is compared, not the count of one code, so a notification of any kind would fail
    // the test.
    const auto before = s_log.commands.size();
    m_desktop.click(centreOf(group));
    EXPECT_EQ(s_log.commands.size(), before) << "a group box takes no clicks";
}

} // namespace
} // namespace kavo::controls::testing
