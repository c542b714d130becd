// The skinned dialog: its background tiled, stretched and centred, the colours it gives its
// labels, group boxes, buttons and trackbars, and the palette messages, on the test desktop.
#include "skin/dib_palette.h"
#include "skin/skin_dialog.h"
#include "tests/skin/skin_test_bitmaps.h"
#include "tests/support/desktop.h"

#include <gtest/gtest.h>

namespace {

using namespace kavo::skin::test;

constexpr UINT kTestTemplate = 900;
constexpr int kLabelId = 910, kFrameId = 911, kButtonId = 912, kTrackbarId = 913;
constexpr UINT kPanelBitmap = 220;
constexpr UINT kTrueColourBitmap = 270;
constexpr int kClientWidth = 600, kClientHeight = 163;

class TestSkinDialog : public CSkinDialog {
public:
    TestSkinDialog() : CSkinDialog(kTestTemplate, nullptr) {}
    UINT bitmap = 0;
    int mode = BG_TILE;
    BOOL loaded = FALSE;

protected:
    BOOL OnInitDialog() override {
        CSkinDialog::OnInitDialog();
        if (bitmap)
            loaded = SetBitmap(bitmap, mode);
        return TRUE;
    }
};

class SkinDialogTest : public ::testing::Test {
protected:
    // Creates the dialog with `bitmap` in `mode`, at 600 x 163 at the desktop's origin.
    void open(UINT bitmap, int mode) {
        dialog.bitmap = bitmap;
        dialog.mode = mode;
        ASSERT_TRUE(dialog.Create(kTestTemplate, nullptr));
        dialog.SetWindowPos(nullptr, 0, 0, kClientWidth, kClientHeight, SWP_NOZORDER);
        dialog.ShowWindow(SW_SHOW);
        desktop.pump();
        CRect client;
        dialog.GetClientRect(&client);
        ASSERT_EQ(client.Width(), kClientWidth);
        ASSERT_EQ(client.Height(), kClientHeight);
    }
    // Takes the children out of the picture, so that only the background shows.
    void hideChildren() {
        for (int id : {kLabelId, kFrameId, kButtonId, kTrackbarId})
            dialog.GetDlgItem(id)->ShowWindow(SW_HIDE);
        dialog.Invalidate(TRUE);
        desktop.pump();
    }
    COLORREF at(int x, int y) const { return desktop.color(x, y); }

