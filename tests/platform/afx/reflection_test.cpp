// Reflection: a parent offers its children's notifications (WM_COMMAND, WM_CTLCOLORxxx,
// WM_DRAWITEM, WM_HSCROLL) to the child's object first, and handles what the child declines.
#include "platform/afx.h"
#include "tests/support/desktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

constexpr COLORREF kOwnColour = RGB(10, 200, 30);
constexpr COLORREF kDrawnColour = RGB(220, 20, 40);

class ClickTaker : public CButton {
public:
    // Set by the fixture to the parent's log before the window exists. The handler uses it
    // unchecked, so an object without a log must not be clicked.
    Log* log = nullptr;

protected:
    // A void handler under ON_CONTROL_REFLECT counts as having handled the click, so the parent's
    // own entry for id 201 is not reached.
    afx_msg void OnReflectedClick() { log->push_back("taker clicked"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClickTaker, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

// Sees its click but lets the parent have it too.
class ClickWatcher : public CButton {
public:
    Log* log = nullptr;

protected:
    // The _EX form lets the return value decide: FALSE passes the click on to the parent's map,
    // TRUE would end it here.
    afx_msg BOOL OnReflectedClick() {
        log->push_back("watcher clicked");
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClickWatcher, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

// Colours itself while `own` is set; declines (NULL) otherwise.
class ColourEdit : public CEdit {
public:
    bool own = true;
    // The control owns the brush, so the handle that CtlColor returns stays valid for as long as
    // this object lives.
    CBrush brush{kOwnColour};
    // Starts at a value other than CTLCOLOR_EDIT, so finding that kind here proves the handler
    // ran.
    UINT lastKind = 0xFFFF;

protected:
    // A non-null brush is the child's final answer, while null sends the request on to the parent.
    // The returned brush fills the control's background, and SetBkColor covers the area behind the
    // text, so both need the same colour.
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) {
        lastKind = nCtlColor;
        if (!own)
            return nullptr;
        pDC->SetBkColor(kOwnColour);
        return brush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColourEdit, CEdit)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class PaintedButton : public CButton {
public:
    int draws = 0;
    UINT lastType = 0;
    UINT lastId = 0;

    // Overriding the virtual is enough, with no message map entry: CButton turns the reflected
    // WM_DRAWITEM into this call. The CDC from FromHandle is temporary and must not be kept or
    // deleted.
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        ++draws;
        lastType = dis->CtlType;
        lastId = dis->CtlID;
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, kDrawnColour);
    }
};

class ScrollTaker : public CSliderCtrl {
public:
    Log* log = nullptr;

protected:
    // Asks the slider for its position because the second argument carries one only for thumb
    // codes, not for a key step.
    afx_msg void HScroll(UINT code, UINT) {
        log->push_back("slider " + std::to_string(code) + " at " + std::to_string(GetPos()));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ScrollTaker, CSliderCtrl)
ON_WM_HSCROLL_REFLECT()
END_MESSAGE_MAP()

class Parent : public CWnd {
public:
    Log log;
    // The sender as the handler received it. For a slider it does not point to a real CScrollBar,
    // so the tests compare its address and call nothing through it.
    CScrollBar* lastScrollBar = nullptr;

protected:
    afx_msg void OnTakerClicked() { log.push_back("parent got taker"); }
    afx_msg void OnWatcherClicked() { log.push_back("parent got watcher"); }
    // The order matters to the tests: the base call comes before the log entry, so a child that
    // takes the scroll writes its line first. With a child that declines, the parent's line is the
    // first one.
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
        lastScrollBar = bar;
        CWnd::OnHScroll(code, pos, bar); // offers it to the child
        log.push_back("parent hscroll " + std::to_string(code));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, CWnd)
ON_BN_CLICKED(201, OnTakerClicked)
ON_BN_CLICKED(202, OnWatcherClicked)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

class ReflectionTest : public ::testing::Test {
protected:
    // Declared first so that it is built before the windows and destroyed after them.
    kavo::test::Desktop desktop{400, 300};
    // The reset desktop forgets the standard control classes; register them again.
    bool controls = (InitCommonControls(), true);
    Parent parent;
    ClickTaker taker;
    ClickWatcher watcher;
    ColourEdit edit;
    PaintedButton painted;
    ScrollTaker slider;
    CSliderCtrl plainSlider;

    static constexpr POINT kOrigin{20, 20};

    // Child rectangles are in the parent's client coordinates. The parent is a popup without a
    // frame, so its client area starts exactly at kOrigin.
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(
            0, AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_BTNFACE)), "parent",
            WS_POPUP | WS_VISIBLE, kOrigin.x, kOrigin.y, 360, 200, nullptr, nullptr));
        taker.log = watcher.log = slider.log = &parent.log;
        ASSERT_TRUE(
            taker.Create("Taker", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 34), &parent, 201));
        ASSERT_TRUE(watcher.Create("Watcher", WS_CHILD | WS_VISIBLE, CRect(100, 10, 180, 34),
                                   &parent, 202));
        ASSERT_TRUE(
            edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 50, 170, 72), &parent, 203));
        ASSERT_TRUE(painted.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                                   CRect(200, 10, 260, 40), &parent, 204));
        ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_BOTH | TBS_NOTICKS,
                                  CRect(10, 90, 210, 110), &parent, 205));
        ASSERT_TRUE(plainSlider.Create(WS_CHILD | WS_VISIBLE | TBS_BOTH | TBS_NOTICKS,
                                       CRect(10, 130, 210, 150), &parent, 206));
        // Lets the first paints happen now; the owner-draw test relies on the drawing done here.
        desktop.pump();
    }

    // Turns client coordinates of the parent into desktop ones. For example screen(50, 22) gives
    // (70, 42), the centre of the taker button, whose rectangle is 10..90 by 10..34.
    POINT screen(int x, int y) const { return {kOrigin.x + x, kOrigin.y + y}; }
};

