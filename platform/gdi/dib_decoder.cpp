/*
 * Turns the stored rows of a DibView into 32-bit pixels with red in bits 16 to 23, green in 8 to
 * 15 and blue in 0 to 7. The constructor prepares the palette, the channel tables and the row
 * positions, and expands an RLE image whole; row() then converts only the span asked for. Formats
 * that need no conversion, or only a palette lookup, are also offered as raw rows through
 * storedRows and nibbleRow. For RLE images, coverage() goes with row() and tells which pixels the
 * stream defined.
 */
#include "platform/gdi/dib_decoder.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/gather.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kavo::gdi {

namespace {

Pixel pixelFromQuad(const RGBQUAD& q) {
    return (Pixel(q.rgbRed) << 16) | (Pixel(q.rgbGreen) << 8) | Pixel(q.rgbBlue);
}

} // namespace

// Brings a field of any width to 8 bits. Wide fields lose their low bits, so a 10-bit value is
// shifted right by 2; narrow ones use the table built in the constructor.
Pixel DibDecoder::Channel::value(DWORD raw) const {
    DWORD v = (raw & mask) >> shift;
    if (bits >= 8)
        return Pixel(v >> (bits - 8));
    return widen[v];
}

DibDecoder::DibDecoder(const DibView& view, Pixel pixelBits)
    : m_view(view), m_pixelBits(pixelBits) {
    const DibFormat& f = view.format();
    const auto& colors = view.colors();
    for (std::size_t i = 0; i < colors.size() && i < m_palette.size(); ++i)
        m_palette[i] = pixelFromQuad(colors[i]);

    for (std::size_t c = 0; c < 3; ++c) {
        Channel& ch = m_channels[c];
        ch.mask = f.masks[c];
        if (!ch.mask)
            continue;
        ch.shift = std::countr_zero(ch.mask);
        // This is the distance from the lowest to the highest set bit: mask 0x7C00 gives shift 10
        // and 5 bits.
        ch.bits = 32 - std::countl_zero(ch.mask) - ch.shift;
        if (ch.bits < 8) {
            for (int v = 0; v < (1 << ch.bits); ++v) {
                int widened = 0, filled = 0;
                // Repeating the bit pattern makes the full field value become 255, which a plain
                // shift would not. For 5 bits, 31 becomes 1023 after two rounds and 1023 >> 2 is
                // 255; 16 becomes 528 and then 132.
                while (filled < 8) {
                    widened = (widened << ch.bits) | v;
                    filled += ch.bits;
                }
                ch.widen[std::size_t(v)] = BYTE(widened >> (filled - 8));
            }
        }
    }

    if (f.isRle()) {
        // Expansion takes one index byte per pixel however short the stream is, so the size is
        // checked first, in 64 bits. With m_ok false, row() and coverage() return nullptr.
        if (std::int64_t(f.width) * f.height > Bitmap::kMaxPixels) {
            m_ok = false;
            return;
        }
        m_rle = expandRle(view.bits(), f.width, f.height, f.compression == BI_RLE4);
        m_complete = m_rle.complete;
        return;
    }
    m_complete = view.complete();
    locateRows(f);
    // With these masks a stored 32-bit value already has the layout of a Pixel, so rows can be
    // used without conversion.
    m_storesPixels = f.bitCount == 32 && f.masks == std::array<DWORD, 3>{0xFF0000, 0xFF00, 0xFF};
    m_storesNibbles = f.bitCount == 4;
}

void DibDecoder::locateRows(const DibFormat& f) {
    // The same rows as DibView::rowBits gives: a row is there when all its pixel bytes are.
    const std::int64_t stride = f.stride();
    const std::int64_t need = (std::int64_t(f.width) * f.bitCount + 7) / 8;
    const std::int64_t size = std::int64_t(m_view.bits().size());
    if (size < need)
        return;
    // The first held row needs only its pixel bytes, each further one a full stride. For 3 by 4
    // pixels of 24 bits, stride 12 and need 9, 33 bytes hold (33 - 9) / 12 + 1 = 3 rows.
    m_rowsHeld =
        stride > 0 ? int(std::min<std::int64_t>(f.height, (size - need) / stride + 1)) : f.height;
    if (f.topDown) {
        m_rowStep = std::ptrdiff_t(stride);
    } else {
        // Bottom-up: top-down row y is memory row height - 1 - y.
        m_rowBase = std::ptrdiff_t(stride * (f.height - 1));
        m_rowStep = -std::ptrdiff_t(stride);
        // Bottom-up bits that end early lack the top of the image: with 3 of 4 rows held, row 0 is
        // missing and rows 1 to 3 are there.
        m_rowsFirst = f.height - m_rowsHeld;
    }
}

