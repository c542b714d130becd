// Objects and device contexts: stock objects, selection, deletion, DC state, system colours.

#include "gdi_test_support.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/surface.h"
#include "tests/support/address_space.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

using kavo::gdi::test::MemoryDC;

// Each pass pairs brushes[i] with colors[i]. The handle is deleted first and read afterwards, so
// the GetObject checks show that a stock brush outlives DeleteObject with its style and colour
// unchanged.
TEST(GdiObjects, StockObjectsAreSharedAndNeverDeleted) {
    const int brushes[] = {WHITE_BRUSH,  LTGRAY_BRUSH, GRAY_BRUSH,
                           DKGRAY_BRUSH, BLACK_BRUSH,  NULL_BRUSH};
    // The last entry belongs to NULL_BRUSH, the one brush expected to have style BS_NULL; its
    // reported colour is 0.
    const COLORREF colors[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                               RGB(64, 64, 64),    RGB(0, 0, 0),       0};
    for (int i = 0; i < 6; ++i) {
        HGDIOBJ stock = GetStockObject(brushes[i]);
        ASSERT_NE(stock, nullptr);
        EXPECT_EQ(stock, GetStockObject(brushes[i]));
        // The result is left unchecked because what matters is that the reads below still succeed
        // on the same handle.
        DeleteObject(stock);
        LOGBRUSH log{};
        ASSERT_EQ(GetObject(stock, sizeof log, &log), int(sizeof log)) << "stock brush " << i;
        EXPECT_EQ(log.lbStyle, i == 5 ? BS_NULL : BS_SOLID);
        EXPECT_EQ(log.lbColor, colors[i]);
    }
    EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
    for (int pen : {WHITE_PEN, BLACK_PEN, NULL_PEN})
        EXPECT_EQ(GetObjectType(GetStockObject(pen)), OBJ_PEN);
    EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_PALETTE)), OBJ_PAL);
    // The Windows stock indexes go from NULL_PEN, 8, to OEM_FIXED_FONT, 10, so 9 names no object
    // and has to give null.
    EXPECT_EQ(GetStockObject(9), nullptr);
}

// Once the first deletion succeeds, the dead handle must be refused by each call in that call's
// own way: FALSE from DeleteObject, 0 bytes from GetObject and type 0 from GetObjectType.
TEST(GdiObjects, DeletedHandlesAreRefused) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    LOGBRUSH log{};
    ASSERT_EQ(GetObject(brush, sizeof log, &log), int(sizeof log));
    EXPECT_EQ(log.lbColor, RGB(1, 2, 3));
    EXPECT_TRUE(DeleteObject(brush));
    // Nothing is created between the two deletions, so the handle value cannot have passed to a
    // new object in the meantime.
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(GetObject(brush, sizeof log, &log), 0);
    EXPECT_EQ(GetObjectType(brush), 0u);
}

TEST(GdiObjects, NewMemoryDCHoldsAOneByOneMonochromeBitmap) {
    // The checks run twice, with no reference DC and with a memory DC as the reference, since both
    // must give the same starting state. The second reference is created inside the list, so the
    // loop body has to free it.
    for (HDC reference : {static_cast<HDC>(nullptr), CreateCompatibleDC(nullptr)}) {
        HDC dc = CreateCompatibleDC(reference);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
        HGDIOBJ initial = GetCurrentObject(dc, OBJ_BITMAP);
        BITMAP bm{};
        ASSERT_EQ(GetObject(initial, sizeof bm, &bm), int(sizeof bm));
        EXPECT_EQ(bm.bmWidth, 1);
        EXPECT_EQ(bm.bmHeight, 1);
        EXPECT_EQ(bm.bmBitsPixel, 1);
        EXPECT_EQ(bm.bmPlanes, 1);
        // The DC still describes the screen device: a bitmap of its bits per pixel is a
        // colour bitmap.
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
        // A compatible bitmap of a DC that holds a monochrome bitmap is monochrome.
        HBITMAP compatible = CreateCompatibleBitmap(dc, 8, 8);
        ASSERT_EQ(GetObject(compatible, sizeof bm, &bm), int(sizeof bm));
        EXPECT_EQ(bm.bmBitsPixel, 1);
        DeleteObject(compatible);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
        EXPECT_TRUE(DeleteDC(dc));
        EXPECT_FALSE(DeleteDC(dc));
        if (reference)
            DeleteDC(reference);
    }
}

