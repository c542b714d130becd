/*
 * Drives a real drop-down combo box window with messages, mouse clicks and keys, then checks its
 * state, its popup list and the notifications sent to its parent. Each test builds its combo with
 * makeCombo and reads notifications from the fixture's s_log, whose counts add up over the whole
 * test. Mouse picks need the list open first, because itemPoint works from the rectangle of the
 * popup window.
 */
#include "tests/platform/controls/control_fixture.h"

#include <algorithm>

namespace kavo::controls::testing {
namespace {

class ComboBoxTest : public ControlTest {
protected:
    HWND makeCombo() {
        // For a drop-down style the height passed here, 120, covers the face and the room for the
        // list; the window itself keeps only the face. CBS_SORT is left out, so the items stay in
        // the order added and the tests can rely on indices 0 to 2.
        HWND combo = create(WC_COMBOBOX, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 20, 20,
                            200, 120, 239);
        for (const char* name : {"Unit one", "Unit two", "Unit three"}) {
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        }
        return combo;
    }
    // The popup list is a top-level window, not a child of the combo, so it is looked up by its
    // class name. The lookup takes the first match, which is enough as long as a test has one
    // combo.
    HWND list() const { return FindWindow("ComboLBox", nullptr); }
    // The screen point of item `index` in the open list.
    POINT itemPoint(HWND combo, int index) {
        // Index 0 asks for the height of a list row; -1 would ask for the height of the face.
        const int height = int(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
        RECT r{};
        GetWindowRect(list(), &r);
        // Skips the one-pixel border, then whole rows, then half a row to land mid-item. With rows
        // 16 pixels high, item 2 is at top + 1 + 32 + 8 = top + 41. This holds only while the list
        // is not scrolled.
        return {r.left + 20, r.top + 1 + height * index + height / 2};
    }
};

TEST_F(ComboBoxTest, ItemsAndProgramSelection) {
    HWND combo = makeCombo();
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    // The length leaves out the terminator: "Unit three" has 10 characters.
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 2, 0), 10);
    char buffer[32] = {};
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 8);
    EXPECT_STREQ(buffer, "Unit two");
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 5, reinterpret_cast<LPARAM>(buffer)), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_SETITEMDATA, 2, 1234), CB_OKAY);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 2, 0), 1234);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 7, 0), CB_ERR);

    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(s_log.count(CBN_SELCHANGE), 0) << "the program's changes are not notified";
    EXPECT_EQ(textOf(combo), "Unit three");
    // Clearing the selection returns CB_ERR even when it works, so the next line has to confirm
    // the result.
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, WPARAM(-1), 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);

    RECT r{};
    GetWindowRect(combo, &r);
    EXPECT_LT(r.bottom - r.top, 120) << "the window keeps the face height; the rest is the list's";
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ComboBoxTest, ThePopupListPicksAndNotifiesOnlyChanges) {
    HWND combo = makeCombo();
    // Selecting item 0 by message sends no notification, so the counts below start at zero and
    // picking item 2 is a real change.
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    m_desktop.click(centreOf(combo));
    EXPECT_EQ(s_log.count(CBN_DROPDOWN), 1);
    ASSERT_NE(list(), nullptr);
    EXPECT_TRUE(IsWindowVisible(list()));
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));

    m_desktop.click(itemPoint(combo, 2));
    EXPECT_FALSE(IsWindowVisible(list()));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(s_log.count(CBN_SELCHANGE), 1);
    EXPECT_EQ(s_log.count(CBN_CLOSEUP), 1);

    m_desktop.click(centreOf(combo));
    m_desktop.click(itemPoint(combo, 2));
    EXPECT_EQ(s_log.count(CBN_SELCHANGE), 1) << "picking the selected item again";

    m_desktop.click(centreOf(combo));
    // This point is inside the 640 by 480 desktop but well to the right of the combo, which ends
    // near x 220.
    m_desktop.click(POINT{500, 400});
    EXPECT_FALSE(IsWindowVisible(list())) << "a click outside closes the list";
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(s_log.count(CBN_SELCHANGE), 1);

    m_desktop.click(centreOf(combo));
    m_desktop.key(VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(list()));
    // One close-up for each of the four openings: a pick, the same pick again, a click outside and
    // Escape. Closing is notified whether or not the selection changed.
    EXPECT_EQ(s_log.count(CBN_CLOSEUP), 4);
}

