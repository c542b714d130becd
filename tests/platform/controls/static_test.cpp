/*
 * Checks that a static control takes its background from the parent's brush and that SS_NOTIFY
 * decides whether it receives the mouse. A further test types into a numeric edit. Input goes
 * through the simulated desktop, and the parent's log shows what the controls asked and reported.
 */
#include "tests/platform/controls/control_fixture.h"

namespace kavo::controls::testing {
namespace {

class StaticTest : public ControlTest {};

TEST_F(StaticTest, TextOnTheStaticBrushAndTransparentToTheMouse) {
    s_log.answerBrush = CreateSolidBrush(RGB(10, 200, 30));
    HWND label = create(WC_STATIC, "Label", SS_CENTER, 20, 20, 120, 16, 300);
    ASSERT_FALSE(s_log.colorRequests.empty());
    EXPECT_EQ(s_log.colorRequests[0], WM_CTLCOLORSTATIC);
    // This point and the next lie near opposite corners of the label, which covers x 20 to 139 and
    // y 20 to 35, away from the centred text.
    EXPECT_EQ(m_desktop.color(22, 22), RGB(10, 200, 30)) << "the parent's brush fills the static";
    EXPECT_EQ(m_desktop.color(138, 34), RGB(10, 200, 30));
    const POINT centre = centreOf(label);
    // WM_NCHITTEST takes screen coordinates, with x in the low word.
    const LPARAM at = MAKELPARAM(WORD(centre.x), WORD(centre.y));
    EXPECT_EQ(SendMessage(label, WM_NCHITTEST, 0, at), HTTRANSPARENT)
        << "a static without SS_NOTIFY lets clicks through";

    HWND notify = create(WC_STATIC, "Click", SS_LEFT | SS_NOTIFY, 20, 60, 120, 16, 301);
    const POINT notifyCentre = centreOf(notify);
    EXPECT_EQ(SendMessage(notify, WM_NCHITTEST, 0,
                          MAKELPARAM(WORD(notifyCentre.x), WORD(notifyCentre.y))),
              HTCLIENT);
    m_desktop.click(centreOf(notify));
    EXPECT_EQ(s_log.count(STN_CLICKED), 1);

    SetWindowText(label, "Other");
    EXPECT_EQ(textOf(label), "Other");
}

TEST_F(StaticTest, NumberEditsTakeDigitsOnly) {
    HWND edit = create(WC_EDIT, "", ES_NUMBER | ES_AUTOHSCROLL, 20, 20, 80, 18, 302);
    SetFocus(edit);
    // The letter is dropped without ending the input, so the 2 after it still arrives.
    m_desktop.type("1a2");
    EXPECT_EQ(textOf(edit), "12");
    EXPECT_EQ(m_desktop.beeps().size(), 1u) << "the letter beeps";
}

} // namespace
} // namespace kavo::controls::testing
