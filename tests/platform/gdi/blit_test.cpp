// BitBlt and PatBlt: raster-operation truth tables, the colour and monochrome conversions,
// the transparent-thumb sequence built on them, and clipping.

#include "gdi_test_support.h"

#include "platform/gdi/rop.h"

#include <gtest/gtest.h>

#include <functional>

using kavo::gdi::Pixel;
using kavo::gdi::test::MemoryDC;
using kavo::gdi::test::savePng;

namespace {

// f gives the result for one bit each of pattern, source and destination.
struct RopCase {
    const char* name;
    DWORD rop;
    std::function<bool(bool p, bool s, bool d)> f;
};

// Used by both raster-operation tests below. The third byte of a code is its truth table, with the
// result for P, S and D at bit 4P + 2S + D. For 0x00E20746 that byte is 0xE2 = 11100010: bits 7,
// 6, 5 and 1 are set, which are the cases where S picks P = 1 or, with S = 0, where D = 1.
const RopCase kRops[] = {
    {"SRCCOPY", SRCCOPY, [](bool, bool s, bool) { return s; }},
    {"SRCPAINT", SRCPAINT, [](bool, bool s, bool d) { return s || d; }},
    {"SRCAND", SRCAND, [](bool, bool s, bool d) { return s && d; }},
    {"SRCINVERT", SRCINVERT, [](bool, bool s, bool d) { return s != d; }},
    {"SRCERASE", SRCERASE, [](bool, bool s, bool d) { return s && !d; }},
    {"NOTSRCCOPY", NOTSRCCOPY, [](bool, bool s, bool) { return !s; }},
    {"NOTSRCERASE", NOTSRCERASE, [](bool, bool s, bool d) { return !(s || d); }},
    {"MERGECOPY", MERGECOPY, [](bool p, bool s, bool) { return p && s; }},
    {"MERGEPAINT", MERGEPAINT, [](bool, bool s, bool d) { return !s || d; }},
    {"PATCOPY", PATCOPY, [](bool p, bool, bool) { return p; }},
    {"PATPAINT", PATPAINT, [](bool p, bool s, bool d) { return p || !s || d; }},
    {"PATINVERT", PATINVERT, [](bool p, bool, bool d) { return p != d; }},
    {"DSTINVERT", DSTINVERT, [](bool, bool, bool d) { return !d; }},
    {"BLACKNESS", BLACKNESS, [](bool, bool, bool) { return false; }},
    {"WHITENESS", WHITENESS, [](bool, bool, bool) { return true; }},
    // A mask operation without a fast path: D = (S and P) or (not S and D).
    {"DSPDxax", 0x00E20746, [](bool p, bool s, bool d) { return s ? p : d; }},
};

} // namespace

// Every combination of pattern, source and destination bit, on colour bitmaps whose pixels
// are all-zero or all-one, checked against the operation's definition.
TEST(GdiBlit, RasterOperationsFollowTheirTruthTables) {
    for (const RopCase& c : kRops) {
        for (bool p : {false, true}) {
            MemoryDC src(4, 1), dst(4, 1);
            // Pixel i holds the combination 2S + D = i, so one four-pixel blit covers all pairs
            // and the loop over p makes it eight cases.
            const bool s[4] = {false, false, true, true}, d[4] = {false, true, false, true};
            for (int i = 0; i < 4; ++i) {
                src.surface().at(i, 0) = s[i] ? 0xFFFFFF : 0;
                dst.surface().at(i, 0) = d[i] ? 0xFFFFFF : 0;
            }
            HBRUSH brush = static_cast<HBRUSH>(GetStockObject(p ? WHITE_BRUSH : BLACK_BRUSH));
            SelectObject(dst.dc(), brush);
            ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 1, src.dc(), 0, 0, c.rop)) << c.name;
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(dst.surface().at(i, 0), c.f(p, s[i], d[i]) ? 0xFFFFFFu : 0u)
                    << c.name << " P=" << p << " S=" << s[i] << " D=" << d[i];
            SelectObject(dst.dc(), GetStockObject(WHITE_BRUSH));
        }
    }
}

