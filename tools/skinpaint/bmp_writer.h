#pragma once
// Encodes a canvas as a Windows BMP file: a 14-byte file header, a 40-byte information header,
// for 1, 4 and 8 bits per pixel a full colour table (2, 16 or 256 entries, biClrUsed 0), and
// the pixel rows bottom-up, uncompressed (BI_RGB), each padded to a multiple of 4 bytes.
// biSizeImage holds the size of the rows; the resolution fields are 0.

#include "canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kavo::skinpaint {

struct EncodedBmp {
    std::vector<std::uint8_t> bytes; // the whole file; empty when encoding failed
    std::string error;               // why encoding failed; empty on success
};

// For an indexed depth every pixel must hold one of the palette's colours (the first match is
// written); the palette may be shorter than the table and is padded with black. For 24 bits
// per pixel the palette is ignored.
EncodedBmp encodeBmp(const Canvas& canvas, int bitsPerPixel, const Palette& palette);

// Bytes of one padded pixel row.
std::uint32_t bmpRowStride(int width, int bitsPerPixel);

} // namespace kavo::skinpaint
