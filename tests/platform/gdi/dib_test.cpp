// DIB drawing and conversion: every format StretchDIBits and SetDIBitsToDevice take, the
// source-rectangle conventions, malformed input, DIB sections and GetDIBits.

#include "dib_builder.h"
#include "gdi_test_support.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/dib_draw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using kavo::gdi::Pixel;
using kavo::gdi::test::MemoryDC;
using kavo::gdi::test::savePng;

namespace {

using kavo::gdi::test::DibBuilder;
using kavo::gdi::test::pixelOf;
using kavo::gdi::test::quad;

const std::vector<RGBQUAD> kPalette16 = {
    quad(0, 0, 0),       quad(255, 0, 0),     quad(0, 255, 0),     quad(0, 0, 255),
    quad(255, 255, 0),   quad(0, 255, 255),   quad(255, 0, 255),   quad(255, 255, 255),
    quad(10, 20, 30),    quad(40, 50, 60),    quad(70, 80, 90),    quad(100, 110, 120),
    quad(130, 140, 150), quad(160, 170, 180), quad(190, 200, 210), quad(178, 180, 165)};

// Draws the DIB 1:1 into a fresh surface through StretchDIBits and checks every pixel
// against `expected` (top-down); saves a PNG when a pixel differs.
void expectDrawn(const DibBuilder& dib, const std::vector<Pixel>& expected, const char* name) {
    MemoryDC m(dib.width, dib.height);
    m.fill(RGB(1, 2, 3));
    auto info = dib.info();
    auto bits = dib.bits();
    int lines =
        StretchDIBits(m.dc(), 0, 0, dib.width, dib.height, 0, 0, dib.width, dib.height, bits.data(),
                      reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(lines, dib.height) << name;
    for (int y = 0; y < dib.height; ++y)
        for (int x = 0; x < dib.width; ++x) {
            Pixel want = expected[std::size_t(y) * std::size_t(dib.width) + std::size_t(x)];
            if (m.surface().at(x, y) != want) {
                savePng(m.surface(), std::string("dib_") + name);
                FAIL() << name << " at " << x << "," << y << ": got " << std::hex
                       << m.surface().at(x, y) << " want " << want;
            }
        }
}

DibBuilder indexed(int bitCount, int w, int h) {
    DibBuilder d;
    d.width = w;
    d.height = h;
    d.bitCount = bitCount;
    int n = 1 << bitCount;
    for (int i = 0; i < std::min(n, 16); ++i)
        d.colors.push_back(kPalette16[std::size_t(i)]);
    for (int i = 16; i < n; ++i)
        d.colors.push_back(quad(BYTE(i), BYTE(255 - i), BYTE(i * 7)));
    for (int i = 0; i < w * h; ++i)
        d.values.push_back(DWORD((i * 7 + i / w) % n));
    return d;
}

std::vector<Pixel> expectIndexed(const DibBuilder& d) {
    std::vector<Pixel> out;
    for (DWORD v : d.values)
        out.push_back(pixelOf(d.colors[v]));
    return out;
}

} // namespace

TEST(GdiDib, IndexedFormatsBottomUpAndTopDown) {
    for (int bits : {1, 4, 8})
        for (bool topDown : {false, true})
            for (int w : {1, 7, 9, 33}) {
                DibBuilder d = indexed(bits, w, 5);
                d.topDown = topDown;
                std::string name = "indexed" + std::to_string(bits) + (topDown ? "td" : "") + "_" +
                                   std::to_string(w);
                expectDrawn(d, expectIndexed(d), name.c_str());
            }
}

TEST(GdiDib, TrueColourFormatsAndBitFields) {
    const int w = 6, h = 3;
    std::vector<Pixel> rgb;
    for (int i = 0; i < w * h; ++i)
        rgb.push_back(Pixel((i * 37) & 0xFF) << 16 | Pixel((i * 91) & 0xFF) << 8 |
                      Pixel((i * 13) & 0xFF));

    DibBuilder d;
    d.width = w;
    d.height = h;
    d.bitCount = 24;
    d.values.assign(rgb.begin(), rgb.end());
    expectDrawn(d, rgb, "rgb24");
    d.topDown = true;
    expectDrawn(d, rgb, "rgb24td");

    d.topDown = false;
    d.bitCount = 32;
    for (auto& v : d.values)
        v |= 0xAB000000; // the unused byte is ignored
    expectDrawn(d, rgb, "rgb32");

    // 32-bit fields with red in the low byte and blue in the third.
    d.compression = BI_BITFIELDS;
    DWORD masks[3] = {0x000000FF, 0x0000FF00, 0x00FF0000};
    std::memcpy(d.masks, masks, sizeof masks);
    d.values.clear();
    for (Pixel p : rgb)
        d.values.push_back(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
    for (DWORD header : {40u, 108u, 124u}) {
        d.headerSize = header;
        expectDrawn(d, rgb, ("rgb32bf_" + std::to_string(header)).c_str());
    }

    // 16 bits: 5-5-5 by default, 5-6-5 by bit fields; channels widen by repeating their bits.
    auto widen5 = [](DWORD v) { return Pixel((v << 3) | (v >> 2)); };
    auto widen6 = [](DWORD v) { return Pixel((v << 2) | (v >> 4)); };
    DibBuilder s;
    s.width = w;
    s.height = h;
    s.bitCount = 16;
    std::vector<Pixel> want555, want565;
    for (int i = 0; i < w * h; ++i) {
        DWORD r = DWORD(i * 3) & 31, g = DWORD(i * 5 + 1) & 31, b = DWORD(31 - i) & 31;
        s.values.push_back(r << 10 | g << 5 | b);
        want555.push_back(widen5(r) << 16 | widen5(g) << 8 | widen5(b));
    }
    expectDrawn(s, want555, "rgb16_555");
    s.compression = BI_BITFIELDS;
    DWORD m565[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(s.masks, m565, sizeof m565);
    s.values.clear();
    for (int i = 0; i < w * h; ++i) {
        DWORD r = DWORD(i * 3) & 31, g = DWORD(i * 9 + 1) & 63, b = DWORD(31 - i) & 31;
        s.values.push_back(r << 11 | g << 5 | b);
        want565.push_back(widen5(r) << 16 | widen6(g) << 8 | widen5(b));
    }
    expectDrawn(s, want565, "rgb16_565");
    s.headerSize = 124;
    s.topDown = true;
    expectDrawn(s, want565, "rgb16_565_v5td");
}

// A bit-field mask of zero has no bits: its channel is 0 in every pixel, whatever the
// pixel's bits and whatever the other masks are.
TEST(GdiDib, ZeroBitFieldMasksGiveZeroInTheirChannel) {
    struct Case {
        const char* name;
        int bitCount;
        DWORD masks[3];
        DWORD value;
        Pixel want;
    };
    const Case cases[] = {
        {"16, red and green of 8 bits, no blue", 16, {0xFF00, 0x00FF, 0}, 0xFFFF, 0xFFFF00},
        {"16, no red", 16, {0, 0x07E0, 0x001F}, 0xFFFF, 0x00FFFF},
        {"16, only red of 5 bits", 16, {0xF800, 0, 0}, 0xFFFF, 0xFF0000},
        {"16, no masks at all", 16, {0, 0, 0}, 0xFFFF, 0},
        {"32, no green", 32, {0xFF0000, 0, 0xFF}, 0xFFFFFFFF, 0xFF00FF},
        {"32, only blue of 4 bits", 32, {0, 0, 0xF}, 0xFFFFFFFF, 0x0000FF},
    };
    for (const Case& c : cases) {
        DibBuilder d;
        d.width = 3;
        d.height = 2;
        d.bitCount = c.bitCount;
        d.compression = BI_BITFIELDS;
        std::memcpy(d.masks, c.masks, sizeof d.masks);
        d.values.assign(6, c.value);
        expectDrawn(d, std::vector<Pixel>(6, c.want), c.name);
    }
}

TEST(GdiDib, RunLengthEncodedFormats) {
    // RLE8, 6 × 3, rows bottom-up: a run, an absolute run, a delta and an early end of line.
    DibBuilder d;
    d.width = 6;
    d.height = 3;
    d.bitCount = 8;
    d.compression = BI_RLE8;
    d.colors = {kPalette16.begin(), kPalette16.begin() + 8};
    d.rle = {3, 1, 0, 3, 2, 3, 4, 0, // bottom row: 1 1 1 2 3 4 (absolute run padded)
             0, 0,                   // end of line
             2, 5, 0, 2, 2, 0,       // middle row: 5 5, then skip 2 right: x = 4
             2, 6, 0, 0,             // 6 6 at x = 4, 5; end of line
             6, 7, 0, 1};            // top row: six 7s; end of bitmap
    Pixel bg = 0x010203;
    auto c = [&](int i) { return pixelOf(d.colors[std::size_t(i)]); };
    std::vector<Pixel> want = {c(7), c(7), c(7), c(7), c(7), c(7), c(5), c(5), bg,
                               bg,   c(6), c(6), c(1), c(1), c(1), c(2), c(3), c(4)};
    expectDrawn(d, want, "rle8");

    // RLE4, 5 × 2: runs alternate the two nibbles; absolute runs hold two pixels a byte.
    DibBuilder r;
    r.width = 5;
    r.height = 2;
    r.bitCount = 4;
    r.compression = BI_RLE4;
    r.colors = kPalette16;
    r.rle = {5, 0x12, 0,    0,             // bottom row: 1 2 1 2 1
             0, 5,    0x34, 0x56, 0x70, 0, // top row, absolute: 3 4 5 6 7 (3 bytes padded to 4)
             0, 1};
    auto q = [&](int i) { return pixelOf(r.colors[std::size_t(i)]); };
    expectDrawn(r, {q(3), q(4), q(5), q(6), q(7), q(1), q(2), q(1), q(2), q(1)}, "rle4");
}

TEST(GdiDib, SourceRectangleCountsFromTheImageOrigin) {
    // A 4 × 4 8-bit image whose rows have the index of their top-down row.
    DibBuilder d = indexed(8, 4, 4);
    for (int i = 0; i < 16; ++i)
        d.values[std::size_t(i)] = DWORD(i / 4 + 1);
    auto info = d.info();
    auto bits = d.bits();
    auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
    MemoryDC m(1, 1);
    // Bottom-up: ySrc 0 is the bottom row (top-down row 3).
    StretchDIBits(m.dc(), 0, 0, 1, 1, 0, 0, 1, 1, bits.data(), bmi, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(m.surface().at(0, 0), pixelOf(d.colors[4]));
    StretchDIBits(m.dc(), 0, 0, 1, 1, 0, 3, 1, 1, bits.data(), bmi, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(m.surface().at(0, 0), pixelOf(d.colors[1]));
    // Top-down: ySrc 0 is the top row.
    d.topDown = true;
    info = d.info();
    bits = d.bits();
    bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
    StretchDIBits(m.dc(), 0, 0, 1, 1, 0, 0, 1, 1, bits.data(), bmi, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(m.surface().at(0, 0), pixelOf(d.colors[1]));
}

TEST(GdiDib, SetDIBitsToDeviceDrawsBandsUnscaled) {
    DibBuilder d = indexed(8, 4, 6);
    for (int i = 0; i < 24; ++i)
        d.values[std::size_t(i)] = DWORD(i / 4 + 1); // top-down row r has index r + 1
    auto info = d.info();
    auto bits = d.bits();
    auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
    const std::size_t stride = 4;
    MemoryDC m(4, 6);
    m.fill(0);
    // The whole image.
    EXPECT_EQ(SetDIBitsToDevice(m.dc(), 0, 0, 4, 6, 0, 0, 0, 6, bits.data(), bmi, DIB_RGB_COLORS),
              6);
    for (int y = 0; y < 6; ++y)
        ASSERT_EQ(m.surface().at(0, y), pixelOf(d.colors[std::size_t(y + 1)])) << y;
    // Only scan lines 2 and 3 (from the bottom), i.e. top-down rows 3 and 2.
    m.fill(0);
    EXPECT_EQ(SetDIBitsToDevice(m.dc(), 0, 0, 4, 6, 0, 0, 2, 2, bits.data() + 2 * stride, bmi,
                                DIB_RGB_COLORS),
              2);
    for (int y = 0; y < 6; ++y)
        ASSERT_EQ(m.surface().at(1, y),
                  y == 2 || y == 3 ? pixelOf(d.colors[std::size_t(y + 1)]) : 0u)
            << y;
    // A source rectangle given top-down and converted as the skin image does it:
    // ySrc = height − top − rows.
    m.fill(0);
    const int top = 1, rows = 2;
    SetDIBitsToDevice(m.dc(), 0, 0, 4, rows, 1, 6 - top - rows, 0, 6, bits.data(), bmi,
                      DIB_RGB_COLORS);
    EXPECT_EQ(m.surface().at(0, 0), pixelOf(d.colors[2]));
    EXPECT_EQ(m.surface().at(0, 1), pixelOf(d.colors[3]));
    EXPECT_EQ(m.surface().at(0, 2), 0u);
}

// Unscaled copies of 32-bit DIBs take their rows straight from the bits: the padding byte is
// dropped, the source offset and the clip hold, and bottom-up rows come out the right way up.
TEST(GdiDib, UnscaledThirtyTwoBitCopiesTakeTheStoredRows) {
    struct Case {
        const char* name;
        bool topDown;
        bool stretchCall; // StretchDIBits 1:1 instead of SetDIBitsToDevice
        int xDest, yDest, xSrc, ySrc, width, height;
    };
    const Case cases[] = {
        {"top-down whole", true, false, 0, 0, 0, 0, 9, 7},
        {"bottom-up whole", false, false, 0, 0, 0, 0, 9, 7},
        {"offset source and destination", true, false, 2, 1, 3, 2, 5, 4},
        {"bottom-up offset", false, true, 1, 2, 2, 1, 6, 5},
        {"clipped at the right and bottom", true, true, 6, 4, 0, 0, 9, 7},
    };
    const int w = 9, h = 7;
    DibBuilder d;
    d.width = w;
    d.height = h;
    d.bitCount = 32;
    d.values.resize(std::size_t(w) * h);
    for (int i = 0; i < w * h; ++i)
        d.values[std::size_t(i)] = 0xAB000000u | DWORD(i * 0x030507); // padding byte set
    auto pixelAt = [&](int x, int y) {
        return Pixel(d.values[std::size_t(y) * w + std::size_t(x)] & 0xFFFFFF);
    };
    for (const Case& c : cases) {
        d.topDown = c.topDown;
        auto info = d.info();
        auto bits = d.bits();
        auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
        const int rowsHeld = h;
        MemoryDC m(12, 10);
        m.fill(RGB(1, 2, 3));
        // SetDIBitsToDevice counts ySrc from the bottom of either kind of DIB; an unscaled
        // StretchDIBits counts it from the top of a top-down one.
        const int ySrc = c.topDown && c.stretchCall ? c.ySrc : rowsHeld - c.ySrc - c.height;
        if (c.stretchCall)
            StretchDIBits(m.dc(), c.xDest, c.yDest, c.width, c.height, c.xSrc, ySrc, c.width,
                          c.height, bits.data(), bmi, DIB_RGB_COLORS, SRCCOPY);
        else
            SetDIBitsToDevice(m.dc(), c.xDest, c.yDest, DWORD(c.width), DWORD(c.height), c.xSrc,
                              ySrc, 0, UINT(rowsHeld), bits.data(), bmi, DIB_RGB_COLORS);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                int sx = x - c.xDest + c.xSrc, sy = y - c.yDest + c.ySrc;
                bool inside = x >= c.xDest && y >= c.yDest && x < c.xDest + c.width &&
                              y < c.yDest + c.height && sx < w && sy < rowsHeld;
                Pixel want = inside ? pixelAt(sx, sy) : 0x010203;
                ASSERT_EQ(m.surface().at(x, y), want) << c.name << " at " << x << "," << y;
            }
    }
}

// Bits cut off inside the image: exactly the rows whose pixel bytes are all there are drawn
// (a bottom-up image stores its bottom row first), whether the rows are copied as stored,
// gathered from packed indices or decoded.
TEST(GdiDib, CutOffBitsDrawTheRowsThatAreThere) {
    struct Case {
        const char* name;
        int bitCount;
        bool topDown;
        std::size_t bytes;
        int firstDrawn, endDrawn; // top-down rows [first, end) are drawn
    };
    // 5 × 4 pixels: 20-byte rows at 32 bits, 16-byte rows at 24 bits, 4-byte rows (3 bytes
    // of pixels) at 4 bits.
    const Case cases[] = {
        {"32 top-down, two rows and a half", 32, true, 50, 0, 2},
        {"32 bottom-up, two rows and a half", 32, false, 50, 2, 4},
        {"32 bottom-up, three rows", 32, false, 60, 1, 4},
        {"32 top-down, less than a row", 32, true, 19, 0, 0},
        {"24 top-down, one row and a half", 24, true, 24, 0, 1},
        {"24 bottom-up, one row and a half", 24, false, 24, 3, 4},
        {"4 top-down, last padding cut", 4, true, 11, 0, 3},
        {"4 bottom-up, last padding cut", 4, false, 11, 1, 4},
        {"4 bottom-up, a row short by a byte", 4, false, 10, 2, 4},
    };
    const int w = 5, h = 4;
    for (const Case& c : cases) {
        DibBuilder d = c.bitCount == 4 ? indexed(4, w, h) : DibBuilder{};
        if (c.bitCount != 4) {
            d.width = w;
            d.height = h;
            d.bitCount = c.bitCount;
            for (int i = 0; i < w * h; ++i)
                d.values.push_back(0xAB000000u | DWORD(i * 0x0A0B0C + 0x102030));
        }
        d.topDown = c.topDown;
        auto info = d.info();
        auto bits = d.bits();
        MemoryDC whole(w, h);
        ASSERT_EQ(StretchDIBits(whole.dc(), 0, 0, w, h, 0, 0, w, h, bits.data(),
                                reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS,
                                SRCCOPY),
                  h)
            << c.name;
        auto view = kavo::gdi::DibView::parse(info, std::span(bits).first(c.bytes));
        ASSERT_TRUE(view) << c.name;
        MemoryDC m(w, h);
        m.fill(RGB(1, 2, 3));
        EXPECT_EQ(kavo::gdi::stretchDib(m.dc(), 0, 0, w, h, 0, 0, w, h, *view, SRCCOPY), 0)
            << c.name << ": a cut image reports failure";
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool drawn = y >= c.firstDrawn && y < c.endDrawn;
                Pixel want = drawn ? whole.surface().at(x, y) : 0x010203;
                ASSERT_EQ(m.surface().at(x, y), want) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(GdiDib, MalformedInputStopsCleanly) {
    MemoryDC m(8, 8);
    // A colour index past the colour table draws black.
    DibBuilder d = indexed(8, 2, 1);
    d.colors.resize(2);
    d.values = {1, 200};
    expectDrawn(d, {pixelOf(d.colors[1]), 0}, "index_past_table");

    // Bits shorter than the header announces: the rows that are there are drawn (the bottom
    // row of a bottom-up image comes first), and the call reports failure.
    DibBuilder full = indexed(8, 4, 4);
    auto info = full.info();
    auto bits = full.bits();
    auto view = kavo::gdi::DibView::parse(info, std::span(bits).first(6));
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->complete());
    m.fill(RGB(1, 2, 3));
    EXPECT_EQ(kavo::gdi::stretchDib(m.dc(), 0, 0, 4, 4, 0, 0, 4, 4, *view, SRCCOPY), 0);
    EXPECT_EQ(m.surface().at(0, 3), pixelOf(full.colors[full.values[12]]));
    EXPECT_EQ(m.surface().at(0, 2), 0x010203u);

    // Headers that do not fit, or make no sense, are refused.
    std::string error;
    EXPECT_FALSE(kavo::gdi::DibView::parse(std::span(info).first(30), bits, &error));
    EXPECT_FALSE(kavo::gdi::DibView::parse(std::span(info).first(40 + 100), bits, &error))
        << "colour table cut";
    auto bad = info;
    bad[14] = 7; // biBitCount
    EXPECT_FALSE(kavo::gdi::DibView::parse(bad, bits, &error));
    EXPECT_EQ(error, "unsupported bit count");
    bad = info;
    bad[0] = 41;
    EXPECT_FALSE(kavo::gdi::DibView::parse(bad, bits, &error));
    EXPECT_FALSE(kavo::gdi::DibView::parsePacked(std::span(info).first(20), &error));

    // RLE streams that end early, run past the row or jump outside: what is valid is drawn.
    const std::vector<std::vector<BYTE>> streams = {
        {4, 1},                       // ends without an end-of-bitmap mark
        {200, 2, 0, 0, 200, 3, 0, 1}, // runs far past the right edge
        {0, 2, 100, 100, 1, 1},       // a delta outside the image
        {0, 9, 1},                    // an absolute run cut off
        {0},                          // a lone escape
    };
    for (const auto& stream : streams) {
        DibBuilder r;
        r.width = 4;
        r.height = 2;
        r.bitCount = 8;
        r.compression = BI_RLE8;
        r.colors = {kPalette16.begin(), kPalette16.begin() + 4};
        r.rle = stream;
        auto ri = r.info();
        auto rv = kavo::gdi::DibView::parse(ri, stream);
        ASSERT_TRUE(rv);
        m.fill(RGB(1, 2, 3));
        kavo::gdi::stretchDib(m.dc(), 0, 0, 4, 2, 0, 0, 4, 2, *rv, SRCCOPY);
    }
    DibBuilder r;
    r.width = 4;
    r.height = 2;
    r.bitCount = 8;
    r.compression = BI_RLE8;
    r.colors = {kPalette16.begin(), kPalette16.begin() + 4};
    r.rle = {4, 1};
    auto ri = r.info();
    auto rv = kavo::gdi::DibView::parse(ri, r.rle);
    m.fill(RGB(1, 2, 3));
    EXPECT_EQ(kavo::gdi::stretchDib(m.dc(), 0, 0, 4, 2, 0, 0, 4, 2, *rv, SRCCOPY), 0);
    EXPECT_EQ(m.surface().at(3, 1), pixelOf(r.colors[1]));
    EXPECT_EQ(m.surface().at(0, 0), 0x010203u) << "pixels the stream never reached stay";

    // A top-down RLE image is refused; so is a colour-table use other than RGB or palette.
    r.topDown = true;
    ri = r.info();
    EXPECT_FALSE(kavo::gdi::DibView::parse(ri, r.rle));
    EXPECT_EQ(StretchDIBits(m.dc(), 0, 0, 1, 1, 0, 0, 1, 1, r.rle.data(),
                            reinterpret_cast<const BITMAPINFO*>(ri.data()), DIB_RGB_COLORS,
                            SRCCOPY),
              0);
    EXPECT_EQ(StretchDIBits(m.dc(), 0, 0, 1, 1, 0, 0, 1, 1, bits.data(),
                            reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_PAL_COLORS + 2,
                            SRCCOPY),
              0);
}

TEST(GdiDib, StretchDIBitsStretchesWithTheDCsMode) {
    // The panel background: a 4-bit image stretched to the panel with COLORONCOLOR.
    DibBuilder d = indexed(4, 8, 4);
    MemoryDC m(20, 6);
    SetStretchBltMode(m.dc(), COLORONCOLOR);
    auto info = d.info();
    auto bits = d.bits();
    StretchDIBits(m.dc(), 0, 0, 20, 6, 0, 0, 8, 4, bits.data(),
                  reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
    auto want = expectIndexed(d);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 20; ++x) {
            int sx = (2 * x + 1) * 8 / 40, sy = (2 * y + 1) * 4 / 12;
            ASSERT_EQ(m.surface().at(x, y), want[std::size_t(sy * 8 + sx)]) << x << "," << y;
        }
    // Mirrored by a negative destination width.
    StretchDIBits(m.dc(), 8, 0, -8, 4, 0, 0, 8, 4, bits.data(),
                  reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(m.surface().at(0, 0), want[7]);
    // Onto a monochrome bitmap colours become black or white by intensity.
    MemoryDC mono(8, 4, true);
    StretchDIBits(mono.dc(), 0, 0, 8, 4, 0, 0, 8, 4, bits.data(),
                  reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
    for (int x = 0; x < 8; ++x) {
        Pixel p = mono.surface().at(x, 0);
        EXPECT_TRUE(p == 0 || p == 0xFFFFFF);
    }
}

TEST(GdiDib, FourBitStretchesMatchTheSameImageDecodedFromEightBits) {
    // Copies from 4-bit rows go from the packed indices straight to the destination; the
    // same indices stored 8 bits a pixel are decoded row by row first. Both must agree for
    // enlargements, reductions, mirrors, odd source columns and destinations off the edge.
    struct Case {
        int width, x, w, xSrc, wSrc;
    };
    const Case cases[] = {{536, 0, 800, 0, 536}, {37, 3, 90, 1, 35},    {100, 0, 61, 3, 97},
                          {64, 70, -64, 0, 64},  {33, -20, 120, 5, 27}, {48, 0, 48, 1, 47},
                          {17, 2, 40, 16, 1},    {200, 10, 150, 7, 190}};
    for (const Case& c : cases) {
        DibBuilder four = indexed(4, c.width, 6);
        DibBuilder eight = four;
        eight.bitCount = 8;
        MemoryDC a(160, 9), b(160, 9);
        for (MemoryDC* m : {&a, &b}) {
            m->fill(RGB(1, 2, 3));
            SetStretchBltMode(m->dc(), COLORONCOLOR);
        }
        auto draw = [&](MemoryDC& m, const DibBuilder& d) {
            auto info = d.info();
            auto bits = d.bits();
            StretchDIBits(m.dc(), c.x, 1, c.w, 7, c.xSrc, 0, c.wSrc, 6, bits.data(),
                          reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS,
                          SRCCOPY);
        };
        draw(a, four);
        draw(b, eight);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 160; ++x)
                ASSERT_EQ(a.surface().at(x, y), b.surface().at(x, y))
                    << "width " << c.width << " onto " << c.w << " at " << x << "," << y;
    }
}

TEST(GdiDib, DibSectionsShareTheirBitsWithDrawing) {
    DibBuilder d = indexed(4, 5, 3);
    auto info = d.info();
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()),
                                       DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(bits, nullptr);
    auto want = d.bits();
    std::memcpy(bits, want.data(), want.size());
    BITMAP bm{};
    ASSERT_EQ(GetObject(section, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 4);
    EXPECT_EQ(bm.bmWidthBytes, 4);
    EXPECT_EQ(bm.bmBits, bits);
    DIBSECTION ds{};
    EXPECT_EQ(GetObject(section, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBmih.biBitCount, 4);

    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    auto pixels = expectIndexed(d);
    EXPECT_EQ(GetPixel(dc, 4, 2), kavo::gdi::colorFromPixel(pixels[14]));
    // Drawing lands in the bits, as the nearest colour-table entry.
    SetPixel(dc, 0, 0, RGB(250, 0, 5));
    EXPECT_EQ(static_cast<BYTE*>(bits)[2 * 4] >> 4, 1)
        << "top-left pixel is in the last row of a bottom-up DIB";
    // The app's own writes show in the next draw.
    static_cast<BYTE*>(bits)[0] = 0x77;
    EXPECT_EQ(GetPixel(dc, 0, 2), RGB(255, 255, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);
}

TEST(GdiDib, GetDIBitsCopiesASectionOfTheSameDepthWithItsColourTable) {
    // As the skin image does it: a section loaded from a packed DIB, read back at its depth.
    DibBuilder d = indexed(4, 5, 3);
    auto packed = d.packed();
    HBITMAP section = kavo::gdi::bitmapFromPackedDib(packed, true);
    ASSERT_NE(section, nullptr);
    BITMAP bm{};
    GetObject(section, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 4);
    std::vector<BYTE> block(40 + 16 * 4);
    auto* bmi = reinterpret_cast<BITMAPINFO*>(block.data());
    bmi->bmiHeader = {40, bm.bmWidth, bm.bmHeight, 1, 4, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<BYTE> rows(3 * 8); // more than the rows need, as the skin image allocates
    HDC screen = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDIBits(screen, section, 0, 3, rows.data(), bmi, DIB_RGB_COLORS), 3);
    auto want = d.bits();
    EXPECT_TRUE(std::equal(want.begin(), want.end(), rows.begin()));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pixelOf(bmi->bmiColors[i]), pixelOf(d.colors[std::size_t(i)])) << i;
    DeleteDC(screen);
    DeleteObject(section);
}

TEST(GdiDib, GetDIBitsConvertsDeviceBitmapsToEveryDepth) {
    MemoryDC m(9, 2);
    const COLORREF colours[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 128),
                                RGB(192, 192, 192)};
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 2; ++y)
            SetPixel(m.dc(), x, y, colours[(x + y) % 5]);
    HGDIOBJ bitmap = m.bitmap();
    SelectObject(m.dc(), GetStockObject(DEFAULT_PALETTE)); // harmless: refused
    for (int bits : {1, 4, 8, 24, 32}) {
        std::vector<BYTE> block(40 + 256 * 4);
        auto* bmi = reinterpret_cast<BITMAPINFO*>(block.data());
        bmi->bmiHeader = {40, 9, 2, 1, WORD(bits), BI_RGB, 0, 0, 0, 0, 0};
        std::vector<BYTE> out(2 * 64, 0xCD);
        HDC dc = CreateCompatibleDC(nullptr);
        ASSERT_EQ(
            GetDIBits(dc, static_cast<HBITMAP>(bitmap), 0, 2, out.data(), bmi, DIB_RGB_COLORS), 2)
            << bits;
        // Decode the result by StretchDIBits and compare with what the colour table allows.
        MemoryDC back(9, 2);
        StretchDIBits(back.dc(), 0, 0, 9, 2, 0, 0, 9, 2, out.data(), bmi, DIB_RGB_COLORS, SRCCOPY);
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 2; ++y) {
                COLORREF want = colours[(x + y) % 5];
                if (bits == 1) // the nearest of black and white: red and navy are nearer black
                    want = want == RGB(255, 255, 255) || want == RGB(192, 192, 192)
                               ? RGB(255, 255, 255)
                               : RGB(0, 0, 0);
                EXPECT_EQ(GetPixel(back.dc(), x, y), want) << bits << " bits at " << x << "," << y;
            }
        if (bits == 1) {
            EXPECT_EQ(pixelOf(bmi->bmiColors[0]), 0u);
            EXPECT_EQ(pixelOf(bmi->bmiColors[1]), 0xFFFFFFu);
        }
        DeleteDC(dc);
    }
    // With no bits and biBitCount 0 the bitmap's own format is reported.
    BITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    EXPECT_NE(GetDIBits(m.dc(), static_cast<HBITMAP>(bitmap), 0, 2, nullptr, &info, DIB_RGB_COLORS),
              0);
    EXPECT_EQ(info.bmiHeader.biBitCount, 32);
    EXPECT_EQ(info.bmiHeader.biWidth, 9);
}

TEST(GdiDib, PackedDibsBecomeDeviceBitmaps) {
    // A black-and-white 1-bit DIB becomes a monochrome bitmap; one with other colours, or
    // any other depth, a colour bitmap of the screen format.
    DibBuilder mono = indexed(1, 9, 2);
    mono.colors = {quad(0, 0, 0), quad(255, 255, 255)};
    DibBuilder tinted = mono;
    tinted.colors = {quad(63, 62, 58), quad(154, 154, 111)};
    struct Case {
        DibBuilder* dib;
        int bits;
    } cases[] = {{&mono, 1}, {&tinted, 32}};
    for (auto c : cases) {
        HBITMAP handle = kavo::gdi::bitmapFromPackedDib(c.dib->packed(), false);
        ASSERT_NE(handle, nullptr);
        BITMAP bm{};
        GetObject(handle, sizeof bm, &bm);
        EXPECT_EQ(bm.bmBitsPixel, c.bits);
        EXPECT_EQ(bm.bmWidthBytes, c.bits == 1 ? 2 : 36);
        EXPECT_EQ(bm.bmBits, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, handle);
        auto want = expectIndexed(*c.dib);
        for (int i = 0; i < 18; ++i)
            EXPECT_EQ(GetPixel(dc, i % 9, i / 9), kavo::gdi::colorFromPixel(want[std::size_t(i)]));
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(handle);
    }
    std::vector<BYTE> junk = {40, 0, 0};
    EXPECT_EQ(kavo::gdi::bitmapFromPackedDib(junk, false), nullptr);
}

TEST(GdiDib, CreateDIBitmapAndSetDIBitsFillDeviceBitmaps) {
    DibBuilder d = indexed(8, 3, 2);
    auto info = d.info();
    auto bits = d.bits();
    auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
    HBITMAP bitmap =
        CreateDIBitmap(nullptr, &bmi->bmiHeader, CBM_INIT, bits.data(), bmi, DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    auto want = expectIndexed(d);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(GetPixel(dc, i % 3, i / 3), kavo::gdi::colorFromPixel(want[std::size_t(i)]));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}