TEST_F(ReflectionTest, ReflectedCommandStaysWithTheChildUnlessItPassesItOn) {
    desktop.click(screen(50, 22));
    EXPECT_EQ(parent.log, Log{"taker clicked"});

    parent.log.clear();
    desktop.click(screen(140, 22));
    EXPECT_EQ(parent.log, (Log{"watcher clicked", "parent got watcher"}));
}

TEST_F(ReflectionTest, ColourRequestGoesToTheChildAndFallsBackToTheParent) {
    HDC hdc = GetDC(parent.m_hWnd);
    // Sends the parent the request an edit makes before painting, but with a DC the test holds, so
    // the background colour set by the child can be read back.
    auto ask = [&] {
        return reinterpret_cast<HBRUSH>(parent.SendMessage(
            WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(edit.m_hWnd)));
    };
    EXPECT_EQ(ask(), static_cast<HBRUSH>(edit.brush));
    EXPECT_EQ(edit.lastKind, CTLCOLOR_EDIT);
    EXPECT_EQ(GetBkColor(hdc), kOwnColour);

    edit.own = false;
    EXPECT_EQ(ask(), GetSysColorBrush(COLOR_WINDOW)); // the parent's default answer
    ReleaseDC(parent.m_hWnd, hdc);

    // Painted for real: the edit's interior shows the child's colour.
    edit.own = true;
    edit.Invalidate();
    desktop.pump();
    // The point (90, 61) is the centre of the edit's rectangle, 10..170 by 50..72. The edit has no
    // text, so plain background is what shows there.
    EXPECT_EQ(desktop.color(kOrigin.x + 90, kOrigin.y + 61), kOwnColour);
}

// The test triggers no drawing itself: it checks the paint made during SetUp, then reads the pixel
// at the button's centre, (230, 25).
TEST_F(ReflectionTest, OwnerDrawReachesTheButtonsDrawItem) {
    ASSERT_GT(painted.draws, 0);
    EXPECT_EQ(painted.lastType, ODT_BUTTON);
    EXPECT_EQ(painted.lastId, 204u);
    EXPECT_EQ(desktop.color(kOrigin.x + 230, kOrigin.y + 25), kDrawnColour);
}

TEST_F(ReflectionTest, ScrollGoesToTheReflectingSliderAndTheParentSeesTheSender) {
    slider.SetRange(0, 100);
    slider.SetFocus();
    desktop.key(VK_RIGHT);
    ASSERT_FALSE(parent.log.empty());
    // The position is already 1 when the notification arrives, so the slider moves first and
    // notifies afterwards. Checking the first entry alone leaves room for further lines.
    EXPECT_EQ(parent.log[0], "slider " + std::to_string(TB_LINEDOWN) + " at 1");
    EXPECT_EQ(reinterpret_cast<CWnd*>(parent.lastScrollBar), &slider);

    parent.log.clear();
    // This slider has no reflection entry, so the same key now puts the parent's line first.
    plainSlider.SetFocus();
    desktop.key(VK_RIGHT);
    ASSERT_FALSE(parent.log.empty());
    EXPECT_EQ(parent.log[0], "parent hscroll " + std::to_string(TB_LINEDOWN));
    EXPECT_EQ(reinterpret_cast<CWnd*>(parent.lastScrollBar), &plainSlider);
}

} // namespace
