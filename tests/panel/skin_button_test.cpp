// The skinned button: its image sets, the image it chooses for each state and cursor
// position, its one resize to the bitmap, and the hover message and repaint.
#include "panel/button_image.h"
#include "panel/skin_sets.h"
#include "tests/panel/widget_fixture.h"

#include <array>

namespace kavo::panel::testing {
namespace {

namespace b = skin_bitmap;

// The sets as their table lists them: normal, pressed, hover, disabled.
std::array<SkinSet, kSkinCount> listedSets() {
    std::array<SkinSet, kSkinCount> sets{};
    sets[0] = {270, 271, 271, 270};
    sets[1] = {272, 273, 273, 272};
    sets[2] = {280, 281, 281, 280};
    sets[3] = {278, 279, 279, 278};
    sets[4] = {274, 275, 275, 274};
    sets[5] = {276, 277, 277, 276};
    sets[6] = {288, 288, 288, 288};
    sets[7] = {289, 289, 289, 289};
    for (UINT k = 1; k <= 10; ++k) {
        const UINT p = k == 1 ? 218 : 221 + 2 * (k - 2);
        const UINT l = k == 1 ? 219 : 222 + 2 * (k - 2);
        sets[8 + 2 * (k - 1)] = {p, l, p, p};
        sets[9 + 2 * (k - 1)] = {l, l, l, l};
    }
    for (UINT j = 0; j < 8; ++j) {
        const UINT p = 239 + 2 * j, l = 240 + 2 * j;
        sets[28 + 2 * j] = {p, l, p, p};
        sets[29 + 2 * j] = {l, l, l, l};
    }
    sets[44] = {256, 255, 255, 256};
    sets[45] = {258, 257, 257, 258};
    sets[46] = {260, 259, 259, 260};
    sets[47] = {262, 261, 261, 262};
    sets[48] = {264, 263, 263, 263};
    sets[49] = {282, 282, 282, 282};
    sets[50] = {283, 283, 283, 283};
    sets[51] = {284, 284, 284, 284};
    sets[52] = {285, 285, 285, 285};
    sets[53] = {266, 266, 266, 266};
    sets[54] = {267, 267, 267, 267};
    return sets;
}

// The size of each skin's images, as listed.
CSize listedSize(UINT skin) {
    if (skin <= 1)
        return {49, 47};
    if (skin >= 8 && skin <= 27)
        return {12, 12};
    if (skin >= 28 && skin <= 43)
        return skin == 32 || skin == 33 ? CSize{14, 12} : CSize{17, 12};
    switch (skin) {
    case 2:
        return {49, 23};
    case 3:
        return {49, 24};
    case 4:
        return {38, 47};
    case 5:
        return {40, 47};
    case 6:
    case 7:
        return {14, 11};
    case 44:
    case 45:
        return {23, 19};
    case 46:
        return {80, 20};
    case 47:
        return {79, 20};
    case 48:
        return {39, 20};
    case 49:
        return {40, 24};
    case 50:
        return {38, 24};
    case 51:
        return {40, 23};
    case 52:
        return {38, 23};
    case 53:
        return {24, 12};
    default:
        return {42, 9};
    }
}

TEST(SkinSets, EveryIndexNamesTheListedFourBitmapsAndNoneBeyond) {
    const auto listed = listedSets();
    for (UINT skin = 0; skin < kSkinCount; ++skin) {
        ASSERT_TRUE(skinSet(skin).has_value()) << skin;
        EXPECT_EQ(*skinSet(skin), listed[skin]) << "skin " << skin;
    }
    EXPECT_FALSE(skinSet(kSkinCount).has_value());
    EXPECT_FALSE(skinSet(UINT(-1)).has_value());
    EXPECT_EQ(bookmarkSkin(10, true), 27u);
    EXPECT_EQ(speedSkin(2, true), 33u);
}

TEST(ButtonImage, ExactStatesFirstThenTheSelectionThenTheInclusiveCursorRectangle) {
    const RECT button{100, 50, 149, 97};
    const POINT away{10, 10};
    const POINT inside{120, 70};
    struct Case {
        UINT type, state, action;
        POINT cursor;
        ButtonImage image;
    };
    const Case cases[] = {
        {ODT_BUTTON, 0, ODA_DRAWENTIRE, away, ButtonImage::Normal},
        {ODT_BUTTON, 0, ODA_DRAWENTIRE, inside, ButtonImage::Hover},
        {ODT_BUTTON, ODS_SELECTED, ODA_SELECT, away, ButtonImage::Pressed},
        {ODT_BUTTON, ODS_SELECTED, ODA_SELECT, inside, ButtonImage::Hover},
        {ODT_BUTTON, ODS_FOCUS, ODA_DRAWENTIRE, away, ButtonImage::Hover},
        {ODT_BUTTON, ODS_FOCUS, ODA_SELECT, away, ButtonImage::Hover},
        {ODT_BUTTON, ODS_DISABLED, ODA_DRAWENTIRE, inside, ButtonImage::Disabled},
        // Several flags are neither exactly disabled nor exactly focused.
        {ODT_BUTTON, ODS_SELECTED | ODS_FOCUS, ODA_DRAWENTIRE, away, ButtonImage::Normal},
        {ODT_BUTTON, ODS_SELECTED | ODS_FOCUS, ODA_SELECT, away, ButtonImage::Pressed},
        {ODT_BUTTON, ODS_DISABLED | ODS_FOCUS, ODA_DRAWENTIRE, away, ButtonImage::Normal},
        {ODT_BUTTON, ODS_DISABLED | ODS_FOCUS, ODA_DRAWENTIRE, inside, ButtonImage::Hover},
        // The right and bottom edge lines count as inside, one pixel beyond does not.
        {ODT_BUTTON, 0, ODA_DRAWENTIRE, {149, 97}, ButtonImage::Hover},
        {ODT_BUTTON, 0, ODA_DRAWENTIRE, {100, 50}, ButtonImage::Hover},
        {ODT_BUTTON, 0, ODA_DRAWENTIRE, {150, 97}, ButtonImage::Normal},
        {ODT_BUTTON, 0, ODA_DRAWENTIRE, {149, 98}, ButtonImage::Normal},
        {ODT_BUTTON, 0, ODA_DRAWENTIRE, {99, 60}, ButtonImage::Normal},
        {ODT_STATIC, 0, ODA_DRAWENTIRE, inside, ButtonImage::None},
    };
    for (const Case& c : cases) {
        DRAWITEMSTRUCT item{};
        item.CtlType = c.type;
        item.itemState = c.state;
        item.itemAction = c.action;
        EXPECT_EQ(chooseButtonImage(item, c.cursor, button), c.image)
            << "state " << c.state << " action " << c.action << " at " << c.cursor.x << ","
            << c.cursor.y;
    }
}

class SkinButtonTest : public WidgetTest {
protected:
    // Four distinct images of one size: normal, pressed, hover, disabled.
    static constexpr UINT kNormal = b::kPlayDark;
    static constexpr UINT kPressed = b::kPlayLit;
    static constexpr UINT kHover = b::kPauseDark;
    static constexpr UINT kDisabled = b::kPauseLit;

