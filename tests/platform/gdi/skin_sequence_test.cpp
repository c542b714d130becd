// The call sequences the skinned panel makes of GDI, end to end: the background image read
// back from a DIB section and stretched with its palette, and a slider's background, thumb
// and fill band.

#include "dib_builder.h"
#include "gdi_test_support.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/dib_draw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using kavo::gdi::Pixel;
using kavo::gdi::Surface;
using kavo::gdi::test::DibBuilder;
using kavo::gdi::test::MemoryDC;
using kavo::gdi::test::quad;
using kavo::gdi::test::savePng;

namespace {

constexpr COLORREF kPanel = RGB(178, 180, 165);
constexpr COLORREF kDark = RGB(63, 62, 58);
constexpr COLORREF kBar = RGB(154, 154, 111);
constexpr COLORREF kChannelFrame = RGB(64, 64, 54);
constexpr COLORREF kChannelInside = RGB(191, 193, 172);

DibBuilder solid(int w, int h, int bits, std::vector<RGBQUAD> colors, DWORD index) {
    DibBuilder d;
    d.width = w;
    d.height = h;
    d.bitCount = bits;
    d.colors = std::move(colors);
    d.values.assign(std::size_t(w) * std::size_t(h), index);
    return d;
}

RGBQUAD quadOf(COLORREF c) {
    return quad(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Resource 268: a one-pixel dark frame around a light inside, 8 bits.
DibBuilder channel() {
    DibBuilder d = solid(72, 8, 8, {quadOf(kChannelFrame), quadOf(kChannelInside)}, 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 72; ++x)
            if (x == 0 || y == 0 || x == 71 || y == 7)
                d.values[std::size_t(y * 72 + x)] = 0;
    return d;
}

// Resource 269: the thumb, 1 bit: a frame (index 0, the transparent colour) around two
// 2-pixel bars (index 1) split by a transparent column.
DibBuilder thumb() {
    DibBuilder d = solid(7, 10, 1, {quadOf(kDark), quadOf(kBar)}, 0);
    for (int y = 1; y < 9; ++y)
        for (int x : {1, 2, 4, 5})
            d.values[std::size_t(y * 7 + x)] = 1;
    return d;
}

} // namespace

TEST(GdiSkinSequence, BackgroundImageIsReadBackAndStretchedWithItsPalette) {
    DibBuilder image = solid(536, 132, 4, {quadOf(kPanel)}, 0);
    image.colors.resize(16, quad(0, 0, 0));
    HBITMAP section = kavo::gdi::bitmapFromPackedDib(image.packed(), true);
    ASSERT_NE(section, nullptr);

    // Copy the bitmap handle into a DIB of its own, as the skin image does.
    BITMAP bm{};
    ASSERT_EQ(GetObject(section, sizeof bm, &bm), int(sizeof bm));
    ASSERT_EQ(bm.bmBitsPixel, 4);
    std::vector<BYTE> rows(std::size_t(bm.bmHeight) *
                           std::size_t(((bm.bmWidth * 8 + 31) & ~31) / 8));
    std::vector<BYTE> info(40 + 16 * 4);
    auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
    bmi->bmiHeader = {40, bm.bmWidth, bm.bmHeight, bm.bmPlanes, 4, BI_RGB, 0, 0, 0, 0, 0};
    HDC desktop = CreateCompatibleDC(nullptr);
    ASSERT_EQ(GetDIBits(desktop, section, 0, WORD(bm.bmHeight), rows.data(), bmi, DIB_RGB_COLORS),
              bm.bmHeight);
    DeleteDC(desktop);
    DeleteObject(section);

    std::vector<BYTE> logStorage(sizeof(LOGPALETTE) + 16 * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(logStorage.data());
    log->palVersion = 0x300;
    log->palNumEntries = 16;
    for (int i = 0; i < 16; ++i)
        log->palPalEntry[i] = {bmi->bmiColors[i].rgbRed, bmi->bmiColors[i].rgbGreen,
                               bmi->bmiColors[i].rgbBlue, 0};
    HPALETTE palette = CreatePalette(log);
    ASSERT_NE(palette, nullptr);

    // Erase: palette selected and realized (nothing to map on a true-colour screen), then one
    // StretchDIBits of the whole image over the client area of a window DC.
    Surface screen(640, 200);
    HDC dc = kavo::gdi::createSurfaceDC(screen, {20, 30}, {20, 30, 620, 193}, nullptr);
    HPALETTE old = SelectPalette(dc, palette, FALSE);
    EXPECT_EQ(RealizePalette(dc), 0u);
    SetStretchBltMode(dc, COLORONCOLOR);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 600, 163, 0, 0, 536, 132, rows.data(), bmi, DIB_RGB_COLORS,
                            SRCCOPY),
              132);
    SelectPalette(dc, old, FALSE);
    DeleteDC(dc);
    savePng(screen, "skin_background");
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x) {
            bool inside = x >= 20 && x < 620 && y >= 30 && y < 193;
            ASSERT_EQ(screen.at(x, y), inside ? kavo::gdi::pixelFromColor(kPanel) : 0u)
                << x << "," << y;
        }
    DeleteObject(palette);
}

