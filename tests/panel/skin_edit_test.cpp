// The skinned edit: digits and backspace only, one beep per refused key, paste refused, no
// right-button menu, no caret when not editable, one kill-focus message, its colours and
// the parent's background repainted under it.
#include "platform/controls/controls.h"
#include "tests/panel/widget_fixture.h"

#include <algorithm>

namespace kavo::panel::testing {
namespace {

constexpr UINT kSimpleBeep = 0xFFFFFFFF;
constexpr COLORREF kBlack = RGB(0, 0, 0);

class SkinEditTest : public WidgetTest {
protected:
    void makeEdit(CEdit& edit, UINT id, int x, int y, int width, int height, DWORD style = 0) {
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | style,
                                CRect(x, y, x + width, y + height), &panel, id));
    }
    // The panel's colours, as it gives them to every edit.
    void skin(CSkinEdit& edit) {
        edit.m_crBack = kPanelColour;
        edit.RedrawBackground();
        edit.m_crText = kBlack;
        edit.RedrawBackground();
    }
    int popupMenus() const {
        return int(std::count_if(
            desktop.modalEvents().begin(), desktop.modalEvents().end(),
            [](const win::ModalEvent& e) { return e.kind == win::ModalEvent::Kind::PopupMenu; }));
    }
    CRect inside(const CWnd& wnd, int by) const {
        CRect r = screenRect(wnd);
        r.DeflateRect(by, by);
        return r;
    }

    CSkinEdit m_moveTime;
    CSkinEdit m_status;
    CEdit m_plain;
};

TEST_F(SkinEditTest, TheJumpStepTakesDigitsAndBackspaceAndBeepsOnceForAnythingElse) {
    makeEdit(m_moveTime, 207, 100, 100, 30, 16, WS_BORDER);
    skin(m_moveTime);
    m_moveTime.SetLimitText(4);
    desktop.click(centreOf(m_moveTime));
    ASSERT_EQ(CWnd::GetFocus(), &m_moveTime);

    desktop.type("12a");
    desktop.key(VK_BACK);
    EXPECT_EQ(textOf(m_moveTime), "1");
    EXPECT_EQ(desktop.beeps(), std::vector<UINT>{kSimpleBeep});

    // Ctrl+V is a character too: refused with a beep, nothing pasted.
    controls::setClipboardText("99");
    desktop.chord(VK_CONTROL, 'V');
    EXPECT_EQ(textOf(m_moveTime), "1");
    EXPECT_EQ(desktop.beeps().size(), 2u);

    // Four characters at most (the panel's limit); space and Enter beep as well.
    desktop.type("2345");
    EXPECT_EQ(textOf(m_moveTime), "1234");
    desktop.type(" ");
    desktop.key(VK_RETURN);
    EXPECT_EQ(desktop.beeps().size(), 4u);
    EXPECT_EQ(textOf(m_moveTime), "1234");
}

// Keys that edit through the edit's own commands rather than a character: Shift+Insert
// pastes, Delete and Shift+Delete remove. The jump step refuses a paste as it refuses
// Ctrl+V; the status line keeps its text whatever is pressed.
TEST_F(SkinEditTest, NoKeyPastesIntoAFieldOrChangesTheStatusLine) {
    makeEdit(m_moveTime, 207, 100, 100, 60, 16, WS_BORDER);
    makeEdit(m_status, 235, 100, 140, 300, 11);
    m_status.m_bEditable = FALSE;
    m_moveTime.SetWindowText("30");
    m_status.SetWindowText("[status]");
    controls::setClipboardText("abc");

    desktop.click(centreOf(m_moveTime));
    desktop.key(VK_END);
    desktop.chord(VK_SHIFT, VK_INSERT);
    EXPECT_EQ(textOf(m_moveTime), "30");
    EXPECT_EQ(desktop.beeps(), std::vector<UINT>{kSimpleBeep});
    m_moveTime.SendMessage(WM_PASTE);
    EXPECT_EQ(textOf(m_moveTime), "30");
    EXPECT_EQ(desktop.beeps().size(), 2u);
    // Deleting stays possible in the field.
    desktop.key(VK_HOME);
    desktop.key(VK_DELETE);
    EXPECT_EQ(textOf(m_moveTime), "0");

    desktop.advance(1000);
    desktop.click(centreOf(m_status));
    ASSERT_EQ(CWnd::GetFocus(), &m_status);
    desktop.key(VK_HOME);
    desktop.key(VK_DELETE);
    desktop.chord(VK_SHIFT, VK_INSERT);
    desktop.key(VK_END);
    desktop.chord(VK_SHIFT, VK_HOME);
    desktop.chord(VK_SHIFT, VK_DELETE);
    m_status.SendMessage(WM_CLEAR);
    EXPECT_EQ(textOf(m_status), "[status]");
    EXPECT_EQ(desktop.beeps().size(), 2u) << "dropped silently";
}