// Objects go into one DC, deletion is tried while they are held, then the defaults go back and
// deletion is tried again. The order matters, because the same DeleteObject call must fail in the
// first phase and succeed in the last.
TEST(GdiObjects, SelectObjectReturnsThePreviousObjectOfEachKind) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 4, 3);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 1, 1));
    PALETTEENTRY entries[2] = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    // LOGPALETTE ends in an array declared with one entry, so a two-entry palette needs raw
    // storage behind it. The size used, the struct plus both entries, is one entry more than
    // needed, and alignas makes the cast below valid.
    alignas(LOGPALETTE) unsigned char storage[sizeof(LOGPALETTE) + sizeof entries];
    auto* log = reinterpret_cast<LOGPALETTE*>(storage);
    log->palVersion = 0x300;
    log->palNumEntries = 2;
    std::memcpy(log->palPalEntry, entries, sizeof entries);
    HPALETTE palette = CreatePalette(log);
    ASSERT_NE(palette, nullptr);

    // The bitmap goes in, out and in again, each call returning what the one before it selected.
    // It ends up held by dc, which the refused deletion and the second DC below depend on.
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    EXPECT_NE(oldBitmap, nullptr);
    EXPECT_EQ(SelectObject(dc, oldBitmap), bitmap);
    EXPECT_EQ(SelectObject(dc, bitmap), oldBitmap);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);

    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectPalette(dc, palette, FALSE), GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(SelectObject(dc, palette), nullptr) << "palettes are selected with SelectPalette";
    // The return value counts the palette entries that were remapped; a true-colour screen has no
    // hardware palette, so it is 0 even with a palette selected.
    EXPECT_EQ(RealizePalette(dc), 0u);

    // Selected objects are not deleted; a bitmap is held by one DC at a time.
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(palette));
    HDC other = CreateCompatibleDC(nullptr);
    // dc still holds the bitmap, so selecting it into a second DC must fail with null.
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);
    DeleteDC(other);

    // Putting the defaults back returns the test's own handles. That shows the refused deletions,
    // and the refused SelectObject of the palette, left dc's selections as they were.
    EXPECT_EQ(SelectObject(dc, oldBitmap), bitmap);
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), brush);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE),
              palette);
    PALETTEENTRY read[2]{};
    EXPECT_EQ(GetPaletteEntries(palette, 0, 2, read), 2u);
    // Entry 1 was written as {4, 5, 6, 0}, so its green is 5.
    EXPECT_EQ(read[1].peGreen, 5);
    // For a palette GetObject gives only the number of entries, as a WORD, so the expected size is
    // that of a WORD and not of a LOGPALETTE.
    WORD count = 0;
    EXPECT_EQ(GetObject(palette, sizeof count, &count), int(sizeof count));
    EXPECT_EQ(count, 2);
    // The casts give the braced list a single element type. Deletion succeeds now because dc has
    // its default objects back.
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(bitmap), static_cast<HGDIOBJ>(brush),
                           static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(palette)})
        EXPECT_TRUE(DeleteObject(object));
    DeleteDC(dc);
}

// The defaults are deliberately not selected back before DeleteDC. A held object refuses deletion,
// so the two successes at the end prove that deleting the DC dropped its hold on both.
TEST(GdiObjects, DeletingADCReleasesWhatItHeld) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
    HBRUSH brush = CreateSolidBrush(RGB(5, 5, 5));
    SelectObject(dc, bitmap);
    SelectObject(dc, brush);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(brush));
}

// The first call of each setter returns the default of a new DC: black text, white background,
// OPAQUE and BLACKONWHITE. The getter then confirms that the new value was stored.
TEST(GdiObjects, DCStateSettersReturnThePreviousValue) {
    MemoryDC m(4, 4);
    HDC dc = m.dc();
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc, RGB(4, 5, 6)), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(dc), RGB(4, 5, 6));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // Only TRANSPARENT (1) and OPAQUE (2) are background modes, so 7 is refused with 0, which is
    // neither of them.
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(GetStretchBltMode(dc), COLORONCOLOR);
    EXPECT_EQ(SetStretchBltMode(dc, 0), 0);
    // Without a DC there is no previous colour to return; CLR_INVALID cannot be mistaken for an
    // RGB value.
    EXPECT_EQ(SetTextColor(nullptr, 0), CLR_INVALID);
}

