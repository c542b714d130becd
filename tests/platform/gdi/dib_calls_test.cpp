// SetDIBits, SetDIBitsToDevice, StretchDIBits, CreateDIBSection, CreateDIBitmap, GetDIBits and
// GetObject answer as Windows does: which rows a band of scan lines lands on, what the calls
// return, and which headers and buffers they refuse. The cases are the ones Windows' own
// conformance records show, on 8 x 8 (or 2 x 2) 32-bit DIB sections.

#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD kUntouched = 0xAAAAAAAA;

// 128 words numbered 0 to 127, rows of 8; and the same rows in the reverse order (row r of
// the inverted words holds row 15 - r of the numbered ones).
struct Words {
    std::array<DWORD, 128> data{}, inverted{};
    Words() {
        for (DWORD i = 0; i < 128; ++i) {
            data[i] = i;
            inverted[120 - (i & ~7u) + (i & 7u)] = i;
        }
    }
};
const Words kWords;

// Words [at, at + count) of the destination hold `from`'s words starting at `first`.
struct Segment {
    int at, count;
    bool inverted;
    int first;
};

BITMAPINFO* header(std::vector<BYTE>& block, int width, int height, int bitCount = 32,
                   DWORD compression = BI_RGB) {
    block.assign(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = WORD(bitCount);
    info->bmiHeader.biCompression = compression;
    return info;
}

// A square 32-bit section, bottom-up or top-down, filled with kUntouched.
struct Section {
    HBITMAP bitmap = nullptr;
    DWORD* bits = nullptr;
    int pixels = 0;
    explicit Section(bool topDown, int size = 8) : pixels(size * size) {
        std::vector<BYTE> block;
        void* raw = nullptr;
        bitmap = CreateDIBSection(nullptr, header(block, size, topDown ? -size : size),
                                  DIB_RGB_COLORS, &raw, nullptr, 0);
        bits = static_cast<DWORD*>(raw);
        clear();
    }
    ~Section() { DeleteObject(bitmap); }
    void clear() const { std::fill(bits, bits + pixels, kUntouched); }
};

void expectWords(const DWORD* got, std::initializer_list<Segment> segments, const char* name) {
    std::array<DWORD, 64> want;
    want.fill(kUntouched);
    for (const Segment& s : segments)
        for (int i = 0; i < s.count; ++i)
            want[std::size_t(s.at + i)] =
                (s.inverted ? kWords.inverted : kWords.data)[std::size_t(s.first + i)];
    for (std::size_t i = 0; i < 64; ++i)
        if (got[i] != want[i]) {
            ADD_FAILURE() << name << ": word " << i << " is " << std::hex << got[i] << ", not "
                          << want[i];
            return;
        }
}

struct SetDIBitsCase {
    const char* name;
    bool topDownTarget;
    int height; // of the source; negative for top-down
    UINT start, lines;
    int result;
    std::initializer_list<Segment> words;
};

// A band of scan lines (counted from the image's bottom however its rows are stored) lands
// with the image's top row on the bitmap's top row, whatever the two sizes.
TEST(GdiDibCalls, SetDIBitsPutsBandsWhereWindowsDoes) {
    const SetDIBitsCase cases[] = {
        {"bottom-up whole", false, 8, 0, 8, 8, {{0, 64, false, 0}}},
        {"bottom-up band", false, 8, 1, 5, 5, {{8, 40, false, 0}}},
        {"bottom-up, taller", false, 16, 1, 12, 12, {{0, 40, false, 56}}},
        {"bottom-up, shorter", false, 5, 1, 2, 2, {{32, 16, false, 0}}},
        {"top-down whole", false, -8, 0, 8, 8, {{0, 64, true, 64}}},
        {"top-down band", false, -8, 1, 5, 5, {{8, 40, true, 88}}},
        {"top-down, taller", false, -16, 1, 12, 12, {{0, 40, true, 88}}},
        {"top-down, taller from 4", false, -16, 4, 12, 12, {{0, 64, true, 64}}},
        {"top-down, taller from 5", false, -16, 5, 12, 12, {{0, 64, true, 56}}},
        {"top-down, shorter", false, -5, 1, 2, 2, {{32, 16, true, 112}}},
        {"top-down onto top-down", true, -8, 0, 8, 8, {{0, 64, false, 0}}},
        {"top-down band onto top-down", true, -8, 1, 5, 5, {{16, 40, false, 0}}},
        {"taller top-down onto top-down", true, -16, 1, 12, 12, {{24, 40, false, 0}}},
        {"shorter top-down onto top-down", true, -5, 1, 2, 2, {{16, 16, false, 0}}},
        {"bottom-up onto top-down", true, 8, 0, 8, 8, {{0, 64, true, 64}}},
        {"bottom-up band onto top-down", true, 8, 1, 5, 5, {{16, 40, true, 88}}},
        {"taller bottom-up onto top-down", true, 16, 1, 12, 12, {{24, 40, true, 32}}},
        {"shorter bottom-up onto top-down", true, 5, 1, 2, 2, {{16, 16, true, 112}}},
    };
    HDC screen = CreateCompatibleDC(nullptr);
    std::vector<BYTE> block;
    for (const SetDIBitsCase& c : cases) {
        Section target(c.topDownTarget);
        BITMAPINFO* info = header(block, 8, c.height);
        EXPECT_EQ(SetDIBits(screen, target.bitmap, c.start, c.lines, kWords.data.data(), info,
                            DIB_RGB_COLORS),
                  c.result)
            << c.name;
        expectWords(target.bits, c.words, c.name);
    }
    DeleteDC(screen);
}

// An RLE8 stream of an 8 x 8 image: three 2s and four F0s on the bottom row, 4 5 6 on the
// next, then five 80s from x = 4 on row 3 (of which four fit).
const BYTE kRle8[] = {0x03, 0x02, 0x04, 0xf0, 0x00, 0x00, 0x00, 0x03, 0x04, 0x05,
                      0x06, 0x00, 0x00, 0x02, 0x01, 0x02, 0x05, 0x80, 0x00, 0x01};

std::array<DWORD, 64> rleImage() {
    std::array<DWORD, 64> rows;
    rows.fill(kUntouched);
    const BYTE bottom[] = {2, 2, 2, 0xf0, 0xf0, 0xf0, 0xf0};
    for (int x = 0; x < 7; ++x)
        rows[std::size_t(x)] = bottom[x] * 0x010101u;
    for (int x = 0; x < 3; ++x)
        rows[std::size_t(8 + x)] = DWORD(4 + x) * 0x010101u;
    for (int x = 4; x < 8; ++x)
        rows[std::size_t(24 + x)] = 0x808080;
    return rows;
}

TEST(GdiDibCalls, SetDIBitsSetsACompressedImageWholeUnlessNoLinesAreAsked) {
    struct Case {
        const char* name;
        int width, height;
        UINT start, lines;
        int result;
        int shift; // destination memory rows the image moves up (+) or down (-)
    };
    const Case cases[] = {
        {"whole", 8, 8, 0, 8, 8, 0},
        {"start and lines ignored", 8, 8, 1, 1, 8, 0},
        {"no lines", 8, 8, 1, 0, 0, 99},
        {"four rows: the top half", 8, 4, 0, 8, 4, 4},
        {"nine rows: one row lower", 8, 9, 0, 8, 9, -1},
    };
    HDC screen = CreateCompatibleDC(nullptr);
    std::vector<BYTE> block;
    const auto image = rleImage();
    for (const Case& c : cases) {
        Section target(false);
        BITMAPINFO* info = header(block, c.width, c.height, 8, BI_RLE8);
        info->bmiHeader.biSizeImage = sizeof kRle8;
        for (int i = 0; i < 256; ++i)
            info->bmiColors[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
        EXPECT_EQ(SetDIBits(screen, target.bitmap, c.start, c.lines, kRle8, info, DIB_RGB_COLORS),
                  c.result)
            << c.name;
        for (int i = 0; i < 64; ++i) {
            const int source = i - 8 * c.shift;
            const DWORD want =
                c.shift == 99 || source < 0 || source >= 64 ? kUntouched : image[source];
            ASSERT_EQ(target.bits[i], want) << c.name << " at word " << i;
        }
    }
    BITMAPINFO* info = header(block, 8, -8, 8, BI_RLE8);
    info->bmiHeader.biSizeImage = sizeof kRle8;
    Section target(false);
    EXPECT_EQ(SetDIBits(screen, target.bitmap, 0, 8, kRle8, info, DIB_RGB_COLORS), 0)
        << "a top-down compressed image is refused";
    DeleteDC(screen);
}

// DIB_PAL_COLORS: each entry of the colour table is an index into the selected palette,
// counted modulo its size; indices past biClrUsed are black.
TEST(GdiDibCalls, SetDIBitsTakesPaletteIndices) {
    std::vector<BYTE> paletteBlock(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(paletteBlock.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = 137;
    for (int i = 0; i < 256; ++i)
        logical->palPalEntry[i] = {BYTE(i * 2), BYTE(255 - i), BYTE(i), 0};
    HPALETTE palette = CreatePalette(logical);
    ASSERT_NE(palette, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HPALETTE old = SelectPalette(dc, palette, FALSE);

    std::vector<BYTE> block;
    BITMAPINFO* info = header(block, 8, -8, 8);
    info->bmiHeader.biClrUsed = 221;
    auto* indices = reinterpret_cast<WORD*>(info->bmiColors);
    for (int i = 0; i < 256; ++i)
        indices[i] = WORD(255 - i);
    BYTE pixels[64];
    for (int i = 0; i < 64; ++i)
        pixels[i] = BYTE(i * 4 + 1);
    Section target(true);
    EXPECT_EQ(SetDIBits(dc, target.bitmap, 0, 8, pixels, info, DIB_PAL_COLORS), 8);
    for (int i = 0; i < 64; ++i) {
        const int index = i * 4 + 1;
        const PALETTEENTRY& e = logical->palPalEntry[(255 - index) % 137];
        const DWORD want =
            index >= 221 ? 0 : DWORD(e.peRed) << 16 | DWORD(e.peGreen) << 8 | e.peBlue;
        ASSERT_EQ(target.bits[i], want) << "pixel " << i;
    }
    SelectPalette(dc, old, FALSE);
    DeleteDC(dc);
    DeleteObject(palette);
}

struct ToDeviceCase {
    const char* name;
    int height;
    int x, y, cx, cy, xSrc, ySrc;
    UINT start, lines;
    int result;
    std::initializer_list<Segment> words;
};

// Destination row y + cy - 1 - (s - ySrc) shows scan line s (counted from the image's bottom
// either way up); a bottom-up band reports the lines up to the source rectangle's top, a
// top-down one the lines it holds.
TEST(GdiDibCalls, SetDIBitsToDeviceDrawsBandsAndCountsAsWindowsDoes) {
    const ToDeviceCase cases[] = {
        {"whole", 8, 0, 0, 8, 8, 0, 0, 0, 8, 8, {{0, 64, false, 0}}},
        {"band", 8, 0, 0, 8, 8, 0, 0, 1, 5, 5, {{8, 40, false, 0}}},
        {"band, ySrc 3", 8, 0, 0, 8, 8, 0, 3, 1, 5, 5, {{0, 24, false, 16}}},
        {"taller, clipped band", 16, 0, 0, 8, 8, 0, 0, 1, 12, 7, {{8, 56, false, 0}}},
        {"taller, y 2, ySrc 6", 16, 0, 2, 8, 8, 0, 6, 1, 12, 12, {{0, 40, false, 56}}},
        {"taller, y -4, ySrc 3", 16, 0, -4, 8, 8, 0, 3, 1, 12, 10, {{32, 32, false, 16}}},
        {"taller, y 4, ySrc -3", 16, 0, 4, 8, 8, 0, -3, 1, 12, 4, {{0, 32, false, 0}}},
        {"taller, y 2, 5 high, ySrc -2", 16, 0, 2, 8, 5, 0, -2, 1, 12, 2, {{32, 16, false, 0}}},
        {"shorter", 5, 0, 0, 8, 8, 0, 0, 2, 2, 2, {{16, 16, false, 0}}},
        {"shorter, small rectangle",
         5,
         3,
         3,
         2,
         2,
         1,
         2,
         1,
         5,
         3,
         {{27, 2, false, 9}, {35, 2, false, 17}}},
        {"shorter, off the bitmap", 5, 0, 0, 16, 16, 0, 0, 0, 5, 5, {}},
        {"shorter, band outside", 5, 0, 2, 8, 4, 0, -1, 3, 12, 0, {}},
        {"top-down whole", -8, 0, 0, 8, 8, 0, 0, 0, 8, 8, {{0, 64, true, 64}}},
        {"top-down band", -8, 0, 0, 8, 8, 0, 0, 1, 5, 5, {{8, 40, true, 88}}},
        {"top-down band, ySrc 4", -8, 0, 0, 8, 8, 0, 4, 1, 5, 5, {{0, 16, true, 112}}},
        {"top-down taller", -16, 0, 0, 8, 8, 0, 0, 1, 12, 12, {{8, 56, true, 32}}},
        {"top-down taller, y 4, ySrc 7", -16, 0, 4, 8, 8, 0, 7, 1, 12, 12, {{0, 16, true, 112}}},
        {"top-down taller from 4", -16, 0, 0, 8, 8, 0, 0, 4, 12, 12, {{32, 32, true, 32}}},
        {"top-down taller from 4, y -3", -16, 0, -3, 8, 8, 0, 2, 4, 12, 12, {{40, 24, true, 32}}},
        {"top-down taller from 4, y 3", -16, 0, 3, 8, 8, 0, -2, 4, 12, 12, {{24, 16, true, 32}}},
        {"top-down taller from 5", -16, 0, 0, 8, 8, 0, 0, 5, 12, 12, {{40, 24, true, 32}}},
        {"top-down, band outside", -16, 0, 2, 8, 4, 0, -1, 3, 12, 12, {}},
        {"top-down, column 7 only",
         -16,
         5,
         -7,
         8,
         16,
         -2,
         -4,
         0,
         12,
         12,
         {{31, 1, true, 32},
          {39, 1, true, 40},
          {47, 1, true, 48},
          {55, 1, true, 56},
          {63, 1, true, 64}}},
        {"top-down shorter", -5, 0, 0, 8, 8, 0, 0, 1, 2, 2, {{8, 16, true, 112}}},
        {"top-down shorter, small rectangle",
         -5,
         5,
         4,
         2,
         2,
         6,
         3,
         1,
         5,
         5,
         {{21, 2, true, 110}, {29, 2, true, 118}}},
        {"top-down shorter, off the bitmap", -5, 0, 0, 16, 16, 0, 0, 0, 5, 5, {}},
    };
    HDC dc = CreateCompatibleDC(nullptr);
    Section target(false);
    HGDIOBJ old = SelectObject(dc, target.bitmap);
    std::vector<BYTE> block;
    for (const ToDeviceCase& c : cases) {
        target.clear();
        BITMAPINFO* info = header(block, 8, c.height);
        EXPECT_EQ(SetDIBitsToDevice(dc, c.x, c.y, DWORD(c.cx), DWORD(c.cy), c.xSrc, c.ySrc, c.start,
                                    c.lines, kWords.data.data(), info, DIB_RGB_COLORS),
                  c.result)
            << c.name;
        expectWords(target.bits, c.words, c.name);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
}

// A 2 x 2 top-down source stretched onto a 2 x 2 top-down section.
TEST(GdiDibCalls, StretchDIBitsReadsTopDownSourcesAsWindowsDoes) {
    struct Case {
        const char* name;
        int x, y, w, h, xSrc, ySrc, wSrc, hSrc;
        int result; // -1: not compared
        std::array<DWORD, 4> want;
    };
    constexpr DWORD a = 0xCAFED00D, b = 0xFEEDFACE, c = 0xFEDCBA98, d = 0x76543210;
    const Case cases[] = {
        {"whole", 0, 0, 2, 2, 0, 0, 2, 2, 2, {a, b, c, d}},
        {"one pixel, unscaled: from the top", 0, 0, 1, 1, 0, 0, 1, 1, -1, {a, 0, 0, 0}},
        {"one pixel stretched: from the bottom", 0, 0, 2, 2, 0, 0, 1, 1, 2, {c, c, c, c}},
        {"negative source extents draw nothing", 0, 0, 2, 2, 1, 1, -2, -2, 0, {0, 0, 0, 0}},
        {"negative source and destination", 1, 1, -2, -2, 1, 1, -2, -2, 0, {0, 0, 0, 0}},
        {"moved by one", 1, 1, 2, 2, 0, 0, 2, 2, 2, {0, 0, 0, a}},
        {"off the bitmap", 2, 2, 4, 4, 0, 0, 2, 2, 2, {0, 0, 0, 0}},
        {"mirrored destination", 1, 1, -2, -2, 1, 1, 2, 2, 2, {0, 0, b, 0}},
    };
    std::vector<BYTE> block;
    Section target(true, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, target.bitmap);
    const DWORD source[4] = {a, b, c, d};
    for (const Case& k : cases) {
        std::fill(target.bits, target.bits + 4, 0u);
        BITMAPINFO* info = header(block, 2, -2);
        const int result = StretchDIBits(dc, k.x, k.y, k.w, k.h, k.xSrc, k.ySrc, k.wSrc, k.hSrc,
                                         source, info, DIB_RGB_COLORS, SRCCOPY);
        if (k.result >= 0) {
            EXPECT_EQ(result, k.result) << k.name;
        }
        // Whole words: a 32-bit section keeps the fourth byte of what is copied onto it.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(target.bits[i], k.want[i]) << k.name << ", word " << i << std::hex;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
}

// Bit-field masks of zero: DIB sections and SetDIBits refuse them (any of the three), the
// drawing calls and CreateDIBitmap take them; masks that are merely odd are fine.
TEST(GdiDibCalls, ZeroBitFieldMasksAreRefusedWhereWindowsRefusesThem) {
    struct Case {
        std::array<DWORD, 3> masks;
        bool refused;
    };
    const Case cases[] = {{{0, 0, 0}, true}, {{3, 0, 7}, true}, {{0x55, 0x44, 0x33}, false}};
    HDC screen = CreateCompatibleDC(nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    Section target(false, 2);
    HGDIOBJ old = SelectObject(dc, target.bitmap);
    std::vector<BYTE> block;
    const DWORD data[4] = {};
    for (const Case& c : cases) {
        BITMAPINFO* info = header(block, 2, 2, 16, BI_BITFIELDS);
        std::memcpy(info->bmiColors, c.masks.data(), sizeof c.masks);
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection(screen, info, DIB_RGB_COLORS, &bits, nullptr, 0);
        EXPECT_EQ(section == nullptr, c.refused) << c.masks[1];
        DeleteObject(section);
        EXPECT_EQ(SetDIBits(screen, target.bitmap, 0, 1, data, info, DIB_RGB_COLORS) == 0,
                  c.refused)
            << c.masks[1];
        EXPECT_NE(SetDIBitsToDevice(dc, 0, 0, 1, 1, 0, 0, 0, 1, data, info, DIB_RGB_COLORS), 0);
        EXPECT_NE(StretchDIBits(dc, 0, 0, 1, 1, 0, 0, 1, 1, data, info, DIB_RGB_COLORS, SRCCOPY),
                  0);
        HBITMAP device = CreateDIBitmap(screen, &info->bmiHeader, 0, nullptr, info, DIB_RGB_COLORS);
        EXPECT_NE(device, nullptr);
        DeleteObject(device);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteDC(screen);
}

TEST(GdiDibCalls, CreateDIBitmapRefusesJpegAndPngImages) {
    std::vector<BYTE> block;
    HDC screen = CreateCompatibleDC(nullptr);
    for (DWORD compression : {BI_JPEG, BI_PNG}) {
        BITMAPINFO* info = header(block, 4, 4, 0, compression);
        EXPECT_EQ(CreateDIBitmap(screen, &info->bmiHeader, 0, nullptr, info, DIB_RGB_COLORS),
                  nullptr)
            << compression;
    }
    DeleteDC(screen);
}

// With a buffer, a bit count of 0 asks for nothing: the call fails and leaves the header.
TEST(GdiDibCalls, GetDIBitsWithABufferAndNoBitCountFails) {
    Section source(false);
    std::vector<BYTE> block;
    BITMAPINFO* info = header(block, 0, 0, 0);
    const std::vector<BYTE> before = block;
    std::vector<DWORD> rows(64);
    HDC screen = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDIBits(screen, source.bitmap, 0, 8, rows.data(), info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(block, before);
    EXPECT_NE(GetDIBits(screen, source.bitmap, 0, 8, nullptr, info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(info->bmiHeader.biBitCount, 32);
    DeleteDC(screen);
}

// GetObject of a bitmap: without a buffer the size of a BITMAP (a section too); a buffer too
// small for a BITMAP gets nothing; a section fills a DIBSECTION only when there is room.
TEST(GdiDibCalls, GetObjectOfABitmapAnswersAsWindowsDoes) {
    Section section(false);
    HBITMAP device = CreateBitmap(8, 8, 1, 32, nullptr);
    struct Case {
        HBITMAP bitmap;
        int size;
        bool buffer;
        int result;
    };
    constexpr int kBitmap = sizeof(BITMAP), kSection = sizeof(DIBSECTION);
    const Case cases[] = {
        {device, 0, false, kBitmap},
        {device, kBitmap * 2, true, kBitmap},
        {device, kBitmap / 2, true, 0},
        {device, 0, true, 0},
        {device, 1, true, 0},
        {section.bitmap, 0, false, kBitmap},
        {section.bitmap, kBitmap / 2, true, 0},
        {section.bitmap, kBitmap, true, kBitmap},
        {section.bitmap, kSection - 4, true, kBitmap},
        {section.bitmap, kSection * 2, true, kSection},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> buffer(std::size_t(kSection) * 2, 0xAB);
        const int result = GetObject(c.bitmap, c.size, c.buffer ? buffer.data() : nullptr);
        EXPECT_EQ(result, c.result) << "size " << c.size;
        if (c.buffer && c.result == 0) {
            EXPECT_EQ(buffer, std::vector<BYTE>(buffer.size(), 0xAB))
                << "size " << c.size << ": nothing is copied";
        }
    }
    DeleteObject(device);
}

// On 32-bit sections the raster operations work on all 32 bits of a pixel, the brush's
// fourth byte being 0: source 0xFEDCBA98, destination 0x89ABCDEF, brush 0x12345678 (the
// pixel 0x00785634), through BitBlt, StretchBlt and StretchDIBits (both one column onto
// two).
TEST(GdiDibCalls, RasterOperationsOnThirtyTwoBitSectionsTakeAllFourBytes) {
    struct Case {
        const char* name;
        DWORD rop;
        DWORD want;
    };
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, 0xFEDCBA98},       {"SRCPAINT", SRCPAINT, 0xFFFFFFFF},
        {"SRCAND", SRCAND, 0x88888888},         {"SRCINVERT", SRCINVERT, 0x77777777},
        {"SRCERASE", SRCERASE, 0x76543210},     {"NOTSRCCOPY", NOTSRCCOPY, 0x01234567},
        {"NOTSRCERASE", NOTSRCERASE, 0},        {"MERGECOPY", MERGECOPY, 0x00581210},
        {"MERGEPAINT", MERGEPAINT, 0x89ABCDEF}, {"PATCOPY", PATCOPY, 0x00785634},
        {"PATPAINT", PATPAINT, 0x89FBDFFF},     {"PATINVERT", PATINVERT, 0x89D39BDB},
        {"DSTINVERT", DSTINVERT, 0x76543210},   {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFFFF},
    };
    Section target(false, 2), source(false, 2);
    HDC dc = CreateCompatibleDC(nullptr), sourceDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, target.bitmap);
    HGDIOBJ oldSource = SelectObject(sourceDc, source.bitmap);
    HBRUSH brush = CreateSolidBrush(0x12345678);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    std::vector<BYTE> block;
    BITMAPINFO* info = header(block, 2, 1);
    const DWORD dib[2] = {0xFEDCBA98, 0};
    // The bottom-left pixel of either 2 x 2 section is its first word.
    source.bits[0] = 0xFEDCBA98;
    for (const Case& c : cases) {
        target.bits[0] = 0x89ABCDEF;
        BitBlt(dc, 0, 1, 1, 1, sourceDc, 0, 1, c.rop);
        EXPECT_EQ(target.bits[0], c.want) << "BitBlt " << c.name << std::hex;
        target.bits[0] = 0x89ABCDEF;
        StretchBlt(dc, 0, 1, 2, 1, sourceDc, 0, 1, 1, 1, c.rop);
        EXPECT_EQ(target.bits[0], c.want) << "StretchBlt " << c.name << std::hex;
        target.bits[0] = 0x89ABCDEF;
        StretchDIBits(dc, 0, 1, 2, 1, 0, 0, 1, 1, dib, info, DIB_RGB_COLORS, c.rop);
        EXPECT_EQ(target.bits[0], c.want) << "StretchDIBits " << c.name << std::hex;
    }
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SelectObject(sourceDc, oldSource);
    SelectObject(dc, old);
    DeleteDC(sourceDc);
    DeleteDC(dc);
}

// The calls that copy 32-bit pixels onto a 32-bit section, or read them back from one, keep
// each pixel's fourth byte as it stands; onto a device bitmap it stays clear.
TEST(GdiDibCalls, CopiesOfThirtyTwoBitPixelsKeepTheFourthByte) {
    const DWORD pixels[4] = {0xCAFED00D, 0xFEEDFACE, 0xFEDCBA98, 0x76543210};
    std::vector<BYTE> block;
    BITMAPINFO* info = header(block, 2, 2);
    HDC screen = CreateCompatibleDC(nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    Section target(false, 2);
    HGDIOBJ old = SelectObject(dc, target.bitmap);
    auto expectCopied = [&](const char* name) {
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(target.bits[i], pixels[i]) << name << ", word " << i << std::hex;
        target.clear();
    };
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 2, 2, 0, 0, 0, 2, pixels, info, DIB_RGB_COLORS), 2);
    expectCopied("SetDIBitsToDevice");
    StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, pixels, info, DIB_RGB_COLORS, SRCCOPY);
    expectCopied("StretchDIBits unscaled");
    SelectObject(dc, old);
    EXPECT_EQ(SetDIBits(screen, target.bitmap, 0, 2, pixels, info, DIB_RGB_COLORS), 2);
    expectCopied("SetDIBits");
    // A top-down section reads back the same words as a bottom-up DIB.
    Section source(true, 2);
    for (std::size_t i = 0; i < 4; ++i)
        source.bits[i] = pixels[(i ^ 2)];
    DWORD read[4] = {};
    EXPECT_EQ(GetDIBits(screen, source.bitmap, 0, 2, read, info, DIB_RGB_COLORS), 2);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(read[i], pixels[i]) << "GetDIBits, word " << i << std::hex;
    // A device bitmap, as the screen, keeps the colours only.
    HBITMAP device = CreateCompatibleBitmap(nullptr, 2, 2);
    old = SelectObject(dc, device);
    SetDIBitsToDevice(dc, 0, 0, 2, 2, 0, 0, 0, 2, pixels, info, DIB_RGB_COLORS);
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0xFE, 0xD0, 0x0D));
    read[0] = kUntouched;
    EXPECT_EQ(GetDIBits(screen, device, 0, 1, read, info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(read[0], 0x00FED00Du);
    SelectObject(dc, old);
    DeleteObject(device);
    DeleteDC(dc);
    DeleteDC(screen);
}

} // namespace
