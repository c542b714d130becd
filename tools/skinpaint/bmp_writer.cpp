/*
 * Encodes a canvas as an uncompressed BMP file in memory. encodeBmp checks its arguments, converts
 * the pixels to padded rows, and only then writes the headers, colour table and rows, so a failure
 * returns an error text with no bytes. Depths 1, 4 and 8 store palette indexes through
 * packIndexedRow; depth 24 stores the colours themselves and ignores the palette.
 */
#include "bmp_writer.h"

#include <algorithm>

namespace kavo::skinpaint {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint16_t kBmpSignature = 0x4D42; // "BM"
constexpr std::uint32_t kBiRgb = 0;

// Writes the low byte first whatever the host's byte order, as BMP requires. It appends to the
// caller's vector, which must outlive it.
class ByteSink {
public:
    explicit ByteSink(std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
    void u8(std::uint8_t value) { m_bytes.push_back(value); }
    void u16(std::uint16_t value) {
        u8(static_cast<std::uint8_t>(value));
        u8(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value) {
        u16(static_cast<std::uint16_t>(value));
        u16(static_cast<std::uint16_t>(value >> 16));
    }

private:
    std::vector<std::uint8_t>& m_bytes;
};

std::string describe(Rgb colour, int x, int y) {
    return "colour RGB(" + std::to_string(colour.r) + "," + std::to_string(colour.g) + "," +
           std::to_string(colour.b) + ") at (" + std::to_string(x) + ", " + std::to_string(y) +
           ") is not in the palette";
}

// Appends one row of palette indexes packed at the given depth, then the row padding.
void packIndexedRow(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& indexes,
                    int bitsPerPixel, std::uint32_t stride) {
    const std::size_t start = out.size();
    const int perByte = 8 / bitsPerPixel;
    for (std::size_t i = 0; i < indexes.size(); i += perByte) {
        std::uint8_t packed = 0;
        for (int k = 0; k < perByte; ++k) {
            const std::size_t at = i + k;
            const std::uint8_t index = at < indexes.size() ? indexes[at] : 0;
            // The leftmost pixel takes the highest bits: at 4 bits, indexes 1, 2, 3 become 0x12
            // 0x30, the missing fourth counting as 0.
            packed |= static_cast<std::uint8_t>(index << (8 - bitsPerPixel * (k + 1)));
        }
        out.push_back(packed);
    }
    // Measured from this row's start, because `out` already holds the rows before it.
    out.resize(start + stride, 0);
}

} // namespace

std::uint32_t bmpRowStride(int width, int bitsPerPixel) {
    const std::uint32_t bits = static_cast<std::uint32_t>(width) * bitsPerPixel;
    // Rounds up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, giving 16 bytes, one of
    // them padding.
    return (bits + 31) / 32 * 4;
}

EncodedBmp encodeBmp(const Canvas& canvas, int bitsPerPixel, const Palette& palette) {
    EncodedBmp result;
    const bool indexed = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8;
    if (!indexed && bitsPerPixel != 24) {
        result.error = "unsupported depth of " + std::to_string(bitsPerPixel) + " bits per pixel";
        return result;
    }
    if (canvas.width() <= 0 || canvas.height() <= 0) {
        result.error = "empty canvas";
        return result;
    }
    const std::size_t tableEntries = indexed ? std::size_t{1} << bitsPerPixel : 0;
    if (palette.size() > tableEntries && indexed) {
        result.error = "palette has more colours than the depth can index";
        return result;
    }

    const std::uint32_t stride = bmpRowStride(canvas.width(), bitsPerPixel);
    std::vector<std::uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(stride) * canvas.height());
    // Starts at the last canvas row, since a positive height in the header means bottom-up
    // storage.
    for (int y = canvas.height() - 1; y >= 0; --y) {
        if (!indexed) {
            const std::size_t start = rows.size();
            for (int x = 0; x < canvas.width(); ++x) {
                const Rgb colour = canvas.pixel(x, y);
                rows.push_back(colour.b);
                rows.push_back(colour.g);
                rows.push_back(colour.r);
            }
            rows.resize(start + stride, 0);
            continue;
        }
        std::vector<std::uint8_t> indexes;
        indexes.reserve(canvas.width());
        for (int x = 0; x < canvas.width(); ++x) {
            const Rgb colour = canvas.pixel(x, y);
            // Only exact matches count, and the first of equal palette entries wins. The size
            // check above keeps the index within a byte.
            const auto found = std::find(palette.begin(), palette.end(), colour);
            if (found == palette.end()) {
                result.error = describe(colour, x, y);
                return result;
            }
            indexes.push_back(static_cast<std::uint8_t>(found - palette.begin()));
        }
        packIndexedRow(rows, indexes, bitsPerPixel, stride);
    }

    // Pixels start after both headers and the full table: 14 + 40 + 4 * 16 = 118 at 4 bits, 54 at
    // 24 bits.
    const std::uint32_t offBits =
        kFileHeaderSize + kInfoHeaderSize + 4 * static_cast<std::uint32_t>(tableEntries);
    const std::uint32_t fileSize = offBits + static_cast<std::uint32_t>(rows.size());
    result.bytes.reserve(fileSize);
    ByteSink out(result.bytes);
    out.u16(kBmpSignature);
    out.u32(fileSize);
    out.u16(0);
    out.u16(0);
    out.u32(offBits);

    out.u32(kInfoHeaderSize);
    out.u32(static_cast<std::uint32_t>(canvas.width()));
    out.u32(static_cast<std::uint32_t>(canvas.height())); // positive: bottom-up
    out.u16(1);                                           // planes
    out.u16(static_cast<std::uint16_t>(bitsPerPixel));
    out.u32(kBiRgb);
    out.u32(static_cast<std::uint32_t>(rows.size()));
    out.u32(0); // biXPelsPerMeter
    out.u32(0); // biYPelsPerMeter
    out.u32(0); // biClrUsed: the whole table
    out.u32(0); // biClrImportant: all

    // Writes every entry the depth can index, filling up with Rgb{}, because biClrUsed = 0
    // promises a full table and offBits counts on it.
    for (std::size_t i = 0; i < tableEntries; ++i) {
        const Rgb colour = i < palette.size() ? palette[i] : Rgb{};
        out.u8(colour.b);
        out.u8(colour.g);
        out.u8(colour.r);
        out.u8(0);
    }
    result.bytes.insert(result.bytes.end(), rows.begin(), rows.end());
    return result;
}

} // namespace kavo::skinpaint
