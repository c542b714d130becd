// StretchBlt: the nearest-pixel mapping up and down, mirroring, the combining stretch modes
// and sources that reach outside their bitmap.
//
// The nearest-pixel mapping: destination pixel i of N takes source pixel
// floor((2i + 1)·M / 2N) of M (the one under its centre); mirrored, pixel i takes what pixel
// N − 1 − i would.

#include "gdi_test_support.h"

#include <gtest/gtest.h>

using kavo::gdi::Pixel;
using kavo::gdi::test::MemoryDC;
using kavo::gdi::test::savePng;

namespace {

// A source whose pixel (x, y) is 0x00XXYY00-ish and unique: (x + 1) << 16 | (y + 1) << 8.
void paintCoordinates(MemoryDC& m) {
    // Starting at 1 keeps every painted pixel different from 0. From x = 255 on the column number
    // runs past the red byte into the top one, so long rows are told apart only by comparing whole
    // Pixel values. Heights must stay at or below 255, or the row number would carry into the
    // column's bits.
    for (int y = 0; y < m.surface().height(); ++y)
        for (int x = 0; x < m.surface().width(); ++x)
            m.surface().at(x, y) = Pixel(x + 1) << 16 | Pixel(y + 1) << 8;
}

// The product is formed in 64 bits so that large extents don't overflow an int. For i in [0, n)
// the result stays in [0, m): nearest(6, 7, 3) = 13·3 / 14 = 2, the last of three columns.
int nearest(int i, int n, int m) {
    return int((2 * std::int64_t(i) + 1) * m / (2 * std::int64_t(n)));
}

} // namespace

TEST(GdiStretch, NearestPixelMappingEnlargesAndShrinks) {
    // The sizes grow both ways, shrink both ways, shrink across while growing down (16x4 to 5x9),
    // spread a single pixel, copy at equal size and run along a row hundreds of pixels wide.
    struct Case {
        int sw, sh, dw, dh;
    } cases[] = {{3, 2, 7, 5}, {7, 5, 3, 2}, {16, 4, 5, 9},
                 {1, 1, 4, 3}, {5, 5, 5, 5}, {536, 3, 800, 4}};
    for (auto c : cases) {
        MemoryDC src(c.sw, c.sh), dst(c.dw, c.dh);
        paintCoordinates(src);
        // The mode is read from the destination context. Under the default BLACKONWHITE a
        // shrinking blit would AND the pixels of a block, and the one-pixel expectation below
        // would fail.
        SetStretchBltMode(dst.dc(), COLORONCOLOR);
        ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, c.dw, c.dh, src.dc(), 0, 0, c.sw, c.sh, SRCCOPY));
        for (int y = 0; y < c.dh; ++y)
            for (int x = 0; x < c.dw; ++x) {
                // The two axes are mapped independently, each with its own pair of extents.
                Pixel expected = src.surface().at(nearest(x, c.dw, c.sw), nearest(y, c.dh, c.sh));
                if (dst.surface().at(x, y) != expected) {
                    // FAIL() leaves the test at the first wrong pixel, so the picture has to be
                    // written before it.
                    savePng(dst.surface(),
                            "stretch_failed_" + std::to_string(c.dw) + "x" + std::to_string(c.dh));
                    FAIL() << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh << " at " << x
                           << "," << y;
                }
            }
    }
}

TEST(GdiStretch, KnownColumnsOfThreeToSevenAndSevenToThree) {
    MemoryDC three(3, 1), seven(7, 1);
    paintCoordinates(three);
    StretchBlt(seven.dc(), 0, 0, 7, 1, three.dc(), 0, 0, 3, 1, SRCCOPY);
    // Written out rather than taken from nearest(), so a mistake in that helper can't hide here.
    // Column 4 gives 9·3 / 14 = 1 and column 5 gives 11·3 / 14 = 2.
    const int up[7] = {0, 0, 1, 1, 1, 2, 2};
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(seven.surface().at(x, 0) >> 16, Pixel(up[x] + 1)) << x;
    // Replaces the enlarged row with fresh coordinates, since seven is now the source.
    paintCoordinates(seven);
    SetStretchBltMode(three.dc(), COLORONCOLOR);
    StretchBlt(three.dc(), 0, 0, 3, 1, seven.dc(), 0, 0, 7, 1, SRCCOPY);
    // The centres fall at 7/6, 21/6 and 35/6, which round down to 1, 3 and 5.
    const int down[3] = {1, 3, 5};
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(three.surface().at(x, 0) >> 16, Pixel(down[x] + 1)) << x;
}