TEST(GdiSkinSequence, SliderBackgroundThumbAndBandDrawAsTheSliderDoes) {
    const int w = 406, h = 20;
    // Render: a screen-format bitmap in a memory DC, face colour, the panel image and the
    // channel stretched between the margins.
    HDC background = CreateCompatibleDC(nullptr);
    HBITMAP surface = CreateBitmap(w, h, 1, UINT(GetDeviceCaps(background, BITSPIXEL)), nullptr);
    HGDIOBJ oldSurface = SelectObject(background, surface);
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    RECT all{0, 0, w, h};
    FillRect(background, &all, face);
    DeleteObject(face);
    auto blitResource = [&](const DibBuilder& dib, int x, int y, int cx, int cy) {
        HBITMAP bitmap = kavo::gdi::bitmapFromPackedDib(dib.packed(), false);
        HDC source = CreateCompatibleDC(background);
        HGDIOBJ old = SelectObject(source, bitmap);
        StretchBlt(background, x, y, cx, cy, source, 0, 0, dib.width, dib.height, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
        DeleteObject(bitmap);
    };
    DibBuilder panelImage = solid(536, 132, 4, {quadOf(kPanel)}, 0);
    blitResource(panelImage, 0, 0, w, h);
    const int thumbW = 7, thumbH = 10, margin = 13 - thumbW / 2;
    blitResource(channel(), margin, 0, w - 2 * margin, 8);

    // LoadMasked: the thumb and its mask, keyed on the top-left pixel.
    HBITMAP image = kavo::gdi::bitmapFromPackedDib(thumb().packed(), false);
    HBITMAP mask = CreateBitmap(thumbW, thumbH, 1, 1, nullptr);
    HDC maskDC = CreateCompatibleDC(nullptr), imageDC = CreateCompatibleDC(nullptr);
    HGDIOBJ oldMask = SelectObject(maskDC, mask), oldImage = SelectObject(imageDC, image);
    COLORREF transparent = GetPixel(imageDC, 0, 0);
    EXPECT_EQ(transparent, kDark);
    SetBkColor(imageDC, transparent);
    BitBlt(maskDC, 0, 0, thumbW, thumbH, imageDC, 0, 0, SRCCOPY);
    BitBlt(imageDC, 0, 0, thumbW, thumbH, maskDC, 0, 0, SRCINVERT);
    SelectObject(maskDC, oldMask);
    SelectObject(imageDC, oldImage);
    DeleteDC(maskDC);
    DeleteDC(imageDC);

    // Paint at position 5000 of 10000: copy the background, then DrawMasked and the band.
    Surface screen(w, h);
    HDC paint = kavo::gdi::createSurfaceDC(screen, {0, 0}, {0, 0, w, h}, nullptr);
    BitBlt(paint, 0, 0, w, h, background, 0, 0, SRCCOPY);
    const int thumbX = int((w - 27) * 0.5) - thumbW / 2 + 13;
    EXPECT_EQ(thumbX, 199);
    HDC memory = CreateCompatibleDC(paint);
    HGDIOBJ old = SelectObject(memory, mask);
    BitBlt(paint, thumbX, 0, thumbW, thumbH, memory, 0, 0, SRCAND);
    SelectObject(memory, image);
    BitBlt(paint, thumbX, 0, thumbW, thumbH, memory, 0, 0, SRCINVERT);
    SelectObject(memory, old);
    DibBuilder band = solid(8, 4, 1, {quadOf(kDark), quadOf(kDark)}, 0);
    HBITMAP bandBitmap = kavo::gdi::bitmapFromPackedDib(band.packed(), false);
    old = SelectObject(memory, bandBitmap);
    StretchBlt(paint, 10, 0, thumbX - 10, 8, memory, 0, 0, 8, 4, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bandBitmap);
    DeleteDC(memory);
    DeleteDC(paint);
    savePng(screen, "slider_paint");

    auto at = [&](int x, int y) { return kavo::gdi::colorFromPixel(screen.at(x, y)); };
    EXPECT_EQ(at(5, 15), kPanel) << "the panel image under everything";
    EXPECT_EQ(at(10, 0), kDark) << "the band starts at x = 10";
    EXPECT_EQ(at(198, 7), kDark) << "and reaches the thumb";
    EXPECT_EQ(at(300, 0), kChannelFrame) << "the channel right of the thumb";
    EXPECT_EQ(at(300, 4), kChannelInside);
    EXPECT_EQ(at(thumbX + 1, 4), kBar) << "the thumb's bars";
    EXPECT_EQ(at(thumbX + 3, 4), kChannelInside) << "the split column is transparent";
    EXPECT_EQ(at(thumbX, 9), kPanel) << "the thumb's frame is transparent below the channel";
    EXPECT_EQ(at(thumbX + 6, 2), kChannelInside) << "and over the channel";

    SelectObject(background, oldSurface);
    DeleteObject(surface);
    DeleteDC(background);
    DeleteObject(image);
    DeleteObject(mask);
}
