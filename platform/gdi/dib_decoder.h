#pragma once
// Decodes the rows of a DIB into 32-bit pixels for the blitter. Colour indices past the
// colour table give black. Bit-field channels narrower than 8 bits are widened by repeating
// their bits (5 bits abcde become abcdeabc), wider ones keep their top 8 bits.

#include "platform/gdi/dib.h"
#include "platform/gdi/rle.h"
#include "platform/gdi/rowsource.h"

#include <array>

namespace kavo::gdi {

class DibDecoder final : public RowSource {
public:
    // `view` must outlive the decoder.
    explicit DibDecoder(const DibView& view);

    // False when the DIB cannot be decoded at all (an RLE image too large to expand).
    bool ok() const { return m_ok; }
    // False when rows or the RLE stream were cut off or malformed.
    bool complete() const { return m_complete; }

    int width() const override { return m_view.format().width; }
    int height() const override { return m_view.format().height; }
    const Pixel* row(int y, int x0, int x1) override;
    const BYTE* coverage(int y, int x0, int x1) override;
    const BYTE* storedRow(int y, int x0, int x1) override;
    const Pixel* nibblePalette() const override;
    const BYTE* nibbleRow(int y) override;

    // The pixel of each palette index (black past the colour table).
    const std::array<Pixel, 256>& palette() const { return m_palette; }

private:
    struct Channel {
        DWORD mask = 0;
        int shift = 0;
        int bits = 0;
        std::array<BYTE, 256> widen{}; // for channels of 8 bits or fewer
        Pixel value(DWORD raw) const;
    };

    void decodeSpan(const BYTE* bits, int x0, int x1, Pixel* out) const;
    Pixel fromFields(DWORD raw) const;

    const DibView& m_view;
    bool m_ok = true;
    bool m_complete = true;
    std::array<Pixel, 256> m_palette{};
    std::array<Channel, 3> m_channels;
    std::vector<Pixel> m_row;
    RleImage m_rle;
};

} // namespace kavo::gdi
