// The bitmap creation calls for device-dependent bitmaps.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"

#include <cstring>

using kavo::gdi::Bitmap;
using kavo::gdi::Pixel;

namespace {

HBITMAP registerBitmap(std::unique_ptr<Bitmap> bitmap) {
    return bitmap ? static_cast<HBITMAP>(kavo::gdi::registerObject(std::move(bitmap))) : nullptr;
}

// Fills a device bitmap from bits in the device layout: rows top-down, 16-bit aligned for
// monochrome (1 = white), 32-bit BGRX pixels for colour.
void loadDeviceBits(Bitmap& bitmap, const BYTE* bits) {
    auto& s = bitmap.surface();
    if (bitmap.bitsPerPixel() == 1) {
        const std::size_t stride = std::size_t((s.width() + 15) / 16) * 2;
        for (int y = 0; y < s.height(); ++y) {
            const BYTE* row = bits + stride * std::size_t(y);
            for (int x = 0; x < s.width(); ++x)
                s.at(x, y) = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFFFFFF : 0;
        }
    } else {
        for (int y = 0; y < s.height(); ++y) {
            std::memcpy(s.row(y), bits + std::size_t(y) * std::size_t(s.width()) * 4,
                        std::size_t(s.width()) * 4);
            for (int x = 0; x < s.width(); ++x)
                s.at(x, y) &= 0xFFFFFF;
        }
    }
}

} // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width < 0 || height < 0 || planes != 1)
        return nullptr;
    if (width == 0 || height == 0)
        return registerBitmap(Bitmap::createDevice(1, 1, 1));
    if (bitsPerPixel != 1 && bitsPerPixel != 32)
        return nullptr; // only the two device formats exist
    auto bitmap = Bitmap::createDevice(width, height, int(bitsPerPixel));
    if (bitmap && bits)
        loadDeviceBits(*bitmap, static_cast<const BYTE*>(bits));
    return registerBitmap(std::move(bitmap));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    auto* dc = kavo::gdi::lookupDC(hdc);
    if (hdc && !dc)
        return nullptr;
    if (width < 0 || height < 0)
        return nullptr;
    if (width == 0 || height == 0)
        return registerBitmap(Bitmap::createDevice(1, 1, 1));
    // A memory DC holding a monochrome bitmap makes monochrome bitmaps, as on Windows.
    return registerBitmap(Bitmap::createDevice(width, height, dc && dc->isMonochrome() ? 1 : 32));
}
