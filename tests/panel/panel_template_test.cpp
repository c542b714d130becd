// The widgets on the panel's own dialog template, attached to its items as the panel
// attaches them: the play/pause button takes its bitmap's size on the first paint, the
// jump-step edit filters keys and the unit list reports a pick to the dialog.
#include "panel/skin_sets.h"
#include "tests/panel/widget_fixture.h"

namespace kavo::panel::testing {
namespace {

constexpr UINT kPanelTemplate = 211;
constexpr UINT kFirstFrame = 247;
constexpr UINT kLastFrame = 250;

// The panel template as a child dialog that counts its widgets' messages.
class TemplatePanel : public CDialog {
public:
    int killFocusMessages = 0;
    int unitSelectedMessages = 0;

protected:
    afx_msg LRESULT OnEditKillFocus(WPARAM, LPARAM) {
        ++killFocusMessages;
        return 0;
    }
    afx_msg LRESULT OnUnitSelected(WPARAM, LPARAM) {
        ++unitSelectedMessages;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TemplatePanel, CDialog)
ON_MESSAGE(WM_PANEL_EDITKILLFOCUS, OnEditKillFocus)
ON_MESSAGE(WM_PANEL_UNITSELECTED, OnUnitSelected)
END_MESSAGE_MAP()

class PanelTemplateTest : public WidgetTest {
protected:
    TemplatePanel m_dialog;
    CSkinButton m_play;
    CSkinEdit m_moveTime;
    CSkinComboBox m_units;
};

TEST_F(PanelTemplateTest, TheWidgetsWorkOnTheTemplatesItems) {
    ASSERT_TRUE(m_dialog.Create(kPanelTemplate, &panel));
    ASSERT_TRUE(m_play.SubclassDlgItem(206, &m_dialog));
    ASSERT_TRUE(m_moveTime.SubclassDlgItem(207, &m_dialog));
    ASSERT_TRUE(m_units.SubclassDlgItem(239, &m_dialog));
    // The frames' mouse routing is not these widgets' concern: out of the way.
    for (UINT frame = kFirstFrame; frame <= kLastFrame; ++frame)
        m_dialog.GetDlgItem(int(frame))->ShowWindow(SW_HIDE);
    m_dialog.MoveWindow(0, 0, 667, 163);
    m_play.MoveWindow(39, 50, 48, 46);
    m_moveTime.MoveWindow(388, 39, 30, 16);
    m_units.MoveWindow(221, 120, 400, 100);
    ASSERT_TRUE(m_play.SetSkinIndex(kSkinPause));
    m_moveTime.m_crBack = kPanelColour;
    m_moveTime.SetWindowText("30");
    m_units.AddItem("A1", "Unit one");
    m_units.AddItem("B2", "Unit two");
    m_dialog.ShowWindow(SW_SHOW);
    desktop.moveTo(onPanel(800, 400));
    desktop.pump();

    EXPECT_EQ(sizeOf(m_play), CSize(49, 47));
    // The first tab stop of the child dialog took the focus, which shows the hover image.
    EXPECT_EQ(CWnd::GetFocus(), &m_play);
    EXPECT_TRUE(shows(m_play, skin_bitmap::kPauseLit));

    desktop.doubleClick(centreOf(m_moveTime)); // selects the word
    desktop.type("4a5");
    EXPECT_EQ(textOf(m_moveTime), "45");
    EXPECT_EQ(desktop.beeps().size(), 1u);

    desktop.advance(1000);
    desktop.click(centreOf(m_units));
    EXPECT_EQ(m_dialog.killFocusMessages, 1);
    HWND list = ::FindWindow("ComboLBox", nullptr);
    ASSERT_NE(list, nullptr);
    CRect r;
    ::GetWindowRect(list, &r);
    const int height = int(m_units.SendMessage(CB_GETITEMHEIGHT, 0, 0));
    desktop.click({r.left + 20, r.top + 1 + height + height / 2});
    EXPECT_EQ(m_dialog.unitSelectedMessages, 1);
    CString code;
    m_units.GetSelectedCode(code);
    EXPECT_STREQ(LPCSTR(code), "B2");
}

} // namespace
} // namespace kavo::panel::testing
