#pragma once
// Encodes icon images as a Windows icon file: the directory (ICONDIR and one ICONDIRENTRY per
// image), then each image as a 40-byte information header of twice the image's height, the
// colour table, the colour rows and the one-bit mask rows, all bottom-up and padded to 4 bytes.
// Mask bit 1 marks a pixel where the screen shows through; such pixels are written black.

#include "bmp_writer.h"

#include <vector>

namespace kavo::skinpaint {

struct IconImage {
    Canvas canvas;
    std::vector<bool> transparent; // top-down, one per pixel
};

EncodedBmp encodeIco(const std::vector<IconImage>& images, int bitsPerPixel,
                     const Palette& palette);

} // namespace kavo::skinpaint