TEST(GdiStretch, NegativeExtentsMirror) {
    MemoryDC src(4, 3), dst(4, 3);
    paintCoordinates(src);
    SetStretchBltMode(dst.dc(), COLORONCOLOR);
    // Destination extent −4 from x = 4 covers [0, 4) mirrored; the same for y.
    StretchBlt(dst.dc(), 4, 0, -4, 3, src.dc(), 0, 0, 4, 3, SRCCOPY);
    // The extents match in size, so the mirroring is seen without any scaling: x = 0 must hold
    // source column 3.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(dst.surface().at(x, y), src.surface().at(3 - x, y)) << x << "," << y;
    StretchBlt(dst.dc(), 0, 3, 4, -3, src.dc(), 0, 0, 4, 3, SRCCOPY);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(dst.surface().at(x, y), src.surface().at(x, 2 - y)) << x << "," << y;
    // A negative source extent mirrors too; both negative cancel.
    StretchBlt(dst.dc(), 0, 0, 4, 3, src.dc(), 4, 0, -4, 3, SRCCOPY);
    EXPECT_EQ(dst.surface().at(0, 0), src.surface().at(3, 0));
    // The call before left source column 3 in the corner, so finding column 0 there shows that
    // this one drew.
    StretchBlt(dst.dc(), 4, 0, -4, 3, src.dc(), 4, 0, -4, 3, SRCCOPY);
    EXPECT_EQ(dst.surface().at(0, 0), src.surface().at(0, 0));
    // Mirrored while enlarging: pixel i takes what pixel N − 1 − i would.
    MemoryDC wide(8, 1);
    // No mode is set here because enlarging doesn't depend on it. Pixel 0 takes what pixel 7
    // would: 15·4 / 16 = column 3.
    StretchBlt(wide.dc(), 8, 0, -8, 1, src.dc(), 0, 0, 4, 1, SRCCOPY);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(wide.surface().at(x, 0), src.surface().at(nearest(7 - x, 8, 4), 0)) << x;
    // Long rows, up and down, mirrored.
    for (auto [sw, dw] : {std::pair{37, 101}, std::pair{101, 37}, std::pair{536, 800}}) {
        MemoryDC s(sw, 1), d(dw, 1);
        paintCoordinates(s);
        SetStretchBltMode(d.dc(), COLORONCOLOR);
        StretchBlt(d.dc(), dw, 0, -dw, 1, s.dc(), 0, 0, sw, 1, SRCCOPY);
        // The destination index is reversed, not the source column. The two differ when a centre
        // falls exactly between source pixels: nearest(0, 1, 2) is 1 even when mirrored, where
        // reversing the column would give 0.
        for (int x = 0; x < dw; ++x)
            ASSERT_EQ(d.surface().at(x, 0), s.surface().at(nearest(dw - 1 - x, dw, sw), 0))
                << sw << "->" << dw << " at " << x;
    }
}

TEST(GdiStretch, ShrinkingCombinesByTheStretchMode) {
    MemoryDC src(4, 2), dst(2, 1);
    // Columns 0 and 1 of both rows form the block for destination pixel 0, columns 2 and 3 the
    // block for pixel 1.
    const Pixel pixels[2][4] = {{0xF0F0F0, 0x0F0F0F, 0x804020, 0x102040},
                                {0xFFFFFF, 0x000000, 0x808080, 0x000000}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            src.surface().at(x, y) = pixels[y][x];
    // Has to come before any SetStretchBltMode() on dst, while the context still has its initial
    // mode.
    EXPECT_EQ(GetStretchBltMode(dst.dc()), BLACKONWHITE) << "the default mode";
    StretchBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 4, 2, SRCCOPY);
    // BLACKONWHITE ANDs the block. Each block contains a zero pixel, so both results are black.
    EXPECT_EQ(dst.surface().at(0, 0), 0xF0F0F0u & 0x0F0F0F & 0xFFFFFF & 0);
    EXPECT_EQ(dst.surface().at(1, 0), 0x804020u & 0x102040 & 0x808080 & 0);

    SetStretchBltMode(dst.dc(), WHITEONBLACK);
    StretchBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(dst.surface().at(0, 0), 0xFFFFFFu);
    // WHITEONBLACK ORs the block, channel by channel: 0x90E0E0.
    EXPECT_EQ(dst.surface().at(1, 0), 0x804020u | 0x102040 | 0x808080);

    // Mirrored, the blocks swap places.
    StretchBlt(dst.dc(), 2, 0, -2, 1, src.dc(), 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(dst.surface().at(1, 0), 0xFFFFFFu);
    EXPECT_EQ(dst.surface().at(0, 0), 0x804020u | 0x102040 | 0x808080);
    // Uneven blocks: 7 columns onto 3 combine [0, 2), [2, 4), [4, 7).
    MemoryDC seven(7, 1), three(3, 1);
    // Every column owns one bit, so the OR of a block names exactly the columns that went into it:
    // 0x70 is columns 4, 5 and 6.
    for (int x = 0; x < 7; ++x)
        seven.surface().at(x, 0) = Pixel(1) << x;
    SetStretchBltMode(three.dc(), WHITEONBLACK);
    StretchBlt(three.dc(), 0, 0, 3, 1, seven.dc(), 0, 0, 7, 1, SRCCOPY);
    EXPECT_EQ(three.surface().at(0, 0), 0x03u);
    EXPECT_EQ(three.surface().at(1, 0), 0x0Cu);
    EXPECT_EQ(three.surface().at(2, 0), 0x70u);
    // Mirroring moves the finished blocks and doesn't cut new ones: the three-column block [4, 7)
    // lands whole on pixel 0.
    StretchBlt(three.dc(), 3, 0, -3, 1, seven.dc(), 0, 0, 7, 1, SRCCOPY);
    EXPECT_EQ(three.surface().at(2, 0), 0x03u);
    EXPECT_EQ(three.surface().at(0, 0), 0x70u);

    SetStretchBltMode(dst.dc(), HALFTONE);
    StretchBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 4, 2, SRCCOPY);
    // Channel averages, rounded: (0xF0 + 0x0F + 0xFF + 0) / 4 = 0x80 (rounded from 127.5).
    EXPECT_EQ(dst.surface().at(0, 0), 0x808080u);
    // Adding 2, half the divisor, rounds to nearest. Red is (128 + 16 + 128 + 2) / 4 = 68; green
    // and blue are both 226 / 4 = 56.
    EXPECT_EQ(dst.surface().at(1, 0), Pixel((0x80 + 0x10 + 0x80 + 2) / 4) << 16 |
                                          Pixel((0x40 + 0x20 + 0x80 + 2) / 4) << 8 |
                                          Pixel((0x20 + 0x40 + 0x80 + 2) / 4));

    SetStretchBltMode(dst.dc(), COLORONCOLOR);
    StretchBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 4, 2, SRCCOPY);
    // With two source pixels to one, the centre lies on their boundary and the later one wins:
    // nearest(0, 2, 4) = 1 across and nearest(0, 1, 2) = 1 down.
    EXPECT_EQ(dst.surface().at(0, 0), pixels[1][1]);
    EXPECT_EQ(dst.surface().at(1, 0), pixels[1][3]);

    // Enlarging is nearest-pixel in every mode.
    MemoryDC big(8, 4);
    for (int mode : {BLACKONWHITE, WHITEONBLACK, HALFTONE}) {
        SetStretchBltMode(big.dc(), mode);
        StretchBlt(big.dc(), 0, 0, 8, 4, src.dc(), 0, 0, 4, 2, SRCCOPY);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(big.surface().at(x, y), pixels[y / 2][x / 2]) << mode;
    }
}

