#pragma once
// A strict reader of uncompressed BMP files for the tests: it checks the headers against each
// other and against the file size before it decodes any pixel, and says what is wrong.

#include <cstdint>
#include <string>
#include <vector>

namespace kavo::skinpaint::test {

struct BmpRgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const BmpRgb&, const BmpRgb&) = default;
};

struct BmpFile {
    std::uint32_t fileSize = 0;   // bfSize
    std::uint32_t offBits = 0;    // bfOffBits
    std::uint32_t headerSize = 0; // biSize
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::uint32_t clrUsed = 0;
    std::vector<BmpRgb> colourTable;
    std::vector<std::uint8_t> indexes; // top-down, one per pixel, for indexed images
    std::vector<BmpRgb> pixels;        // top-down, one per pixel

    BmpRgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    int indexAt(int x, int y) const { return indexes[static_cast<std::size_t>(y) * width + x]; }
};

struct BmpParse {
    BmpFile file;
    std::string error; // empty when the file was read
};

BmpParse parseBmp(const std::vector<std::uint8_t>& bytes);

std::vector<std::uint8_t> readBytes(const std::string& path);

} // namespace kavo::skinpaint::test