Pixel DibDecoder::fromFields(DWORD raw) const {
    return (m_channels[0].value(raw) << 16) | (m_channels[1].value(raw) << 8) |
           m_channels[2].value(raw);
}

void DibDecoder::decodeSpan(const BYTE* bits, int x0, int x1, Pixel* out) const {
    const int n = x1 - x0;
    switch (m_view.format().bitCount) {
    case 1:
        for (int i = 0; i < n; ++i) {
            int x = x0 + i;
            // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
            out[i] = m_palette[(bits[x >> 3] >> (7 - (x & 7))) & 1];
        }
        break;
    case 4: {
        int i = 0, x = x0;
        // The high nibble is the left pixel, so an odd start takes a lone low nibble before whole
        // bytes can be expanded. For x0 = 3 and x1 = 9, pixel 3 comes from byte 1, pixels 4 to 7
        // from bytes 2 and 3, and pixel 8 from the high nibble of byte 4.
        if (x & 1)
            out[i++] = m_palette[bits[x++ >> 1] & 0x0F];
        int pairs = (n - i) / 2;
        expandNibbles(bits + (x >> 1), pairs, m_palette.data(), out + i);
        i += 2 * pairs;
        x += 2 * pairs;
        if (i < n)
            out[i] = m_palette[bits[x >> 1] >> 4];
        break;
    }
    case 8:
        for (int i = 0; i < n; ++i)
            out[i] = m_palette[bits[x0 + i]];
        break;
    case 16:
        for (int i = 0; i < n; ++i) {
            const BYTE* p = bits + std::size_t(x0 + i) * 2;
            out[i] = fromFields(DWORD(p[0]) | (DWORD(p[1]) << 8));
        }
        break;
    case 24:
        for (int i = 0; i < n; ++i) {
            const BYTE* p = bits + std::size_t(x0 + i) * 3;
            out[i] = (Pixel(p[2]) << 16) | (Pixel(p[1]) << 8) | Pixel(p[0]);
        }
        break;
    case 32:
        if (m_view.format().masks == std::array<DWORD, 3>{0xFF0000, 0xFF00, 0xFF}) {
            std::memcpy(out, bits + std::size_t(x0) * 4, std::size_t(n) * 4);
            // The copy brings along the fourth byte of each pixel, so bits outside m_pixelBits are
            // cleared here. fromFields needs no such step, as it fills only the low 24 bits.
            if (m_pixelBits != kAllBits)
                for (int i = 0; i < n; ++i)
                    out[i] &= m_pixelBits;
        } else {
            for (int i = 0; i < n; ++i) {
                DWORD raw;
                std::memcpy(&raw, bits + std::size_t(x0 + i) * 4, 4);
                out[i] = fromFields(raw);
            }
        }
        break;
    }
}

// The result lives in m_row and is overwritten by the next call. The caller keeps y and the span
// inside the image; nullptr means that the row has no complete data.
const Pixel* DibDecoder::row(int y, int x0, int x1) {
    if (!m_ok)
        return nullptr;
    m_row.resize(std::size_t(x1 - x0));
    if (m_view.format().isRle()) {
        const BYTE* indices = m_rle.indices.data() + std::size_t(y) * std::size_t(width());
        for (int x = x0; x < x1; ++x)
            m_row[std::size_t(x - x0)] = m_palette[indices[x]];
        return m_row.data();
    }
    const BYTE* bits = rowStart(y);
    if (!bits)
        return nullptr;
    decodeSpan(bits, x0, x1, m_row.data());
    return m_row.data();
}

RowSource::StoredRows DibDecoder::storedRows() const {
    if (!m_storesPixels || m_rowsHeld == 0)
        return {};
    // The pointer belongs to the first held row, not to row 0, and the step is negative for
    // bottom-up images. The rows are handed out as stored, without the m_pixelBits masking.
    return {rowStart(m_rowsFirst), m_rowStep, m_rowsFirst, m_rowsFirst + m_rowsHeld};
}

const Pixel* DibDecoder::nibblePalette() const {
    return m_storesNibbles ? m_palette.data() : nullptr;
}

// RLE4 images also have 4 bits per pixel but get nullptr, because the constructor returns before
// it sets the flag for them.
const BYTE* DibDecoder::nibbleRow(int y) {
    return m_storesNibbles ? rowStart(y) : nullptr;
}

// An RLE stream can skip pixels, which then have an index in row() but no colour of their own. For
// uncompressed images nullptr means that there is no per-pixel coverage to apply.
const BYTE* DibDecoder::coverage(int y, int x0, int) {
    if (!m_ok || !m_view.format().isRle())
        return nullptr;
    return m_rle.defined.data() + std::size_t(y) * std::size_t(width()) + std::size_t(x0);
}

} // namespace kavo::gdi