TEST(GdiStretch, SourceOutsideItsBitmapLeavesTheDestinationAlone) {
    MemoryDC src(2, 2), dst(8, 8);
    src.fill(RGB(255, 255, 0));
    dst.fill(RGB(0, 0, 0));
    SetStretchBltMode(dst.dc(), COLORONCOLOR);
    // Source [−2, 2) × [0, 4), twice enlarged: only destination [4, 8) × [0, 4) has pixels.
    StretchBlt(dst.dc(), 0, 0, 8, 8, src.dc(), -2, 0, 4, 4, SRCCOPY);
    savePng(dst.surface(), "stretch_outside");
    // Destination x = 4 takes source column −2 + 2 = 0, the first that exists, while y = 4 takes
    // row 2, one past the bitmap.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(GetPixel(dst.dc(), x, y), x >= 4 && y < 4 ? RGB(255, 255, 0) : RGB(0, 0, 0))
                << x << "," << y;
    // Nothing is asserted about these calls; they pass by returning. They cover a huge block of
    // which only four pixels exist, extents for which 1 + 0x7FFFFFFF no longer fits an int, and a
    // source of zero width.
    for (int mode : {BLACKONWHITE, WHITEONBLACK, HALFTONE, COLORONCOLOR}) {
        SetStretchBltMode(dst.dc(), mode);
        StretchBlt(dst.dc(), 0, 0, 1, 1, src.dc(), -1000, -1000, 5000, 5000, SRCCOPY);
        StretchBlt(dst.dc(), 0, 0, 8, 8, src.dc(), 1, 1, 0x7FFFFFFF, -0x7FFFFFFF, SRCCOPY);
        StretchBlt(dst.dc(), 0, 0, 8, 8, src.dc(), 0, 0, 0, 2, SRCCOPY);
    }
}

TEST(GdiStretch, MonochromeSourcesStretchIntoColourWithTheDestinationColours) {
    MemoryDC mono(2, 1, true), colour(4, 2);
    // Only pixel 1 is set, so the source holds one bit of each kind.
    SetPixel(mono.dc(), 1, 0, RGB(255, 255, 255));
    // The destination's colours translate the bits: a clear bit becomes its text colour and a set
    // bit its background colour. They must be chosen before the blit.
    SetTextColor(colour.dc(), RGB(63, 62, 58));
    SetBkColor(colour.dc(), RGB(191, 193, 172));
    StretchBlt(colour.dc(), 0, 0, 4, 2, mono.dc(), 0, 0, 2, 1, SRCCOPY);
    // The second row is checked because it exists only through stretching: both rows come from
    // source row 0.
    EXPECT_EQ(GetPixel(colour.dc(), 0, 1), RGB(63, 62, 58));
    EXPECT_EQ(GetPixel(colour.dc(), 3, 1), RGB(191, 193, 172));
}