TEST_F(SkinEditTest, ARightClickOpensNoMenu) {
    desktop.setResponder([](const win::ModalEvent&) { return std::optional<INT_PTR>(0); });
    makeEdit(m_moveTime, 207, 100, 100, 60, 16, WS_BORDER);
    makeEdit(m_plain, 208, 100, 140, 60, 16, WS_BORDER);
    m_moveTime.SetWindowText("30");

    desktop.rightClick(centreOf(m_moveTime));
    EXPECT_EQ(popupMenus(), 0);
    // The edit it is made from opens its menu.
    desktop.rightClick(centreOf(m_plain));
    EXPECT_EQ(popupMenus(), 1);
}

TEST_F(SkinEditTest, TheStatusLineTakesNothingAndShowsNoCaret) {
    makeEdit(m_status, 235, 100, 100, 300, 11);
    m_status.m_bEditable = FALSE;
    skin(m_status);
    m_status.SetWindowText("[status]");
    makeEdit(m_moveTime, 207, 100, 140, 60, 16, WS_BORDER);
    skin(m_moveTime);

    desktop.click(centreOf(m_status));
    ASSERT_EQ(CWnd::GetFocus(), &m_status);
    EXPECT_FALSE(desktop.litCaret().has_value());
    desktop.advance(600); // past a blink
    EXPECT_FALSE(desktop.litCaret().has_value());
    desktop.type("12a");
    desktop.key(VK_BACK);
    EXPECT_EQ(textOf(m_status), "[status]");
    EXPECT_TRUE(desktop.beeps().empty()) << "dropped silently";
    // A new text while it has the focus keeps the caret hidden.
    m_status.SetWindowText("[status 2]");
    desktop.advance(600);
    EXPECT_FALSE(desktop.litCaret().has_value());
    // Clicked again while it has the focus, and double-clicked: still no caret.
    desktop.advance(1000);
    desktop.click(centreOf(m_status));
    desktop.advance(600);
    EXPECT_FALSE(desktop.litCaret().has_value());
    desktop.advance(1000);
    desktop.doubleClick(centreOf(m_status));
    desktop.advance(600);
    EXPECT_FALSE(desktop.litCaret().has_value());

    // An editable one shows its caret.
    desktop.click(centreOf(m_moveTime));
    EXPECT_TRUE(desktop.litCaret().has_value());
}

TEST_F(SkinEditTest, LeavingAnEditTellsThePanelOnce) {
    makeEdit(m_moveTime, 207, 100, 100, 60, 16, WS_BORDER);
    makeEdit(m_status, 235, 100, 140, 300, 11);
    skin(m_moveTime);
    skin(m_status);
    desktop.click(centreOf(m_moveTime));
    EXPECT_EQ(panel.killFocusMessages, 0);
    desktop.click(centreOf(m_status));
    EXPECT_EQ(panel.killFocusMessages, 1);
    desktop.click(onPanel(600, 400)); // the panel's background keeps the focus where it is
    EXPECT_EQ(panel.killFocusMessages, 1);
}

TEST_F(SkinEditTest, ColoursAndTheBackgroundUnderTheEdit) {
    makeEdit(m_moveTime, 251, 100, 100, 60, 11, ES_CENTER);
    makeEdit(m_status, 252, 100, 140, 60, 11, ES_CENTER);
    skin(m_moveTime);
    m_moveTime.m_crText = RGB(200, 0, 0);
    m_moveTime.SetWindowText("BookMark");
    m_status.SetWindowText("Speed"); // no background colour: the panel's shows
    desktop.pump();

    const CRect coloured = inside(m_moveTime, 0);
    EXPECT_GT(countColour(coloured, kPanelColour), coloured.Width() * coloured.Height() / 2);
    EXPECT_EQ(countColour(coloured, kParentColour), 0);
    EXPECT_GT(countColour(coloured, RGB(200, 0, 0)), 0) << "the text in its own colour";
    const CRect hollow = inside(m_status, 0);
    EXPECT_EQ(countColour(hollow, kPanelColour), 0);
    EXPECT_GT(countColour(hollow, kParentColour), hollow.Width() * hollow.Height() / 2);

    // The parent's area under the edit, 2 pixels inside its edges.
    panel.ValidateRect(nullptr);
    m_moveTime.RedrawBackground();
    CRect update;
    ASSERT_TRUE(::GetUpdateRect(panel, &update, FALSE));
    EXPECT_EQ(update, CRect(102, 102, 158, 109));

    // A click into the edit and leaving it repaint the same area.
    desktop.pump();
    panel.paints.clear();
    desktop.click(centreOf(m_moveTime));
    desktop.click(centreOf(m_status));
    EXPECT_EQ(panel.paints.front(), CRect(102, 102, 158, 109));
    EXPECT_GE(panel.paints.size(), 2u);
}

} // namespace
} // namespace kavo::panel::testing