TEST_F(ComboBoxTest, AListGivenNoRoomStillShowsItsItems) {
    HWND combo = makeCombo();
    MoveWindow(combo, 20, 20, 200, 11, TRUE); // less than the face: no room for a list at all
    m_desktop.click(centreOf(combo));
    ASSERT_NE(list(), nullptr);
    RECT r{};
    GetWindowRect(list(), &r);
    const int height = int(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
    // Three rows plus a border pixel at the top and bottom; rows of 16 pixels would give 50.
    EXPECT_EQ(r.bottom - r.top, 3 * height + 2) << "all three items, as with visual styles";
    m_desktop.click(itemPoint(combo, 2));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
}

TEST_F(ComboBoxTest, AListWithoutRoomBelowOpensAbove) {
    HWND combo = makeCombo();
    const int screenBottom = GetSystemMetrics(SM_CYSCREEN);
    // A top edge 30 pixels above the screen's bottom leaves too little under the face for the
    // list, which must flip upwards.
    MoveWindow(combo, 20, screenBottom - 30, 200, 11, TRUE);
    m_desktop.click(centreOf(combo));
    ASSERT_NE(list(), nullptr);
    RECT face{}, rows{};
    GetWindowRect(combo, &face);
    GetWindowRect(list(), &rows);
    EXPECT_EQ(rows.bottom, face.top) << "the list ends where the face starts";
    m_desktop.click(itemPoint(combo, 2));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
}

TEST_F(ComboBoxTest, FaceAndListAskForTheirColours) {
    // The brush must be in place before the combo exists, because create pumps messages and the
    // first colour request is logged there. The fixture deletes the brush.
    s_log.answerBrush = CreateSolidBrush(RGB(178, 180, 165));
    HWND combo = makeCombo();
    ASSERT_FALSE(s_log.colorRequests.empty());
    EXPECT_EQ(s_log.colorRequests[0], WM_CTLCOLOREDIT) << "the face of a drop-down list";
    s_log.colorRequests.clear();
    m_desktop.click(centreOf(combo));
    // Searches the whole log, since opening the list may also repaint the face and log its request
    // first.
    EXPECT_NE(
        std::find(s_log.colorRequests.begin(), s_log.colorRequests.end(), UINT(WM_CTLCOLORLISTBOX)),
        s_log.colorRequests.end());
    const POINT row = itemPoint(combo, 2);
    // This is 120 pixels in from the list's left edge, to the right of the short item text, so the
    // pixel shows the background.
    EXPECT_EQ(m_desktop.color(row.x + 100, row.y), RGB(178, 180, 165))
        << "the list on the parent's brush";
    EnableWindow(combo, FALSE);
    // Cleared after disabling but before pumping, so that the first entry comes from the repaint
    // of the disabled face.
    s_log.colorRequests.clear();
    m_desktop.pump();
    ASSERT_FALSE(s_log.colorRequests.empty());
    EXPECT_EQ(s_log.colorRequests[0], WM_CTLCOLORSTATIC) << "a disabled face asks as a static";
}

TEST_F(ComboBoxTest, KeyboardSelectionNotifies) {
    HWND combo = makeCombo();
    SetFocus(combo);
    // With nothing selected, Down goes to item 0, the first change; End then goes to item 2, the
    // second.
    m_desktop.key(VK_DOWN);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    m_desktop.key(VK_END);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    m_desktop.key(VK_DOWN);
    EXPECT_EQ(s_log.count(CBN_SELCHANGE), 2) << "no change at the last item";
    // The search starts after item 2 and wraps round to item 0. The lower-case u matches "Unit
    // one", so case is ignored.
    m_desktop.type("u");
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0) << "the next item starting with u";
    EXPECT_EQ(s_log.count(CBN_SELCHANGE), 3);
    m_desktop.key(VK_F1 + 3);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << "F4 opens the list";
    m_desktop.key(VK_DOWN);
    // Down and Return together add a single change, from 0 to 1: Return closes the list without
    // notifying a second time.
    m_desktop.key(VK_RETURN);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(s_log.count(CBN_SELCHANGE), 4);
}

} // namespace
} // namespace kavo::controls::testing
