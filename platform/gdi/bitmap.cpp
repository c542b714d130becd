/*
 * Creates device bitmaps and DIB sections, both drawn through a 32-bit Surface. A section already
 * in the surface's pixel format shares one block of memory between its bits and its surface. Other
 * section formats keep their bits apart: refresh() decodes them into the surface before use, and
 * commit() encodes the surface back after drawing, so skipping either leaves one side stale.
 */
#include "platform/gdi/bitmap.h"

#include "platform/gdi/dib_decoder.h"
#include "platform/gdi/dib_encoder.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kavo::gdi {

namespace {

bool sizeAllowed(int width, int height) {
    // Multiplied in 64 bits: 65536 * 65536 does not fit an int and could slip past the limit.
    return width > 0 && height > 0 && std::int64_t(width) * height <= Bitmap::kMaxPixels;
}

bool isDirect32(const DibFormat& f) {
    return f.bitCount == 32 && f.masks == std::array<DWORD, 3>{0xFF0000, 0xFF00, 0xFF};
}

} // namespace

std::unique_ptr<Bitmap> Bitmap::createDevice(int width, int height, int bitsPerPixel) {
    if (!sizeAllowed(width, height) || (bitsPerPixel != 1 && bitsPerPixel != 32))
        return nullptr;
    try {
        std::unique_ptr<Bitmap> bitmap(new Bitmap);
        // Only the reported depth; a monochrome bitmap gets a 32-bit surface as well.
        bitmap->m_bitsPerPixel = bitsPerPixel;
        bitmap->m_surface = std::make_unique<Surface>(width, height);
        return bitmap;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<Bitmap> Bitmap::createSection(const DibFormat& format,
                                              std::span<const RGBQUAD> colors) {
    if (!sizeAllowed(format.width, format.height) || format.isRle())
        return nullptr;
    try {
        return makeSection(format, colors);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<Bitmap> Bitmap::makeSection(const DibFormat& format,
                                            std::span<const RGBQUAD> colors) {
    std::unique_ptr<Bitmap> bitmap(new Bitmap);
    bitmap->m_bitsPerPixel = format.bitCount;
    bitmap->m_section = true;
    bitmap->m_format = format;
    bitmap->m_colors.assign(colors.begin(), colors.end());
    if (isDirect32(format)) {
        bitmap->m_sectionPixels.assign(std::size_t(format.width) * std::size_t(format.height), 0);
        Pixel* top = bitmap->m_sectionPixels.data();
        int stride = format.width;
        // Bottom-up memory starts with the lowest row, so the surface starts at the last one and
        // steps back: with 3 rows of 4 pixels, row 0 is at pixel 8, row 1 at 4 and row 2 at 0.
        if (!format.topDown) {
            top += std::size_t(format.height - 1) * std::size_t(format.width);
            stride = -stride;
        }
        bitmap->m_surface = std::make_unique<Surface>(top, format.width, format.height, stride);
    } else {
        bitmap->m_bits.assign(std::size_t(format.imageBytes()), 0);
        bitmap->m_surface = std::make_unique<Surface>(format.width, format.height);
        // Zero bits need not decode to zero pixels: with a colour table they mean its first entry.
        bitmap->refresh();
    }
    return bitmap;
}

BYTE* Bitmap::sectionBits() {
    if (!m_section)
        return nullptr;
    if (!m_sectionPixels.empty())
        return reinterpret_cast<BYTE*>(m_sectionPixels.data());
    return m_bits.data();
}

void Bitmap::refresh() {
    if (!hasShadow())
        return;
    DibView view = DibView::fromFormat(m_format, m_colors, m_bits);
    DibDecoder decoder(view);
    for (int y = 0; y < height(); ++y) {
        // A row the decoder cannot supply keeps its earlier pixels.
        if (const Pixel* row = decoder.row(y, 0, width()))
            std::copy_n(row, width(), m_surface->row(y));
    }
}

void Bitmap::commit() {
    if (!hasShadow())
        return;
    DibEncoder encoder(m_format, m_colors);
    for (int y = 0; y < height(); ++y) {
        // In a bottom-up section of height 3, surface row 0 goes to memory row 2.
        int memoryRow = m_format.topDown ? y : height() - 1 - y;
        encoder.encodeRow(m_surface->row(y),
                          m_bits.data() + std::size_t(memoryRow) * std::size_t(m_format.stride()));
    }
}

int Bitmap::describe(int size, void* buffer) const {
    BITMAP bm{};
    bm.bmWidth = width();
    bm.bmHeight = height();
    bm.bmPlanes = 1;
    bm.bmBitsPixel = WORD(m_bitsPerPixel);
    // Section rows are padded to 4 bytes, device rows to 2: 10 pixels at 24 bits take (240 + 31) /
    // 32 * 4 = 32 bytes in a section, and at 1 bit (10 + 15) / 16 * 2 = 2 bytes in a device
    // bitmap.
    if (m_section) {
        bm.bmWidthBytes = LONG(((std::int64_t(width()) * m_bitsPerPixel + 31) / 32) * 4);
        bm.bmBits = const_cast<Bitmap*>(this)->sectionBits();
    } else {
        bm.bmWidthBytes = LONG(((std::int64_t(width()) * m_bitsPerPixel + 15) / 16) * 2);
    }
    // Without a buffer the answer is the size of a BITMAP, for a section too; a buffer too
    // small for a BITMAP gets nothing.
    if (!buffer)
        return sizeof bm;
    if (size < int(sizeof bm))
        return 0;
    // A section with a buffer that holds a BITMAP but no DIBSECTION falls through to the plain
    // BITMAP below. The return value tells the caller which one was written.
    if (m_section && size >= int(sizeof(DIBSECTION))) {
        DIBSECTION ds{};
        ds.dsBm = bm;
        ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
        ds.dsBmih.biWidth = m_format.width;
        // A negative height marks top-down rows.
        ds.dsBmih.biHeight = m_format.topDown ? -m_format.height : m_format.height;
        ds.dsBmih.biPlanes = 1;
        ds.dsBmih.biBitCount = WORD(m_format.bitCount);
        ds.dsBmih.biCompression = m_format.compression;
        ds.dsBmih.biSizeImage = DWORD(m_format.imageBytes());
        ds.dsBmih.biClrUsed = DWORD(m_colors.size());
        for (std::size_t i = 0; i < 3; ++i)
            ds.dsBitfields[i] = m_format.compression == BI_BITFIELDS ? m_format.masks[i] : 0;
        std::memcpy(buffer, &ds, sizeof ds);
        return sizeof ds;
    }
    std::memcpy(buffer, &bm, sizeof bm);
    return sizeof bm;
}

} // namespace kavo::gdi
