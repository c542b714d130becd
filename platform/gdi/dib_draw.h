#pragma once
// The size-checked entry points behind the DIB calls. The Windows-shaped calls take header
// and bits as bare pointers, trust the sizes their header announces (as Windows does) and
// come here with a DibView; tests and the resource loader come here directly.

#include "platform/gdi/dib.h"

namespace kavo::gdi {

// StretchDIBits of a validated DIB: the source rectangle (xs, ys, ws, hs) is in the DIB's
// own coordinates (origin at the lower left for a bottom-up DIB, the upper left for a
// top-down one). Returns the number of source scan lines drawn, or 0 on failure or when the
// DIB was cut off or malformed (what was valid is still drawn).
int stretchDib(HDC hdc, int x, int y, int width, int height, int xs, int ys, int ws, int hs,
               const DibView& dib, DWORD rop);

// SetDIBitsToDevice of a validated DIB whose bits hold all its scan lines: an unscaled
// SRCCOPY. Returns the number of scan lines, or 0 as stretchDib does.
int setDibToDevice(HDC hdc, int x, int y, int width, int height, int xs, int ys,
                   const DibView& dib);

// Makes a bitmap from a packed DIB in memory (header, colour table and bits in one block, as
// a bitmap resource holds it): a DIB section of the same format (RLE images are expanded to
// their bit count) when `section` is set, else a device bitmap of the screen format, or a
// monochrome one for a 1-bit DIB whose colour table is black (index 0) and white (index 1).
// nullptr when the DIB is malformed.
HBITMAP bitmapFromPackedDib(std::span<const BYTE> packed, bool section);
// The same from a DIB whose parts have been found already (a BMP file's pixels lie where its
// file header says).
HBITMAP bitmapFromDib(const DibView& dib, bool section);

} // namespace kavo::gdi