TEST(GdiBlit, RasterOperationsWorkBitwiseOnColours) {
    MemoryDC src(1, 1), dst(1, 1);
    const Pixel s = 0x12F0A5, d = 0x3C5A0F;
    // COLORREF keeps red in the low byte and Pixel keeps it in the high one, so the same colour is
    // 0x33F00F as a COLORREF.
    HBRUSH brush = CreateSolidBrush(RGB(0x0F, 0xF0, 0x33)); // pixel 0x0FF033
    SelectObject(dst.dc(), brush);
    src.surface().at(0, 0) = s;
    for (const RopCase& c : kRops) {
        // The previous operation overwrote the destination, so it is set again each time.
        dst.surface().at(0, 0) = d;
        BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, c.rop);
        // The expected value comes from ropPixel, so this loop checks that BitBlt agrees with it,
        // not the operations themselves.
        Pixel expected = kavo::gdi::ropPixel(kavo::gdi::ropIndex(c.rop), 0x0FF033, s, d);
        EXPECT_EQ(dst.surface().at(0, 0), expected) << c.name;
    }
    // One result worked out without ropPixel: 0x12F0A5 & 0x3C5A0F = 0x105005.
    dst.surface().at(0, 0) = d;
    BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, SRCAND);
    EXPECT_EQ(dst.surface().at(0, 0), s & d);
    // The brush must leave the DC before it is deleted.
    SelectObject(dst.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST(GdiBlit, PatBltUsesTheSelectedBrushAndRefusesSourceOperations) {
    MemoryDC m(4, 4);
    m.fill(RGB(0, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 200, 0));
    HGDIOBJ old = SelectObject(m.dc(), brush);
    // Covers (1,1) to (2,2), so (3,3) stays black.
    EXPECT_TRUE(PatBlt(m.dc(), 1, 1, 2, 2, PATCOPY));
    EXPECT_EQ(GetPixel(m.dc(), 1, 1), RGB(0, 200, 0));
    EXPECT_EQ(GetPixel(m.dc(), 3, 3), RGB(0, 0, 0));
    EXPECT_TRUE(PatBlt(m.dc(), 0, 0, 4, 4, DSTINVERT));
    EXPECT_EQ(GetPixel(m.dc(), 0, 0), RGB(255, 255, 255));
    // The green channel was 200 and inverts to 255 - 200 = 55; the black channels become 255.
    EXPECT_EQ(GetPixel(m.dc(), 1, 1), RGB(255, 55, 255));
    // From x = 3 with width -2 the columns 1 and 2 are covered, and the rows likewise; (3,3)
    // itself is left out.
    EXPECT_TRUE(PatBlt(m.dc(), 3, 3, -2, -2, BLACKNESS)) << "negative extents cover [x + w, x)";
    EXPECT_EQ(GetPixel(m.dc(), 1, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(m.dc(), 3, 3), RGB(255, 255, 255));
    // SRCCOPY needs a source, which PatBlt does not have.
    EXPECT_FALSE(PatBlt(m.dc(), 0, 0, 4, 4, SRCCOPY));
    SelectObject(m.dc(), GetStockObject(NULL_BRUSH));
    // Painting with the null brush still counts as success.
    EXPECT_TRUE(PatBlt(m.dc(), 0, 0, 4, 4, PATCOPY));
    EXPECT_EQ(GetPixel(m.dc(), 3, 3), RGB(255, 255, 255)) << "the null brush paints nothing";
    SelectObject(m.dc(), old);
    DeleteObject(brush);
}

// Colour to monochrome: pixels equal to the source DC's background colour become 1 (white),
// all others 0 (black).
TEST(GdiBlit, ColourToMonochromeKeysOnTheSourceBackgroundColour) {
    MemoryDC colour(4, 1), mono(4, 1, true);
    // The third pixel differs from the key colour by one step of blue, so only an exact match may
    // turn white.
    const COLORREF pixels[4] = {RGB(10, 200, 30), RGB(255, 255, 255), RGB(10, 200, 31),
                                RGB(0, 0, 0)};
    for (int i = 0; i < 4; ++i)
        SetPixel(colour.dc(), i, 0, pixels[i]);
    SetBkColor(colour.dc(), RGB(10, 200, 30));
    ASSERT_TRUE(BitBlt(mono.dc(), 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(mono.dc(), 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mono.dc(), 1, 0), RGB(0, 0, 0)) << "white is not the background colour";
    EXPECT_EQ(GetPixel(mono.dc(), 2, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mono.dc(), 3, 0), RGB(0, 0, 0));
}

// Monochrome to colour: 0 bits take the destination DC's text colour, 1 bits its background
// colour, also inside other raster operations.
TEST(GdiBlit, MonochromeToColourUsesTheDestinationTextAndBackgroundColours) {
    MemoryDC mono(2, 1, true), colour(2, 1);
    SetPixel(mono.dc(), 0, 0, RGB(0, 0, 0));
    SetPixel(mono.dc(), 1, 0, RGB(255, 255, 255));
    SetTextColor(colour.dc(), RGB(200, 0, 0));
    SetBkColor(colour.dc(), RGB(0, 0, 200));
    SetTextColor(mono.dc(), RGB(0, 255, 0)); // the source DC's colours play no part
    SetBkColor(mono.dc(), RGB(0, 255, 0));
    ASSERT_TRUE(BitBlt(colour.dc(), 0, 0, 2, 1, mono.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(colour.dc(), 0, 0), RGB(200, 0, 0));
    EXPECT_EQ(GetPixel(colour.dc(), 1, 0), RGB(0, 0, 200));
    colour.fill(RGB(0x11, 0x22, 0x33));
    BitBlt(colour.dc(), 0, 0, 2, 1, mono.dc(), 0, 0, SRCINVERT);
    // The mask bit is first turned into a colour and then combined: bit 0 gives red 200, and 200 ^
    // 0x11 = 217, while green and blue are XORed with 0 and keep their values.
    EXPECT_EQ(GetPixel(colour.dc(), 0, 0), RGB(200 ^ 0x11, 0x22, 0x33));
    EXPECT_EQ(GetPixel(colour.dc(), 1, 0), RGB(0x11, 0x22, 200 ^ 0x33));
}

// The transparent thumb of the sliders: a mask made by colour-to-mono with the top-left
// colour as background, the image's transparent pixels blacked out by SRCINVERT with the
// mask, then SRCAND of the mask and SRCINVERT of the image over a background.
TEST(GdiBlit, MaskedDrawingLeavesTheTransparentColourShowingTheBackground) {
    const COLORREF frame = RGB(63, 62, 58), bar = RGB(154, 154, 111);
    const int w = 7, h = 10;
    MemoryDC image(w, h);
    image.fill(frame);
    // Bars fill columns 1, 2, 4 and 5 of rows 1 to 8. The border and the gap in column 3 keep the
    // frame colour and so become transparent.
    for (int y = 1; y < h - 1; ++y)
        for (int x : {1, 2, 4, 5})
            SetPixel(image.dc(), x, y, bar);

    MemoryDC mask(w, h, true);
    COLORREF transparent = GetPixel(image.dc(), 0, 0);
    ASSERT_EQ(transparent, frame);
    // Needed by both blits that follow: as the source's background it selects the mask's white
    // pixels, and as the destination's it colours them again.
    SetBkColor(image.dc(), transparent);
    BitBlt(mask.dc(), 0, 0, w, h, image.dc(), 0, 0, SRCCOPY);
    // The mask's 1 bits expand to the frame colour, and frame ^ frame = 0. Its 0 bits expand to
    // the default text colour, black, so the bars stay as they are.
    BitBlt(image.dc(), 0, 0, w, h, mask.dc(), 0, 0, SRCINVERT);
    EXPECT_EQ(GetPixel(image.dc(), 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(image.dc(), 1, 1), bar);

    const COLORREF background = RGB(178, 180, 165);
    MemoryDC screen(20, 12);
    screen.fill(background);
    // The screen DC still has black text on a white background, so AND keeps the background where
    // the mask is 1 and blackens the bars' places.
    BitBlt(screen.dc(), 5, 1, w, h, mask.dc(), 0, 0, SRCAND);
    // XOR puts the bars into the blackened places; elsewhere the image is 0 and changes nothing.
    // This works only after the AND.
    BitBlt(screen.dc(), 5, 1, w, h, image.dc(), 0, 0, SRCINVERT);
    savePng(screen.surface(), "masked_thumb");
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            bool inside = x >= 5 && x < 5 + w && y >= 1 && y < 1 + h;
            // The image lies at (5,1), so its bar rows 1 to 8 are screen rows 2 to 9, which is y <
            // h.
            bool opaque =
                inside && (x - 5 == 1 || x - 5 == 2 || x - 5 == 4 || x - 5 == 5) && y >= 2 && y < h;
            ASSERT_EQ(GetPixel(screen.dc(), x, y), opaque ? bar : background) << x << "," << y;
        }
}

TEST(GdiBlit, ClipsToTheDestinationAndNeverReadsOutsideTheSource) {
    MemoryDC src(3, 3), dst(6, 6);
    src.fill(RGB(255, 0, 0));
    dst.fill(RGB(0, 0, 255));
    // The source rectangle reaches past the source bitmap on every side: only the part that
    // exists is copied and the rest of the destination stays as it was.
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 6, 6, src.dc(), -1, -1, SRCCOPY));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(GetPixel(dst.dc(), x, y),
                      x >= 1 && x < 4 && y >= 1 && y < 4 ? RGB(255, 0, 0) : RGB(0, 0, 255))
                << x << "," << y;
    dst.fill(RGB(0, 0, 255));
    // Only columns and rows 4 and 5 of the 3 by 3 block fit into the destination.
    BitBlt(dst.dc(), 4, 4, 3, 3, src.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dst.dc(), 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dst.dc(), 3, 3), RGB(0, 0, 255));
    // No result is checked; the call must just return without touching memory outside the bitmaps.
    // Source pixel 0 would land at -100000, so nothing visible is copied.
    BitBlt(dst.dc(), -100000, -100000, 200000, 200000, src.dc(), 0, 0, SRCCOPY);
    // An operation that reads a source fails without a source DC.
    EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
}

TEST(GdiBlit, OverlappingCopyWithinOneBitmapReadsTheOriginalPixels) {
    MemoryDC m(5, 1);
    for (int x = 0; x < 5; ++x)
        m.surface().at(x, 0) = Pixel(x + 1);
    // The pixels 1 2 3 4 5 must become 1 1 2 3 4. Copying in place from left to right would read
    // pixels already overwritten and give 1 1 1 1 1.
    BitBlt(m.dc(), 1, 0, 4, 1, m.dc(), 0, 0, SRCCOPY);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(m.surface().at(x, 0), Pixel(x == 0 ? 1 : x)) << x;
}

TEST(GdiBlit, ViewportOriginMovesBothEnds) {
    MemoryDC src(4, 4), dst(4, 4);
    SetPixel(src.dc(), 2, 2, RGB(1, 2, 3));
    SetViewportOrgEx(src.dc(), -1, -1, nullptr);
    SetViewportOrgEx(dst.dc(), 1, 0, nullptr);
    // Source (3,3) moves by -1 to device pixel (2,2), the one that was set before the origin
    // changed; destination (0,0) moves to (1,0).
    BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 3, 3, SRCCOPY);
    // Read from the surface because GetPixel would apply the viewport origin as well.
    EXPECT_EQ(dst.surface().at(1, 0), 0x010203u);
}
