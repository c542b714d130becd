#pragma once
// The table of every bitmap resource of the control: its number, size, depth, colour table and
// the routine that paints it. The sizes and depths are part of the control's contract (buttons
// take their size from their images, the sliders their geometry and transparent colour), so
// they are fixed here and checked by the tests.

#include "canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace kavo::skinpaint {

struct SkinBitmap {
    int id;
    int width;
    int height;
    int bitsPerPixel;
    Palette palette; // the colour table of an indexed image; empty for 24 bits per pixel
    std::string look;
    std::function<void(Canvas&)> paint;
};

// Every bitmap, in increasing resource number.
const std::vector<SkinBitmap>& skinBitmaps();

// Paints one bitmap onto a fresh canvas of its size.
Canvas paintSkinBitmap(const SkinBitmap& bitmap);

// The file name of a bitmap in the resource folder: three digits and ".bmp".
std::string skinBitmapFileName(int id);

} // namespace kavo::skinpaint