    TestSkinDialog dialog;
    kavo::test::Desktop desktop{800, 300};
};

TEST_F(SkinDialogTest, TileModeRepeatsTheImageLeftToRightTopToBottom) {
    open(kMarkedTile, CSkinDialog::BG_TILE);
    ASSERT_TRUE(dialog.loaded);
    hideChildren();
    desktop.savePng("skin_tile");
    // The red mark at the top left of every tile: (0,0), (536,0), (0,132), (536,132).
    for (POINT p : {POINT{0, 0}, POINT{536, 0}, POINT{0, 132}, POINT{536, 132}}) {
        EXPECT_EQ(at(p.x, p.y), kTopLeftMark) << p.x << "," << p.y;
        EXPECT_EQ(at(p.x + 1, p.y + 1), kTopLeftMark) << p.x << "," << p.y;
        EXPECT_EQ(at(p.x + 2, p.y + 2), kPanelColour) << p.x << "," << p.y;
    }
    // The blue mark at the bottom right of the one whole tile, cut from the others.
    EXPECT_EQ(at(535, 131), kBottomRightMark);
    EXPECT_EQ(at(599, 131), kPanelColour);
    EXPECT_EQ(at(599, 162), kPanelColour);
    // Nothing outside the dialog.
    EXPECT_NE(at(600, 0), kPanelColour);
    EXPECT_NE(at(0, 163), kPanelColour);
}

TEST_F(SkinDialogTest, StretchModeCoversTheClientArea) {
    open(kMarkedTile, CSkinDialog::BG_STRETCH);
    hideChildren();
    desktop.savePng("skin_stretch");
    EXPECT_EQ(at(0, 0), kTopLeftMark);
    EXPECT_EQ(at(599, 162), kBottomRightMark);
    EXPECT_EQ(at(300, 80), kPanelColour);
    EXPECT_EQ(at(1, 1), kTopLeftMark);
    EXPECT_EQ(at(3, 3), kPanelColour);
}

TEST_F(SkinDialogTest, CentreModeCutsALargerImageOnEverySide) {
    open(kGradient, CSkinDialog::BG_CENTER);
    hideChildren();
    desktop.savePng("skin_centre");
    // (600 - 700) / 2 = -50 and (163 - 200) / 2 = -18, truncated toward zero.
    for (POINT p : {POINT{0, 0}, POINT{599, 0}, POINT{0, 162}, POINT{599, 162}, POINT{300, 81}})
        EXPECT_EQ(at(p.x, p.y), gradientColour(p.x + 50, p.y + 18)) << p.x << "," << p.y;
    // Without a palette the palette messages have only their default processing.
    EXPECT_EQ(dialog.GetImage().GetPalette(), nullptr);
    EXPECT_FALSE(dialog.SendMessage(WM_QUERYNEWPALETTE));
}

TEST_F(SkinDialogTest, CentreModeErasesAroundASmallerImage) {
    open(kTrueColourBitmap, CSkinDialog::BG_CENTER);
    hideChildren();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(at(0, 0), face);
    EXPECT_EQ(at(599, 162), face);
    // The 49 x 47 image at ((600 - 49) / 2, (163 - 47) / 2) = (275, 58).
    EXPECT_NE(at(275, 58), face);
    EXPECT_EQ(at(274, 58), face);
    EXPECT_EQ(at(275, 57), face);
    EXPECT_NE(at(323, 104), face);
    EXPECT_EQ(at(324, 104), face);
    EXPECT_EQ(at(323, 105), face);
}

TEST_F(SkinDialogTest, PanelBackgroundStretchedWithItsPalette) {
    open(kPanelBitmap, CSkinDialog::BG_STRETCH);
    ASSERT_TRUE(dialog.loaded);
    ASSERT_NE(dialog.GetImage().GetPalette(), nullptr);
    EXPECT_EQ(dialog.GetImage().GetPalette()->GetEntryCount(), 16);
    desktop.savePng("skin_panel");
    EXPECT_EQ(at(0, 0), kPanelColour);
    EXPECT_EQ(at(599, 162), kPanelColour);
    // The true-colour display maps no entry: nothing to repaint, whoever changed the palette.
    ASSERT_FALSE(GetUpdateRect(dialog, nullptr, FALSE));
    EXPECT_FALSE(dialog.SendMessage(WM_QUERYNEWPALETTE));
    dialog.SendMessage(WM_PALETTECHANGED, WPARAM(HWND(dialog)));
    dialog.SendMessage(WM_PALETTECHANGED, WPARAM(::GetDlgItem(dialog, kLabelId)));
    dialog.SendMessage(WM_PALETTECHANGED, WPARAM(GetDesktopWindow()));
    EXPECT_FALSE(GetUpdateRect(dialog, nullptr, FALSE));
}

TEST_F(SkinDialogTest, LabelsFramesAndButtonsShowTheBackgroundButTrackbarsDoNot) {
    open(kPanelBitmap, CSkinDialog::BG_STRETCH);
    HDC dc = GetDC(dialog);
    auto colour = [&](int id, UINT message) {
        SetBkMode(dc, OPAQUE);
        auto brush = reinterpret_cast<HBRUSH>(
            dialog.SendMessage(message, WPARAM(dc), LPARAM(::GetDlgItem(dialog, id))));
        return std::pair{brush, GetBkMode(dc)};
    };
    const auto hollow = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    EXPECT_EQ(colour(kLabelId, WM_CTLCOLORSTATIC), std::pair(hollow, TRANSPARENT));
    EXPECT_EQ(colour(kFrameId, WM_CTLCOLORSTATIC), std::pair(hollow, TRANSPARENT));
    EXPECT_EQ(colour(kButtonId, WM_CTLCOLORBTN), std::pair(hollow, TRANSPARENT));
    auto trackbar = colour(kTrackbarId, WM_CTLCOLORSTATIC);
    EXPECT_NE(trackbar.first, hollow);
    EXPECT_EQ(trackbar.second, OPAQUE);
    auto edit = colour(kLabelId, WM_CTLCOLOREDIT);
    EXPECT_NE(edit.first, hollow);
    ReleaseDC(dialog, dc);
    desktop.savePng("skin_children");
    // On the screen: the background shows inside the label's and the frame's rectangles,
    // away from their text and lines, and the trackbar paints its own standard face.
    auto inside = [&](int id) {
        CRect r;
        dialog.GetDlgItem(id)->GetWindowRect(&r);
        return r;
    };
    const CRect label = inside(kLabelId), frame = inside(kFrameId), track = inside(kTrackbarId);
    EXPECT_EQ(at(label.right - 2, label.bottom - 2), kPanelColour);
    EXPECT_EQ(at(frame.CenterPoint().x, frame.CenterPoint().y), kPanelColour);
    EXPECT_EQ(at(track.right - 2, track.top + 1), GetSysColor(COLOR_BTNFACE));
}

TEST_F(SkinDialogTest, WithoutAnImageTheDialogIsStandard) {
    open(999, CSkinDialog::BG_STRETCH);
    EXPECT_FALSE(dialog.loaded);
    EXPECT_EQ(dialog.GetMode(), CSkinDialog::BG_STRETCH);
    hideChildren();
    EXPECT_EQ(at(300, 80), GetSysColor(COLOR_BTNFACE));
    HDC dc = GetDC(dialog);
    auto brush = reinterpret_cast<HBRUSH>(
        dialog.SendMessage(WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(::GetDlgItem(dialog, kLabelId))));
    EXPECT_NE(brush, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    ReleaseDC(dialog, dc);
}

} // namespace
