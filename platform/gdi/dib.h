#pragma once
// DIBs in memory: a validated view of a header, its colour table and its bits. Callers of
// the Windows-shaped calls pass header and bits as bare pointers; everything inside GDI goes
// through DibView, which is built from byte spans and never reads outside them.

#include "platform/gdi/gdi_defs.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kavo::gdi {

// The format a DIB header describes, checked for consistency.
struct DibFormat {
    int width = 0;
    int height = 0; // number of rows, always positive
    bool topDown = false;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    std::array<DWORD, 3> masks{}; // red, green, blue for 16 and 32 bits per pixel

    std::int64_t stride() const { return ((std::int64_t(width) * bitCount + 31) / 32) * 4; }
    std::int64_t imageBytes() const { return stride() * height; }
    bool isRle() const { return compression == BI_RLE4 || compression == BI_RLE8; }
    bool isIndexed() const { return bitCount <= 8; }
};

class DibView {
public:
    // Parses the header (BITMAPCOREHEADER, BITMAPINFOHEADER or the V2 to V5 headers), the
    // bit-field masks and the colour table from `info`, and takes `bits` as the pixel data.
    // Refuses (nullopt, reason in `error`) a header that is malformed or does not fit `info`.
    // Bits that are shorter than the header announces are accepted: only the rows (or the
    // RLE stream) inside `bits` are drawn, and complete() tells that the image was cut.
    static std::optional<DibView> parse(std::span<const BYTE> info, std::span<const BYTE> bits,
                                        std::string* error = nullptr);
    // A packed DIB: header, masks, colour table and bits in one block.
    static std::optional<DibView> parsePacked(std::span<const BYTE> packed,
                                              std::string* error = nullptr);

    // A view of bits in an already valid format (a DIB section's own bits).
    static DibView fromFormat(const DibFormat& format, std::span<const RGBQUAD> colors,
                              std::span<const BYTE> bits);

    // How many bytes a packed DIB's info part (header, masks, colour table) takes, read from
    // the header at `info` whose first `available` bytes are readable; 0 if it is unusable.
    static std::size_t infoSize(const void* info, std::size_t available);
    // How many bytes of bits the header announces (for RLE, biSizeImage); 0 if unusable.
    static std::size_t bitsSize(const void* info, std::size_t available);

    const DibFormat& format() const { return m_format; }
    // The usable colour table: at most 2^bitCount entries, converted to RGBQUAD.
    const std::vector<RGBQUAD>& colors() const { return m_colors; }
    std::span<const BYTE> bits() const { return m_bits; }
    // Bits of top-down row y of an uncompressed DIB, or nullptr when the row is cut off.
    const BYTE* rowBits(int y) const;
    bool complete() const;

private:
    DibFormat m_format;
    std::vector<RGBQUAD> m_colors;
    std::span<const BYTE> m_bits;
};

} // namespace kavo::gdi