TEST(GdiObjects, DeviceCapsDescribeATrueColourScreen) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 1, 1);
    SelectObject(dc, bitmap);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
    // GDI reports -1 colours for a device deeper than 8 bits per pixel.
    EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), -1);
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 0);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_GT(GetDeviceCaps(dc, HORZRES), 0);
    // The DC goes first, because the bitmap is still selected and could not be deleted before it.
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST(GdiObjects, SystemColoursFollowTheClassicScheme) {
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(10, 36, 106));
    // Asking twice gives the same shared brush, and like a stock object it must still be readable
    // after DeleteObject.
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    EXPECT_EQ(face, GetSysColorBrush(COLOR_BTNFACE));
    DeleteObject(face);
    LOGBRUSH log{};
    ASSERT_EQ(GetObject(face, sizeof log, &log), int(sizeof log));
    EXPECT_EQ(log.lbColor, RGB(212, 208, 200));
}

TEST(GdiFill, FillRectTakesBrushesAndTheSystemColourForm) {
    MemoryDC m(6, 4);
    m.fill(RGB(9, 9, 9));
    RECT all{0, 0, 6, 4};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    EXPECT_TRUE(FillRect(m.dc(), &all, red));
    EXPECT_EQ(GetPixel(m.dc(), 5, 3), RGB(255, 0, 0));
    // Right and bottom are exclusive, so this covers just the pixels (1,1) and (2,1); the checks
    // below look at those two and at the neighbours past each edge.
    RECT part{1, 1, 3, 2};
    // FillRect also takes a system colour index plus one in place of a brush handle. The added one
    // keeps colour index 0 from looking like a null handle.
    EXPECT_TRUE(FillRect(m.dc(), &part, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(GetPixel(m.dc(), 1, 1), RGB(212, 208, 200));
    EXPECT_EQ(GetPixel(m.dc(), 2, 1), RGB(212, 208, 200));
    EXPECT_EQ(GetPixel(m.dc(), 3, 1), RGB(255, 0, 0)) << "the right edge is not filled";
    EXPECT_EQ(GetPixel(m.dc(), 1, 2), RGB(255, 0, 0)) << "the bottom edge is not filled";
    EXPECT_TRUE(FillRect(m.dc(), &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
    EXPECT_EQ(GetPixel(m.dc(), 0, 0), RGB(255, 0, 0)) << "the null brush paints nothing";
    // Columns run from 0 to 5, so x = 6 is the first one outside the bitmap.
    EXPECT_EQ(GetPixel(m.dc(), 6, 0), CLR_INVALID);
    DeleteObject(red);
}

TEST(GdiFill, WindowDCClipsToItsAreaAndTranslatesByItsOrigin) {
    kavo::gdi::Surface screen(20, 10);
    // The origin and the clip rectangle are both in surface coordinates. Seen from the DC, 5..15
    // by 2..8 becomes 0..10 by 0..6, which is the clip box expected below.
    HDC dc = kavo::gdi::createSurfaceDC(screen, {5, 2}, {5, 2, 15, 8}, nullptr);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 6);
    RECT huge{-100, -100, 100, 100};
    FillRect(dc, &huge, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(screen.at(x, y), x >= 5 && x < 15 && y >= 2 && y < 8 ? 0xFFFFFFu : 0u)
                << x << "," << y;

    // Logical (2,2)-(4,4) plus the origin (5,2) is (7,4)-(9,6) on the surface. So the grey fill
    // reaches pixel (7,4), while (9,4), just past the right edge, stays white.
    EXPECT_EQ(IntersectClipRect(dc, 2, 2, 4, 4), SIMPLEREGION);
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 4);
    FillRect(dc, &huge, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EXPECT_EQ(screen.at(7, 4), 0x808080u);
    EXPECT_EQ(screen.at(9, 4), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(128, 128, 128));
    // This point lies within the 10 by 6 window area but outside the narrowed clip, so reading is
    // clipped just as drawing is.
    EXPECT_EQ(GetPixel(dc, 5, 5), CLR_INVALID) << "outside the clip";

    POINT previous{};
    // The offset moves the origin from x = 5 to 6. The absolute call after it returns that 6 and
    // puts the origin back.
    EXPECT_TRUE(OffsetViewportOrgEx(dc, 1, 1, &previous));
    EXPECT_EQ(previous.x, 5);
    EXPECT_TRUE(SetViewportOrgEx(dc, 5, 2, &previous));
    EXPECT_EQ(previous.x, 6);
    // No pixel is shared with the current clip. An empty result is reported as NULLREGION, which
    // is a valid region kind and not an error.
    EXPECT_EQ(IntersectClipRect(dc, 50, 50, 60, 60), NULLREGION);
    EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
    DeleteDC(dc);
}

TEST(GdiFill, PixelsAreSetAndReadBack) {
    MemoryDC colour(3, 3);
    EXPECT_EQ(SetPixel(colour.dc(), 1, 1, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(colour.dc(), 1, 1), RGB(10, 20, 30));
    EXPECT_EQ(SetPixel(colour.dc(), 3, 1, 0), CLR_INVALID);
    MemoryDC mono(3, 3, true);
    // SetPixel returns the colour that was really stored. One bit per pixel leaves black or white,
    // so grey 200 becomes white and grey 60 becomes black.
    EXPECT_EQ(SetPixel(mono.dc(), 0, 0, RGB(200, 200, 200)), RGB(255, 255, 255));
    EXPECT_EQ(SetPixel(mono.dc(), 1, 0, RGB(60, 60, 60)), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mono.dc(), 0, 0), RGB(255, 255, 255));
}

TEST(GdiObjects, StockFontsComeFromTheTextLayerAndNewDCsHoldOne) {
    HGDIOBJ gui = GetStockObject(DEFAULT_GUI_FONT);
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(GetObjectType(gui), OBJ_FONT);
    EXPECT_EQ(GetObjectType(GetStockObject(SYSTEM_FONT)), OBJ_FONT);
    EXPECT_EQ(GetObjectType(GetStockObject(ANSI_FIXED_FONT)), OBJ_FONT);
    LOGFONTA log{};
    EXPECT_EQ(GetObject(gui, sizeof log, &log), int(sizeof log));
    EXPECT_NE(log.lfHeight, 0);
    DeleteObject(gui);
    EXPECT_EQ(GetObjectType(gui), OBJ_FONT) << "stock fonts are never deleted";

    HDC dc = CreateCompatibleDC(nullptr);
    // A new DC starts out with the very handle GetStockObject returns for DEFAULT_GUI_FONT, which
    // is why selecting another font below hands back gui.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), gui);
    HFONT font = CreateFontA(12, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(SelectObject(dc, font), gui);
    EXPECT_FALSE(DeleteObject(font)) << "selected";
    EXPECT_EQ(SelectObject(dc, gui), font);
    EXPECT_TRUE(DeleteObject(font));
    DeleteDC(dc);
}

// Bitmaps whose memory the process cannot have are not made: the creating call fails, as on
// Windows, instead of the process ending. Address space is limited in a child process (the
// address sanitizer reserves far more than any such limit, so it is left out there).
namespace {

// In the child: 0 when every huge bitmap is refused and a small one still made.
int makeBitmapsWithLittleAddressSpace() {
    // Exit code 2 tells a limit that could not be set apart from a wrong bitmap result, which is
    // 1. The test accepts neither.
    if (!kavo::test::limitAddressSpace(std::size_t(64) << 20))
        return 2;
    HDC dc = CreateCompatibleDC(nullptr);
    constexpr int kSide = 8192; // 256 MB at 32 bits per pixel
    bool refused = CreateCompatibleBitmap(dc, kSide, kSide) == nullptr &&
                   CreateBitmap(kSide, kSide, 1, 32, nullptr) == nullptr;
    // At 8 bits the pixels alone take 8192 * 8192 = 67108864 bytes, exactly the 64 MB passed to
    // limitAddressSpace, so the smaller format has to be refused as well.
    for (WORD bits : {WORD(32), WORD(8)}) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kSide;
        info.bmiHeader.biHeight = kSide;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = bits;
        void* pixels = nullptr;
        refused =
            refused && CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0) == nullptr;
    }
    // A small bitmap must still succeed; otherwise a creating call that fails for every size would
    // pass the test.
    HBITMAP small = CreateCompatibleBitmap(dc, 16, 16);
    return refused && small ? 0 : 1;
}

} // namespace

TEST(GdiObjects, ABitmapWhoseMemoryCannotBeHadIsNotMade) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer cannot run with limited address space";
#endif
    // EXPECT_EXIT runs its statement in a child process, so the address space limit ends with the
    // child and does not reach later tests. _exit passes the result on as the exit code without
    // running exit handlers under that limit, and the bitmaps and DC go with the process.
    EXPECT_EXIT(_exit(makeBitmapsWithLittleAddressSpace()), ::testing::ExitedWithCode(0), "");
}
