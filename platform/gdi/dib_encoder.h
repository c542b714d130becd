#pragma once
// Encodes 32-bit pixels into rows of an uncompressed DIB format. Indexed formats take the
// nearest colour-table entry (squared RGB distance, the first of equals wins).

#include "platform/gdi/dib.h"
#include "platform/gdi/surface.h"

#include <span>
#include <unordered_map>

namespace kavo::gdi {

class DibEncoder {
public:
    DibEncoder(const DibFormat& format, std::span<const RGBQUAD> colors);

    // Writes `format.width` pixels of `pixels` as one row at `out` (its unused bits 0).
    void encodeRow(const Pixel* pixels, BYTE* out);

    // The colour table GetDIBits reports for `bitCount` when the bitmap is of another
    // format: black and white, the 16 standard colours, or the 256-entry default table.
    static std::vector<RGBQUAD> defaultColors(int bitCount);

private:
    BYTE nearest(Pixel p);

    DibFormat m_format;
    std::vector<RGBQUAD> m_colors;
    std::unordered_map<Pixel, BYTE> m_cache;
    std::array<int, 3> m_shift{};
    std::array<int, 3> m_bits{};
};

} // namespace kavo::gdi
