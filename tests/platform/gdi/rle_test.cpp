// Crafted BI_RLE8 and BI_RLE4 streams through the three calls that expand them: SetDIBits,
// StretchDIBits and SetDIBitsToDevice. Whatever the counts say, the columns and rows stay
// inside the image; a delta that would leave it refuses the rest of the stream.

#include "dib_builder.h"
#include "gdi_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kavo::gdi::Pixel;
using kavo::gdi::test::DibBuilder;
using kavo::gdi::test::MemoryDC;
using kavo::gdi::test::pixelOf;
using kavo::gdi::test::quad;
using kavo::gdi::test::savePng;

namespace {

// Differs from every colour in kPalette, so a pixel the stream skipped cannot be mistaken for one
// it drew.
constexpr COLORREF kUntouched = RGB(1, 2, 3);

struct RleCase {
    const char* name;
    int bitCount; // 8 (BI_RLE8) or 4 (BI_RLE4)
    int width;
    std::vector<BYTE> stream;
    // The number of rows is also the image height, and each string must be as long as the width.
    std::vector<std::string> rows; // top-down; a hex digit is a palette index, '.' untouched
    // Whether the call reports all the rows; a refused stream makes it return 0, though the pixels
    // drawn before the refusal stay.
    bool complete;
};

// Runs of 255 pixels without an end of line, more than 2^31 pixels in all: a column counted in
// an int would wrap to a negative value here.
std::vector<BYTE> pastTwoToThe31(BYTE value) {
    // 2^31 / 255 rounds down to 8421504; one run more gives 8421505 * 255 = 2147483775 pixels,
    // just past the largest int.
    constexpr std::size_t kRuns = (std::size_t(1) << 31) / 255 + 1;
    std::vector<BYTE> out;
    // Two bytes per run, plus room for the short tail that the cases append, so that about 16 MB
    // need not be copied again.
    out.reserve(2 * kRuns + 16);
    for (std::size_t i = 0; i < kRuns; ++i)
        out.insert(out.end(), {255, value});
    return out;
}

std::vector<BYTE> operator+(std::vector<BYTE> a, const std::vector<BYTE>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Streams start at the bottom row and work upwards, while the expected rows are listed from the
// top. A delta may land exactly on the right edge or just above the top row, where nothing more is
// drawn, but not beyond. With width 4, a run of 9 leaves the column at 4: a delta of 0 across is
// accepted, and a delta of 1 refuses the stream.
std::vector<RleCase> cases() {
    // In the first case, 6,1 fills the bottom row with four 1s and drops two, 0,0 ends the line,
    // 2,2 puts two 2s on the row above and 0,1 ends the image. RLE4 runs alternate the two halves
    // of the byte, high half first, so 7,0x9A gives 9A9 in a width of 3.
    return {
        {"rle8_run_cut_at_the_edge", 8, 4, {6, 1, 0, 0, 2, 2, 0, 1}, {"22..", "1111"}, true},
        {"rle8_absolute_cut_at_the_edge",
         8,
         4,
         {0, 6, 1, 2, 3, 4, 5, 6, 0, 0, 1, 7, 0, 1},
         {"7...", "1234"},
         true},
        {"rle8_delta_from_the_edge_to_the_next_row",
         8,
         4,
         {9, 1, 0, 2, 0, 1, 2, 2, 0, 1},
         {"....", "1111"},
         true},
        {"rle8_delta_past_the_right_edge",
         8,
         4,
         {9, 1, 0, 2, 1, 0, 2, 2, 0, 1},
         {"....", "1111"},
         false},
        {"rle8_delta_past_the_top", 8, 4, {1, 1, 0, 2, 0, 3, 1, 2, 0, 1}, {"....", "1..."}, false},
        {"rle8_delta_to_the_top_ends_the_image", 8, 4, {0, 2, 3, 2, 4, 5}, {"....", "...."}, true},
        {"rle8_rows_past_the_top",
         8,
         2,
         {2, 1, 0, 0, 2, 2, 0, 0, 2, 3, 0, 0, 2, 4},
         {"22", "11"},
         true},
        {"rle8_wrapping_column_then_a_row",
         8,
         3,
         pastTwoToThe31(1) + std::vector<BYTE>{0, 0, 2, 3, 0, 1},
         {"33.", "111"},
         true},
        {"rle8_wrapping_column_then_deltas",
         8,
         3,
         pastTwoToThe31(1) + std::vector<BYTE>{0, 2, 255, 0, 0, 2, 255, 0, 2, 3},
         {"...", "111"},
         false},
        {"rle4_run_cut_at_the_edge", 4, 3, {7, 0x9A, 0, 0, 1, 0xBC, 0, 1}, {"B..", "9A9"}, true},
        {"rle4_absolute_cut_at_the_edge",
         4,
         3,
         {0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 0, 3, 0xCD, 0xE0, 0, 1},
         {"CDE", "123"},
         true},
        {"rle4_delta_past_the_right_edge",
         4,
         3,
         {9, 0x12, 0, 2, 1, 0, 0, 1},
         {"...", "121"},
         false},
        {"rle4_wrapping_column_then_a_row",
         4,
         3,
         pastTwoToThe31(0x45) + std::vector<BYTE>{0, 0, 1, 0xF0, 0, 1},
         {"F..", "454"},
         true},
        {"rle4_wrapping_column_then_deltas",
         4,
         3,
         pastTwoToThe31(0x45) + std::vector<BYTE>{0, 2, 255, 0, 0, 2, 0, 1},
         {"...", "454"},
         false},
    };
}

// Sixteen entries, so that a single hex digit can name each of them; the 8-bit cases use no higher
// index.
const std::vector<RGBQUAD> kPalette = {
    quad(0, 0, 0),       quad(255, 0, 0),     quad(0, 255, 0),     quad(0, 0, 255),
    quad(255, 255, 0),   quad(0, 255, 255),   quad(255, 0, 255),   quad(255, 255, 255),
    quad(10, 20, 30),    quad(40, 50, 60),    quad(70, 80, 90),    quad(100, 110, 120),
    quad(130, 140, 150), quad(160, 170, 180), quad(190, 200, 210), quad(178, 180, 165)};

enum class Call { SetDIBits, StretchDIBits, SetDIBitsToDevice };

// Expands the case's stream into a fresh bitmap through `call`; returns the call's result.
int draw(const RleCase& c, Call call, MemoryDC& m) {
    DibBuilder d;
    d.width = c.width;
    d.height = int(c.rows.size());
    d.bitCount = c.bitCount;
    d.compression = c.bitCount == 8 ? BI_RLE8 : BI_RLE4;
    d.colors = kPalette;
    d.rle = c.stream;
    auto info = d.info();
    const auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
    const int w = d.width, h = d.height;
    switch (call) {
    case Call::SetDIBits:
        return SetDIBits(m.dc(), m.bitmap(), 0, UINT(h), c.stream.data(), bmi, DIB_RGB_COLORS);
    case Call::StretchDIBits:
        // Source and destination have the same size, so nothing is scaled and each stream pixel
        // maps to one bitmap pixel.
        return StretchDIBits(m.dc(), 0, 0, w, h, 0, 0, w, h, c.stream.data(), bmi, DIB_RGB_COLORS,
                             SRCCOPY);
    case Call::SetDIBitsToDevice:
        return SetDIBitsToDevice(m.dc(), 0, 0, DWORD(w), DWORD(h), 0, 0, 0, UINT(h),
                                 c.stream.data(), bmi, DIB_RGB_COLORS);
    }
    // Neither 0 nor an image height, so a Call value without a case above fails the check on the
    // result.
    return -1;
}

const char* nameOf(Call call) {
    switch (call) {
    case Call::SetDIBits:
        return "SetDIBits";
    case Call::StretchDIBits:
        return "StretchDIBits";
    case Call::SetDIBitsToDevice:
        return "SetDIBitsToDevice";
    }
    return "";
}

} // namespace

TEST(GdiRle, CraftedStreamsStayInsideTheImage) {
    for (const RleCase& c : cases()) {
        const int h = int(c.rows.size());
        for (Call call : {Call::SetDIBits, Call::StretchDIBits, Call::SetDIBitsToDevice}) {
            SCOPED_TRACE(std::string(c.name) + " through " + nameOf(call));
            // Each call gets a fresh bitmap, so pixels left by the previous call cannot hide a
            // missing one.
            MemoryDC m(c.width, h);
            m.fill(kUntouched);
            EXPECT_EQ(draw(c, call, m), c.complete ? h : 0);
            bool same = true;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < c.width; ++x) {
                    char cell = c.rows[std::size_t(y)][std::size_t(x)];
                    // The digit is read in base 16, so 'B' picks palette entry 11.
                    Pixel want = cell == '.' ? kavo::gdi::pixelFromColor(kUntouched)
                                             : pixelOf(kPalette[std::size_t(
                                                   std::stoi(std::string(1, cell), nullptr, 16))]);
                    // Does not stop at the first mismatch, so a failure lists every wrong pixel
                    // and the loop can go on to save the picture.
                    EXPECT_EQ(m.surface().at(x, y), want) << "at " << x << "," << y;
                    same = same && m.surface().at(x, y) == want;
                }
            if (!same)
                savePng(m.surface(), std::string("rle_") + c.name + "_" + nameOf(call));
        }
    }
}
