// The BMP encoder: every depth and awkward widths survive a round trip through an independent
// reader, and input it cannot encode is refused with a reason and no bytes.

#include "bmp_file.h"
#include "bmp_writer.h"

#include <gtest/gtest.h>

namespace kavo::skinpaint {
namespace {

using test::BmpRgb;
using test::parseBmp;

// The order matters: a 1-bit image gets only the first two entries, deeper ones all four.
const Palette kFour{{10, 20, 30}, {200, 100, 0}, {0, 255, 0}, {255, 255, 255}};

// A pattern that uses the first `colours` entries of kFour and differs in every row and column.
Canvas pattern(int width, int height, int colours) {
    Canvas canvas(width, height, kFour[0]);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With four colours, row 0 runs through entries 0, 3, 2, 1 and row 2 through 2, 3, 0,
            // 1, so swapped rows show up as wrong colours.
            canvas.setPixel(x, y, kFour[(x * 3 + y * 5 + x * y) % colours]);
        }
    }
    return canvas;
}

TEST(BmpWriter, RoundTripsEveryDepthAndWidth) {
    const struct {
        int bitsPerPixel;
        int colours;
    } depths[] = {{1, 2}, {4, 4}, {8, 4}, {24, 4}};
    for (const auto& depth : depths) {
        // The widths cover the padding cases. At 24 bits, widths 1, 2, 3 and 8 need 1, 2, 3 and 0
        // padding bytes; at 1 bit, 7, 8 and 9 lie around a byte boundary and 31 and 33 around a
        // four-byte one.
        for (int width : {1, 2, 3, 5, 7, 8, 9, 15, 17, 31, 33}) {
            SCOPED_TRACE("depth " + std::to_string(depth.bitsPerPixel) + " width " +
                         std::to_string(width));
            const Canvas canvas = pattern(width, 3, depth.colours);
            // The palette is cut to the colours in use, since four entries at 1 bit would be
            // refused.
            const Palette palette(kFour.begin(), kFour.begin() + depth.colours);
            const EncodedBmp encoded = encodeBmp(canvas, depth.bitsPerPixel, palette);
            ASSERT_EQ(encoded.error, "");
            const auto parsed = parseBmp(encoded.bytes);
            ASSERT_EQ(parsed.error, "");
            EXPECT_EQ(parsed.file.bitCount, depth.bitsPerPixel);
            EXPECT_EQ(parsed.file.clrUsed, 0u);
            // With clrUsed at 0 the table must be full: 2, 16 or 256 entries, even when only four
            // colours were passed in.
            const std::size_t table = depth.bitsPerPixel == 24 ? 0 : 1u << depth.bitsPerPixel;
            EXPECT_EQ(parsed.file.colourTable.size(), table);
            EXPECT_EQ(parsed.file.sizeImage, bmpRowStride(width, depth.bitsPerPixel) * 3);
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < width; ++x) {
                    const Rgb want = canvas.pixel(x, y);
                    // Colours are compared rather than indexes, so the same check serves 24 bits,
                    // where there are no indexes.
                    ASSERT_EQ(parsed.file.at(x, y), (BmpRgb{want.r, want.g, want.b}))
                        << "at " << x << "," << y;
                }
            }
        }
    }
}

// The stride is the row's bits rounded up to 32. For 49 pixels of 24 bits that is 147 bytes,
// padded to 148; 7 pixels of 4 bits take 28 bits and fit in 4 bytes.
TEST(BmpWriter, PadsRowsToFourBytes) {
    EXPECT_EQ(bmpRowStride(1, 1), 4u);
    EXPECT_EQ(bmpRowStride(33, 1), 8u);
    EXPECT_EQ(bmpRowStride(7, 4), 4u);
    EXPECT_EQ(bmpRowStride(9, 4), 8u);
    EXPECT_EQ(bmpRowStride(5, 8), 8u);
    EXPECT_EQ(bmpRowStride(1, 24), 4u);
    EXPECT_EQ(bmpRowStride(49, 24), 148u);
}

TEST(BmpWriter, ShortPaletteIsPaddedWithBlack) {
    const Canvas canvas(3, 2, Rgb{9, 8, 7});
    // One colour is given where 4 bits can index 16, so entries 1 to 15 are the encoder's own
    // filling.
    const EncodedBmp encoded = encodeBmp(canvas, 4, Palette{{9, 8, 7}});
    ASSERT_EQ(encoded.error, "");
    const auto parsed = parseBmp(encoded.bytes);
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.file.colourTable.size(), 16u);
    EXPECT_EQ(parsed.file.colourTable[0], (BmpRgb{9, 8, 7}));
    for (std::size_t i = 1; i < 16; ++i) {
        EXPECT_EQ(parsed.file.colourTable[i], (BmpRgb{0, 0, 0}));
    }
}

TEST(BmpWriter, RefusesWhatItCannotEncode) {
    // This grey is in none of the palettes below. The last case therefore also requires the
    // oversized palette to be reported, although the colour is missing as well.
    const Canvas grey(4, 4, Rgb{128, 128, 128});
    const struct {
        const char* what;
        int bitsPerPixel;
        Palette palette;
        const char* reason;
    } cases[] = {
        {"a colour outside the palette", 1, Palette{{0, 0, 0}, {255, 255, 255}},
         "not in the palette"},
        {"a depth BMP skins do not use", 16, Palette{}, "unsupported depth"},
        {"more colours than the depth indexes", 1, kFour, "more colours"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const EncodedBmp encoded = encodeBmp(grey, c.bitsPerPixel, c.palette);
        EXPECT_TRUE(encoded.bytes.empty());
        EXPECT_NE(encoded.error.find(c.reason), std::string::npos) << encoded.error;
    }
    // A canvas without width must be refused too; only the presence of a reason is checked, not
    // its wording.
    const EncodedBmp empty = encodeBmp(Canvas(0, 5, Rgb{}), 24, Palette{});
    EXPECT_TRUE(empty.bytes.empty());
    EXPECT_FALSE(empty.error.empty());
}

} // namespace
} // namespace kavo::skinpaint
