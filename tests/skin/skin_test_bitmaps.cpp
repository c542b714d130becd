/*
 * Builds DIB sections from a function that is asked for each pixel, and saves bitmaps as files
 * through CDibImage. Both test images go through makeSection, which lays out header, colour table
 * and rows; gradientColour is shared with the tests, so the image and the expected colours come
 * from one formula.
 */
#include "tests/skin/skin_test_bitmaps.h"

#include "skin/dib_image.h"

namespace kavo::skin::test {

HBITMAP makeSection(int width, int height, int bits, const std::vector<COLORREF>& palette,
                    const std::function<DWORD(int, int)>& pixel) {
    // Room for 256 colours, the most an 8-bit image can index.
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = width;
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = WORD(bits);
    h->biCompression = BI_RGB;
    h->biClrUsed = DWORD(palette.size());
    auto* table = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
    for (std::size_t i = 0; i < palette.size(); ++i)
        table[i] = RGBQUAD{GetBValue(palette[i]), GetGValue(palette[i]), GetRValue(palette[i]), 0};
    void* bitsPointer = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()),
                                       DIB_RGB_COLORS, &bitsPointer, nullptr, 0);
    if (!section)
        return nullptr;
    auto* rows = static_cast<BYTE*>(bitsPointer);
    // Rows are padded to whole 32-bit words: 536 pixels of 4 bits are 2144 bits, or 268 bytes.
    const int stride = ((width * bits + 31) / 32) * 4;
    for (int y = 0; y < height; ++y) {
        // A positive biHeight stores the bottom row first, so y = 0 goes to the last row in
        // memory.
        BYTE* row = rows + std::size_t(height - 1 - y) * std::size_t(stride);
        for (int x = 0; x < width; ++x) {
            DWORD v = pixel(x, y);
            if (bits > 8) {
                row[x * 3] = BYTE(v & 0xFF);
                row[x * 3 + 1] = BYTE(v >> 8 & 0xFF);
                row[x * 3 + 2] = BYTE(v >> 16 & 0xFF);
                continue;
            }
            const int bit = x * bits;
            // The leftmost pixel takes the high bits: at 4 bits, x = 2 shifts by 4 and x = 3 by 0,
            // both in byte 1. The OR relies on the section's memory starting at zero.
            row[bit / 8] |= BYTE(v << (8 - bits - bit % 8));
        }
    }
    return section;
}

HBITMAP makeMarkedTile() {
    std::vector<COLORREF> palette(16, RGB(128, 128, 128));
    palette[0] = kPanelColour;
    palette[1] = kTopLeftMark;
    palette[2] = kBottomRightMark;
    return makeSection(kTileWidth, kTileHeight, 4, palette, [](int x, int y) -> DWORD {
        if (x < 2 && y < 2)
            return 1;
        if (x >= kTileWidth - 2 && y >= kTileHeight - 2)
            return 2;
        return 0;
    });
}

COLORREF gradientColour(int x, int y) {
    return RGB(x % 256, y, x / 256 * 64);
}

HBITMAP makeGradient() {
    return makeSection(kGradientWidth, kGradientHeight, 24, {}, [](int x, int y) -> DWORD {
        COLORREF c = gradientColour(x, y);
        // COLORREF keeps red in the low byte, so red and blue trade places for 0x00RRGGBB.
        return DWORD(GetRValue(c)) << 16 | DWORD(GetGValue(c)) << 8 | GetBValue(c);
    });
}

bool saveBitmap(HBITMAP bitmap, const std::string& path) {
    if (!bitmap)
        return false;
    CBitmap holder;
    holder.Attach(bitmap);
    CDibImage image;
    return image.CreateFromBitmap(nullptr, &holder) && image.Save(path.c_str());
}

} // namespace kavo::skin::test
