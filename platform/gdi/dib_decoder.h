#pragma once
// Decodes the rows of a DIB into 32-bit pixels for the blitter. Colour indices past the
// colour table give black. Bit-field channels narrower than 8 bits are widened by repeating
// their bits (5 bits abcde become abcdeabc), wider ones keep their top 8 bits; a channel
// whose mask is zero is 0.

#include "platform/gdi/dib.h"
#include "platform/gdi/rle.h"
#include "platform/gdi/rowsource.h"

#include <array>
#include <cstddef>

namespace kavo::gdi {

class DibDecoder final : public RowSource {
public:
    // `view` must outlive the decoder. Rows of 32-bit 8-8-8 pixels are decoded cut to
    // `pixelBits`: kAllBits keeps their fourth byte (for a destination that keeps it).
    explicit DibDecoder(const DibView& view, Pixel pixelBits = kColorBits);

    // False when the DIB cannot be decoded at all (an RLE image too large to expand).
    bool ok() const { return m_ok; }
    // False when rows or the RLE stream were cut off or malformed.
    bool complete() const { return m_complete; }

    int width() const override { return m_view.format().width; }
    int height() const override { return m_view.format().height; }
    const Pixel* row(int y, int x0, int x1) override;
    const BYTE* coverage(int y, int x0, int x1) override;
    StoredRows storedRows() const override;
    const Pixel* nibblePalette() const override;
    const BYTE* nibbleRow(int y) override;

    // The pixel of each palette index (black past the colour table).
    const std::array<Pixel, 256>& palette() const { return m_palette; }

private:
    struct Channel {
        DWORD mask = 0;
        int shift = 0;
        int bits = 0;
        // Channels narrower than 8 bits only; entries [0, 2^bits) are filled. A zero mask has
        // no bits and reads entry 0, which stays 0.
        std::array<BYTE, 256> widen{};
        Pixel value(DWORD raw) const;
    };

    // Where the top-down rows of an uncompressed DIB lie in its bits: row y starts at byte
    // m_rowBase + y * m_rowStep, and rows [m_rowsFirst, m_rowsFirst + m_rowsHeld) are there
    // in full. No rows for an RLE DIB.
    void locateRows(const DibFormat& f);
    const BYTE* rowStart(int y) const {
        if (unsigned(y) - unsigned(m_rowsFirst) >= unsigned(m_rowsHeld))
            return nullptr;
        return m_view.bits().data() + (m_rowBase + std::ptrdiff_t(y) * m_rowStep);
    }
    void decodeSpan(const BYTE* bits, int x0, int x1, Pixel* out) const;
    Pixel fromFields(DWORD raw) const;

    const DibView& m_view;
    Pixel m_pixelBits;
    bool m_ok = true;
    bool m_complete = true;
    bool m_storesPixels = false;  // 32-bit rows of 0x??RRGGBB
    bool m_storesNibbles = false; // packed 4-bit indices
    std::ptrdiff_t m_rowBase = 0;
    std::ptrdiff_t m_rowStep = 0;
    int m_rowsFirst = 0;
    int m_rowsHeld = 0;
    std::array<Pixel, 256> m_palette{};
    std::array<Channel, 3> m_channels;
    std::vector<Pixel> m_row;
    RleImage m_rle;
};

} // namespace kavo::gdi
