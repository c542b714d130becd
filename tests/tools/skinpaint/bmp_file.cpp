/*
 * Turns the bytes of a BMP file into top-down colours, plus palette indexes for depths of 8 bits
 * or less. readBytes loads a file and parseBmp takes its bytes, so a test can equally pass bytes
 * straight from an encoder. The order of the checks matters: each relies on the values accepted
 * before it, and the decoding loops read without further bounds checks because the sizes have been
 * proved by then.
 */
#include "bmp_file.h"

#include <fstream>
#include <iterator>

namespace kavo::skinpaint::test {

namespace {

std::uint32_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}

std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return u16(b, at) | (u16(b, at + 2) << 16);
}

} // namespace

BmpParse parseBmp(const std::vector<std::uint8_t>& bytes) {
    BmpParse result;
    BmpFile& f = result.file;
    // Returns a copy of the result with the reason set. Fields read so far stay filled in, so a
    // caller must look at error before using file.
    auto fail = [&result](std::string why) {
        result.error = std::move(why);
        return result;
    };
    // 14 bytes of file header and 40 of information header; every fixed offset read below lies
    // inside them.
    if (bytes.size() < 54) {
        return fail("shorter than the two headers");
    }
    if (bytes[0] != 'B' || bytes[1] != 'M') {
        return fail("no BM signature");
    }
    f.fileSize = u32(bytes, 2);
    f.offBits = u32(bytes, 10);
    f.headerSize = u32(bytes, 14);
    f.width = static_cast<std::int32_t>(u32(bytes, 18));
    f.height = static_cast<std::int32_t>(u32(bytes, 22));
    f.planes = static_cast<std::uint16_t>(u16(bytes, 26));
    f.bitCount = static_cast<std::uint16_t>(u16(bytes, 28));
    f.compression = u32(bytes, 30);
    f.sizeImage = u32(bytes, 34);
    f.clrUsed = u32(bytes, 46);
    if (f.fileSize != bytes.size()) {
        return fail("bfSize is not the file size");
    }
    if (u16(bytes, 6) != 0 || u16(bytes, 8) != 0) {
        return fail("reserved fields are not 0");
    }
    if (f.headerSize != 40) {
        return fail("information header is not 40 bytes");
    }
    if (f.width <= 0 || f.height <= 0 || f.width > 4096 || f.height > 4096) {
        return fail("implausible size");
    }
    if (f.planes != 1 || f.compression != 0) {
        return fail("planes other than 1 or compressed");
    }
    const int bpp = f.bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) {
        return fail("unexpected bit count");
    }
    // A colour count of 0 means a full table at 8 bits or less, so 4 bits give 16 entries; at 24
    // bits it means no table.
    const std::size_t entries = bpp <= 8 ? (f.clrUsed ? f.clrUsed : (1u << bpp)) : f.clrUsed;
    if (bpp <= 8 && entries > (1u << bpp)) {
        return fail("more colours than the depth can index");
    }
    if (f.offBits != 54 + 4 * entries) {
        return fail("bfOffBits does not follow the colour table");
    }
    // Rows are rounded up to whole 32-bit units: 33 pixels of 1 bit give (33 + 31) / 32 * 4 = 8
    // bytes.
    const std::size_t stride = (static_cast<std::size_t>(f.width) * bpp + 31) / 32 * 4;
    const std::size_t imageSize = stride * f.height;
    if (f.sizeImage != imageSize) {
        return fail("biSizeImage is not the padded rows' size");
    }
    if (f.offBits + imageSize != bytes.size()) {
        return fail("the rows do not end the file");
    }
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t at = 54 + 4 * i;
        // The file stores blue, green, red and a fourth byte, which is ignored.
        f.colourTable.push_back(BmpRgb{bytes[at + 2], bytes[at + 1], bytes[at]});
    }
    f.pixels.resize(static_cast<std::size_t>(f.width) * f.height);
    if (bpp <= 8) {
        f.indexes.resize(f.pixels.size());
    }
    for (int y = 0; y < f.height; ++y) {
        const std::size_t row = f.offBits + stride * (f.height - 1 - y); // bottom-up
        for (int x = 0; x < f.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * f.width + x;
            if (bpp == 24) {
                const std::size_t p = row + 3 * x;
                f.pixels[at] = BmpRgb{bytes[p + 2], bytes[p + 1], bytes[p]};
                continue;
            }
            const std::size_t bit = static_cast<std::size_t>(x) * bpp;
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12, so
            // it is byte 1 with shift 0, the low half.
            const int shift = 8 - bpp - static_cast<int>(bit % 8);
            const int index = (bytes[row + bit / 8] >> shift) & ((1 << bpp) - 1);
            if (static_cast<std::size_t>(index) >= entries) {
                return fail("pixel index beyond the colour table");
            }
            f.indexes[at] = static_cast<std::uint8_t>(index);
            f.pixels[at] = f.colourTable[index];
        }
    }
    return result;
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
    // A file that cannot be opened yields an empty vector, which parseBmp then refuses as too
    // short.
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace kavo::skinpaint::test
