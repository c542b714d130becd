/*
 * Builds an icon file by reusing the BMP encoder for the colour part of each image. encodeImage
 * strips the file header, corrects two header fields and appends the mask; encodeIco then writes
 * the directory and joins the results. Every image is encoded before the directory is written,
 * because the entries need the final sizes. The first image that fails ends the work, and its
 * error is returned instead of a file.
 */
#include "ico_writer.h"

#include <cstring>

namespace kavo::skinpaint {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kHeightOffset = 8;     // biHeight within the information header
constexpr std::size_t kSizeImageOffset = 20; // biSizeImage
constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;

void put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Low half first, and put16 writes the low byte first, giving the little-endian order the format
// requires.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

// Overwrites four existing bytes, so at + 4 must not exceed the vector's size.
void patch32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// One image: the BMP encoding of its colours (transparent pixels black) without the file
// header, its height doubled, and the mask rows appended.
EncodedBmp encodeImage(const IconImage& image, int bitsPerPixel, const Palette& palette) {
    const int width = image.canvas.width(), height = image.canvas.height();
    // Must come before the loops, which index the mask by the canvas's size.
    if (image.transparent.size() != std::size_t(width) * std::size_t(height))
        return {{}, "the mask does not match the image's size"};
    Canvas colours = image.canvas;
    // At an indexed depth the palette must therefore contain black whenever a pixel is
    // transparent, or encodeBmp cannot match it.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (image.transparent[std::size_t(y) * std::size_t(width) + std::size_t(x)])
                colours.setPixel(x, y, Rgb{});
    EncodedBmp bmp = encodeBmp(colours, bitsPerPixel, palette);
    if (!bmp.error.empty())
        return bmp;
    // After this cut the information header starts at byte 0, which is what the two patch offsets
    // count from.
    std::vector<std::uint8_t> out(bmp.bytes.begin() + kFileHeaderSize, bmp.bytes.end());
    const std::uint32_t colourBytes = bmpRowStride(width, bitsPerPixel) * std::uint32_t(height);
    const std::uint32_t maskStride = bmpRowStride(width, 1);
    // The doubled height covers colour and mask rows together. A 16 x 16 image at 4 bits has
    // 8-byte colour rows and 4-byte mask rows, so the size field becomes 128 + 64 = 192.
    patch32(out, kHeightOffset, std::uint32_t(height * 2));
    patch32(out, kSizeImageOffset, colourBytes + maskStride * std::uint32_t(height));
    // The mask is stored top-down in memory, so it is walked backwards to match the bottom-up
    // colour rows. The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
    for (int y = height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskStride, 0);
        for (int x = 0; x < width; ++x)
            if (image.transparent[std::size_t(y) * std::size_t(width) + std::size_t(x)])
                row[std::size_t(x) / 8] |= std::uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return {std::move(out), {}};
}

} // namespace

EncodedBmp encodeIco(const std::vector<IconImage>& images, int bitsPerPixel,
                     const Palette& palette) {
    std::vector<std::vector<std::uint8_t>> encoded;
    for (const IconImage& image : images) {
        EncodedBmp one = encodeImage(image, bitsPerPixel, palette);
        if (!one.error.empty())
            return one;
        encoded.push_back(std::move(one.bytes));
    }
    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(images.size()));
    // Image data starts right after the directory: with two images, 6 + 2 * 16 = 38.
    std::uint32_t offset = std::uint32_t(kDirectorySize + kEntrySize * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int width = images[i].canvas.width(), height = images[i].canvas.height();
        // One byte cannot hold 256, so the format writes that size as 0. Larger sizes do not fit
        // this field.
        out.push_back(static_cast<std::uint8_t>(width == 256 ? 0 : width));
        out.push_back(static_cast<std::uint8_t>(height == 256 ? 0 : height));
        // The colour count, 16 at 4 bits; from 8 bits up it is 0, as 256 does not fit either.
        out.push_back(static_cast<std::uint8_t>(bitsPerPixel < 8 ? 1 << bitsPerPixel : 0));
        out.push_back(0);
        put16(out, 1);
        put16(out, static_cast<std::uint16_t>(bitsPerPixel));
        put32(out, std::uint32_t(encoded[i].size()));
        put32(out, offset);
        offset += std::uint32_t(encoded[i].size());
    }
    // Must keep the order of the entries, since their offsets were summed in that order.
    for (const auto& image : encoded)
        out.insert(out.end(), image.begin(), image.end());
    return {std::move(out), {}};
}

} // namespace kavo::skinpaint
