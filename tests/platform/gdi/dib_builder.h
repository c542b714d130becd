/*
 * Lays out top-down pixel values as the bytes of a DIB: a header with masks and colour table, the
 * rows or the RLE stream, or both joined as a packed DIB. Nothing is cached, so a block built
 * earlier goes stale when a field changes. The header records the size of the pixel data, so the
 * pixels must be set before it is built.
 */
#pragma once
// Builds DIBs for the tests from raw pixel values, written out independently of the code
// under test.

#include "platform/gdi/surface.h"
#include "platform/win32.h"

#include <cstring>
#include <vector>

namespace kavo::gdi::test {

// A DIB from raw pixel values: palette indices, 16- or 32-bit words, or 0xRRGGBB for 24 bits.
struct DibBuilder {
    int width = 0, height = 0, bitCount = 8;
    DWORD compression = BI_RGB;
    bool topDown = false;
    // At least 40, because info() copies a whole BITMAPINFOHEADER into a buffer of this size.
    DWORD headerSize = 40;
    std::vector<RGBQUAD> colors;
    DWORD masks[3] = {0, 0, 0};
    std::vector<DWORD> values; // width × height, top-down
    std::vector<BYTE> rle;     // the stream, for RLE compression

    std::vector<BYTE> info() const {
        std::vector<BYTE> out(headerSize, 0);
        BITMAPINFOHEADER h{};
        h.biSize = headerSize;
        h.biWidth = width;
        h.biHeight = topDown ? -height : height;
        h.biPlanes = 1;
        h.biBitCount = WORD(bitCount);
        h.biCompression = compression;
        h.biSizeImage = DWORD(bits().size());
        h.biClrUsed = DWORD(colors.size());
        std::memcpy(out.data(), &h, sizeof h);
        if (compression == BI_BITFIELDS) {
            // From 52 bytes on, the header itself holds the masks at offset 40; a shorter one has
            // them appended, ahead of the colour table.
            if (headerSize >= 52)
                std::memcpy(out.data() + 40, masks, 12);
            else
                out.insert(out.end(), reinterpret_cast<const BYTE*>(masks),
                           reinterpret_cast<const BYTE*>(masks) + 12);
        }
        for (const RGBQUAD& q : colors)
            out.insert(out.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
        return out;
    }

    std::vector<BYTE> bits() const {
        // A non-empty stream wins over values, whatever compression says.
        if (!rle.empty())
            return rle;
        // Rows are padded to whole 32-bit words: 9 pixels of 4 bits are 36 bits, which take 8
        // bytes.
        std::size_t stride = (std::size_t(width) * bitCount + 31) / 32 * 4;
        std::vector<BYTE> out(stride * std::size_t(height), 0);
        for (int y = 0; y < height; ++y) {
            // Bottom-up images store the top row last: with height 3, y = 0 goes to stored row 2.
            BYTE* row = out.data() + stride * std::size_t(topDown ? y : height - 1 - y);
            for (int x = 0; x < width; ++x) {
                DWORD v = values[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                switch (bitCount) {
                case 1:
                    // The leftmost pixel is the highest bit: x = 9 sets bit 6 of byte 1.
                    row[x / 8] |= BYTE((v & 1) << (7 - x % 8));
                    break;
                case 4:
                    // Even columns take the high nibble, so indices 1, 2 give 0x12.
                    row[x / 2] |= BYTE((v & 15) << (x % 2 ? 0 : 4));
                    break;
                case 8:
                    row[x] = BYTE(v);
                    break;
                case 16:
                    row[2 * x] = BYTE(v);
                    row[2 * x + 1] = BYTE(v >> 8);
                    break;
                case 24:
                    // 0xRRGGBB is stored blue first.
                    row[3 * x] = BYTE(v);
                    row[3 * x + 1] = BYTE(v >> 8);
                    row[3 * x + 2] = BYTE(v >> 16);
                    break;
                case 32:
                    std::memcpy(row + 4 * x, &v, 4);
                    break;
                }
            }
        }
        return out;
    }

    std::vector<BYTE> packed() const {
        auto out = info();
        auto b = bits();
        out.insert(out.end(), b.begin(), b.end());
        return out;
    }
};

inline RGBQUAD quad(BYTE r, BYTE g, BYTE b) {
    return {b, g, r, 0};
}
inline Pixel pixelOf(const RGBQUAD& q) {
    return Pixel(q.rgbRed) << 16 | Pixel(q.rgbGreen) << 8 | q.rgbBlue;
}

} // namespace kavo::gdi::test
