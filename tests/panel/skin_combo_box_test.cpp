// The unit list: its code list, the code of the picked entry (also when a code holds a
// comma), the parent told only of changed picks, and its colours.
#include "tests/panel/widget_fixture.h"

namespace kavo::panel::testing {
namespace {

class SkinComboBoxTest : public WidgetTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            m_units.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                           CRect(100, 100, 500, 220), &panel, 239));
        m_units.m_crBack = kPanelColour;
        m_units.RedrawBackground();
        desktop.pump();
    }
    // Opens the list with a click on its face and clicks entry `index`.
    void pick(int index) {
        desktop.click(centreOf(m_units));
        HWND list = ::FindWindow("ComboLBox", nullptr);
        ASSERT_NE(list, nullptr) << "the list did not open";
        CRect r;
        ::GetWindowRect(list, &r);
        const int height = int(m_units.SendMessage(CB_GETITEMHEIGHT, 0, 0));
        desktop.click({r.left + 20, r.top + 1 + height * index + height / 2});
        desktop.advance(1000); // the next click is no double click
    }
    std::string selectedCode() const {
        CString code;
        m_units.GetSelectedCode(code);
        return std::string(LPCSTR(code));
    }
    void addThree(const char* second = "B2") {
        m_units.AddItem("A1", "Unit one");
        m_units.AddItem(second, "Unit two");
        m_units.AddItem("C3", "Unit three");
    }

    CSkinComboBox m_units;
};

TEST_F(SkinComboBoxTest, CodesJoinInOrderAndOnlyAChangedPickIsReported) {
    EXPECT_EQ(selectedCode(), "") << "nothing selected: the output stays empty";
    addThree();
    EXPECT_STREQ(LPCSTR(m_units.m_strCodes), "A1,B2,C3");
    EXPECT_EQ(m_units.m_nCount, 3);
    EXPECT_EQ(m_units.GetCount(), 3);
    EXPECT_EQ(selectedCode(), "");

    pick(2);
    EXPECT_EQ(panel.unitSelectedMessages, 1);
    EXPECT_EQ(selectedCode(), "C3");
    pick(2);
    EXPECT_EQ(panel.unitSelectedMessages, 1) << "the same entry again";
    pick(1);
    EXPECT_EQ(panel.unitSelectedMessages, 2);
    EXPECT_EQ(selectedCode(), "B2");
}

TEST_F(SkinComboBoxTest, SelectLastIsNotReportedAndCountsAsTheLastPick) {
    addThree();
    m_units.SelectLast();
    EXPECT_EQ(m_units.GetCurSel(), 2);
    EXPECT_EQ(m_units.m_nLastSel, 2);
    EXPECT_EQ(panel.unitSelectedMessages, 0);
    EXPECT_EQ(selectedCode(), "C3");

    pick(2);
    EXPECT_EQ(panel.unitSelectedMessages, 0);
    pick(0);
    EXPECT_EQ(panel.unitSelectedMessages, 1);
    EXPECT_EQ(selectedCode(), "A1");
}

TEST_F(SkinComboBoxTest, TheFirstPickOfTheFirstEntryIsReportedWhenNothingWasSelected) {
    addThree();
    pick(0);
    EXPECT_EQ(panel.unitSelectedMessages, 1);
    EXPECT_EQ(selectedCode(), "A1");
}

TEST_F(SkinComboBoxTest, ACodeWithACommaShiftsNoOtherEntry) {
    addThree("B,2");
    EXPECT_STREQ(LPCSTR(m_units.m_strCodes), "A1,B,2,C3");
    pick(2);
    EXPECT_EQ(selectedCode(), "C3");
    pick(1);
    EXPECT_EQ(selectedCode(), "B,2");
    // Empty codes keep their place too.
    m_units.AddItem("", "Unit four");
    m_units.AddItem("E5", "Unit five");
    EXPECT_STREQ(LPCSTR(m_units.m_strCodes), "A1,B,2,C3,,E5");
    pick(3);
    EXPECT_EQ(selectedCode(), "");
    pick(4);
    EXPECT_EQ(selectedCode(), "E5");
}

TEST_F(SkinComboBoxTest, TheFaceShowsThePanelColour) {
    addThree();
    m_units.SelectLast();
    desktop.pump();
    CRect face = screenRect(m_units);
    EXPECT_GT(countColour(face, kPanelColour), face.Width() * face.Height() / 3);

    // Opening the list repaints the panel under the face, 2 pixels inside its edges.
    panel.paints.clear();
    desktop.click(centreOf(m_units));
    EXPECT_NE(::FindWindow("ComboLBox", nullptr), nullptr);
    ASSERT_EQ(panel.paints.size(), 1u);
    EXPECT_EQ(panel.paints[0], CRect(102, 102, 498, 100 + face.Height() - 2));
    desktop.key(VK_ESCAPE);
}

} // namespace
} // namespace kavo::panel::testing