    void repaint(CWnd& wnd) {
        wnd.Invalidate(FALSE);
        desktop.pump();
    }

    POINT away() const { return onPanel(600, 400); }

    std::array<CSkinButton, kSkinCount> m_all;
    CSkinButton m_button;
    CSkinButton m_other;
};

TEST_F(SkinButtonTest, EachSkinTakesItsNormalImageAndItsSizeOnTheFirstPaint) {
    for (UINT skin = 0; skin < kSkinCount; ++skin) {
        makeButton(m_all[skin], 300 + skin, 10 + 88 * int(skin % 10), 10 + 60 * int(skin / 10), 48,
                   46);
        ASSERT_TRUE(m_all[skin].SetSkinIndex(skin)) << skin;
    }
    desktop.moveTo(away());
    desktop.pump();
    for (UINT skin = 0; skin < kSkinCount; ++skin) {
        EXPECT_EQ(sizeOf(m_all[skin]), listedSize(skin)) << "skin " << skin;
        EXPECT_TRUE(shows(m_all[skin], kSkinSets[skin].normal)) << "skin " << skin;
    }
}

TEST_F(SkinButtonTest, ThePlayButtonGrowsFrom48x46To49x47OnItsFirstPaintOnly) {
    makeButton(m_button, 206, 100, 100, 48, 46);
    ASSERT_TRUE(m_button.SetSkinIndex(kSkinPause));
    EXPECT_EQ(sizeOf(m_button), CSize(48, 46)) << "setting the skin neither paints nor resizes";
    desktop.moveTo(away());
    desktop.pump();
    EXPECT_EQ(sizeOf(m_button), CSize(49, 47));
    EXPECT_TRUE(shows(m_button, b::kPauseDark));

    // The layout's size again: kept from now on, even with another skin, and the image
    // is clipped to it.
    m_button.MoveWindow(100, 100, 48, 46);
    desktop.pump();
    EXPECT_EQ(sizeOf(m_button), CSize(48, 46));
    EXPECT_TRUE(shows(m_button, b::kPauseDark));
    ASSERT_TRUE(m_button.SetSkinIndex(kSkinForward));
    repaint(m_button);
    EXPECT_EQ(sizeOf(m_button), CSize(48, 46));
    EXPECT_TRUE(shows(m_button, b::kForwardDark));
}

TEST_F(SkinButtonTest, AButtonWithoutItsImageIsNeitherDrawnNorResizedUntilOneLoads) {
    constexpr UINT kMissing = 9999;
    makeButton(m_button, 206, 100, 100, 48, 46);
    EXPECT_FALSE(m_button.LoadBitmaps(kMissing, kPressed, kHover, kDisabled));
    desktop.moveTo(away());
    desktop.pump();
    EXPECT_EQ(sizeOf(m_button), CSize(48, 46));

    // The normal image loads, the pressed one does not: FALSE, but the rest is there.
    EXPECT_FALSE(m_button.LoadBitmaps(kNormal, kMissing, kHover, kDisabled));
    repaint(m_button);
    EXPECT_EQ(sizeOf(m_button), CSize(49, 47));
    EXPECT_TRUE(shows(m_button, kNormal));

    // Only the low 16 bits of an id count.
    constexpr UINT kHighBits = 0x30000;
    EXPECT_TRUE(m_button.LoadBitmaps(kHighBits | kNormal, kPressed, kHover, kHighBits | kDisabled));
    repaint(m_button);
    EXPECT_TRUE(shows(m_button, kNormal));

    // An index outside the table changes nothing.
    EXPECT_TRUE(m_button.LoadBitmaps(kNormal, kPressed, kHover, kDisabled));
    EXPECT_FALSE(m_button.SetSkinIndex(kSkinCount));
    EXPECT_FALSE(m_button.SetSkinIndex(UINT(-1)));
    repaint(m_button);
    EXPECT_TRUE(shows(m_button, kNormal));
}

TEST_F(SkinButtonTest, TheImageFollowsTheStateAndTheCursor) {
    makeButton(m_button, 206, 100, 100, 49, 47);
    makeButton(m_other, 210, 300, 100, 49, 47);
    ASSERT_TRUE(m_button.LoadBitmaps(kNormal, kPressed, kHover, kDisabled));
    ASSERT_TRUE(m_other.SetSkinIndex(kSkinForward));
    desktop.moveTo(away());
    desktop.pump();
    EXPECT_TRUE(shows(m_button, kNormal));

    // The cursor on the button: the hover image on the next paint, the right and bottom
    // edge lines of the client rectangle included.
    const CRect r = screenRect(m_button);
    desktop.moveTo(centreOf(m_button));
    repaint(m_button);
    EXPECT_TRUE(shows(m_button, kHover));
    for (POINT edge : {POINT{r.right, r.bottom}, POINT{r.left, r.top}, POINT{r.right, r.top}}) {
        desktop.moveTo(edge);
        repaint(m_button);
        EXPECT_TRUE(shows(m_button, kHover)) << edge.x << "," << edge.y;
    }
    for (POINT beyond : {POINT{r.right + 1, r.bottom}, POINT{r.right, r.bottom + 1}}) {
        desktop.moveTo(beyond);
        repaint(m_button);
        EXPECT_TRUE(shows(m_button, kNormal)) << beyond.x << "," << beyond.y;
    }

    // Clicked, it keeps the focus and nothing else: the hover image wherever the cursor is.
    desktop.click(centreOf(m_button));
    desktop.moveTo(away());
    repaint(m_button);
    EXPECT_TRUE(shows(m_button, kHover));

    // Space pressed while the cursor is away: pressed; on release focused alone again.
    desktop.keyDown(VK_SPACE);
    EXPECT_TRUE(shows(m_button, kPressed));
    desktop.keyUp(VK_SPACE);
    EXPECT_TRUE(shows(m_button, kHover));

    // Held down by the mouse and repainted with the cursor away: selected and focused
    // together is neither state alone, and no selection change, so the normal image. (Past
    // the double-click time, so that the press is not a double click.)
    desktop.advance(1000);
    desktop.press(centreOf(m_button));
    desktop.moveTo(away());
    ASSERT_TRUE(m_button.GetState() & BST_PUSHED);
    repaint(m_button);
    EXPECT_TRUE(shows(m_button, kNormal));
    desktop.release(away());

    // Disabled (with the focus elsewhere): the disabled image whatever the cursor does.
    desktop.click(centreOf(m_other));
    m_button.EnableWindow(FALSE);
    desktop.pump();
    EXPECT_TRUE(shows(m_button, kDisabled));
    desktop.moveTo(centreOf(m_button));
    repaint(m_button);
    EXPECT_TRUE(shows(m_button, kDisabled));
}

TEST_F(SkinButtonTest, AMoveShowsTheHoverImageAtOnceAndTheParentsRepaintRestoresTheOthers) {
    CSkinButton& forward = m_button;
    CSkinButton& rewind = m_other;
    CSkinButton& bookmark = m_all[0];
    makeButton(forward, 210, 100, 100, 37, 46);
    makeButton(rewind, 1000, 200, 100, 39, 46);
    makeButton(bookmark, 212, 300, 100, 11, 11);
    ASSERT_TRUE(forward.SetSkinIndex(kSkinForward));
    ASSERT_TRUE(rewind.SetSkinIndex(kSkinRewind));
    ASSERT_TRUE(bookmark.SetSkinIndex(bookmarkSkin(1, false)));
    forward.m_bHoverEnabled = rewind.m_bHoverEnabled = TRUE;
    desktop.moveTo(away());
    desktop.pump();
    ASSERT_TRUE(shows(forward, b::kForwardDark));

    // Drawn by the move itself: nothing asks for a paint here.
    desktop.moveTo(centreOf(forward));
    EXPECT_TRUE(shows(forward, b::kForwardLit));
    EXPECT_EQ(panel.hoverMessages, 1);
    EXPECT_TRUE(forward.m_bHovered);
    EXPECT_FALSE(rewind.m_bHovered);

    // Without hover tracking a move only tells the parent.
    desktop.moveTo(centreOf(bookmark));
    EXPECT_TRUE(shows(bookmark, b::kBookmarkPlain1));
    EXPECT_EQ(panel.hoverMessages, 2);
    EXPECT_TRUE(bookmark.m_bHovered);

    // The panel repaints its hover buttons on the message; the one left falls back.
    panel.onHover = [&] {
        forward.InvalidateRect(nullptr, FALSE);
        rewind.InvalidateRect(nullptr, FALSE);
    };
    desktop.moveTo(centreOf(forward));
    desktop.moveTo(centreOf(rewind));
    EXPECT_TRUE(shows(rewind, b::kRewindLit));
    EXPECT_TRUE(shows(forward, b::kForwardDark));
    EXPECT_EQ(panel.hoverMessages, 4);
    // Only the parent lowers the flag.
    EXPECT_TRUE(forward.m_bHovered);
}

} // namespace
} // namespace kavo::panel::testing
