// The DIB calls: drawing DIBs, DIB sections, and converting between DIBs and bitmaps.

#include "platform/gdi/access.h"
#include "platform/gdi/dib_decoder.h"
#include "platform/gdi/dib_draw.h"
#include "platform/gdi/dib_encoder.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/rop.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kavo::gdi {

namespace {

// Views the DIB behind bare Windows-style pointers, trusting the sizes its header announces.
std::optional<DibView> viewOf(const BITMAPINFO* info, const void* bits, UINT usage) {
    // A null header or a usage other than DIB_RGB_COLORS gives no view, so callers report failure
    // instead of reading palette indices as colours.
    if (!info || usage != DIB_RGB_COLORS)
        return std::nullopt;
    // Bare pointers carry no length, so SIZE_MAX stands for an unlimited buffer and the header
    // alone decides the size; 0 means no usable header.
    std::size_t infoBytes = DibView::infoSize(info, SIZE_MAX);
    if (infoBytes == 0)
        return std::nullopt;
    // Null bits become an empty span, which lets CreateDIBSection read the format from a header
    // alone. Callers that need pixels test `bits` themselves.
    std::size_t bitsBytes = bits ? DibView::bitsSize(info, SIZE_MAX) : 0;
    return DibView::parse({reinterpret_cast<const BYTE*>(info), infoBytes},
                          {static_cast<const BYTE*>(bits), bitsBytes});
}

HBITMAP registerBitmap(std::unique_ptr<Bitmap> bitmap) {
    return bitmap ? static_cast<HBITMAP>(registerObject(std::move(bitmap))) : nullptr;
}

// Draws `decoder`'s image unscaled onto `bitmap` at rows [0, height) with SRCCOPY.
void drawInto(Bitmap& bitmap, DibDecoder& decoder, int yDest) {
    BlitRequest request;
    request.x = 0;
    request.y = yDest;
    request.width = request.widthSrc = decoder.width();
    request.height = request.heightSrc = decoder.height();
    request.rop = SRCCOPY;
    // A one-bit surface cannot take colours as they are, so the blit is told to convert them.
    if (bitmap.isMonochrome())
        request.convert = BlitRequest::Convert::ToMono;
    blit(bitmap.surface(), bitmap.surface().bounds(), &decoder, request);
}

int drawDib(HDC hdc, int x, int y, int w, int h, int xs, int ys, int ws, int hs, const DibView& dib,
            DWORD rop, bool useStretchMode) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc || !dc->surface)
        return 0;
    BlitRequest request;
    request.x = toSurface(x, dc->origin.x);
    request.y = toSurface(y, dc->origin.y);
    request.width = w;
    request.height = h;
    // xs is taken unchanged, while ySrc may need turning over: in a bottom-up DIB 100 rows high,
    // ys 10 and hs 30 give 100 - 10 - 30 = 60. The sum is taken in 64 bits and clamped to ±2^30,
    // so extreme arguments cannot overflow an int.
    request.xSrc = xs;
    // A bottom-up DIB counts ySrc from its bottom row: convert to top-down rows.
    request.ySrc =
        dib.format().topDown
            ? ys
            : toSurface(
                  int(std::clamp<std::int64_t>(std::int64_t(dib.format().height) - ys - hs,
                                               -(std::int64_t(1) << 30), std::int64_t(1) << 30)),
                  0);
    request.widthSrc = ws;
    request.heightSrc = hs;
    request.rop = rop;
    request.stretchMode = useStretchMode ? dc->stretchMode : COLORONCOLOR;
    if (ropUsesPattern(rop)) {
        auto pattern = brushPixel(*dc, dc->brush);
        // With no brush pixel to combine, nothing is drawn, yet the call counts as a success and
        // reports its source lines.
        if (!pattern)
            return std::abs(hs);
        request.pattern = *pattern;
    }
    if (dc->isMonochrome())
        request.convert = BlitRequest::Convert::ToMono;
    DibDecoder decoder(dib);
    if (!decoder.ok())
        return 0;
    // Declared after the last early return, so the access is held just for the blit.
    SurfaceAccess access(*dc, true);
    blit(*dc->surface, dc->clip, &decoder, request);
    // Completeness is tested after the blit, so the valid part of a cut-off DIB is on the surface
    // even when 0 is returned. hs may be negative, hence its magnitude.
    return decoder.complete() ? std::abs(hs) : 0;
}

} // namespace

int stretchDib(HDC hdc, int x, int y, int width, int height, int xs, int ys, int ws, int hs,
               const DibView& dib, DWORD rop) {
    return drawDib(hdc, x, y, width, height, xs, ys, ws, hs, dib, rop, true);
}

int setDibToDevice(HDC hdc, int x, int y, int width, int height, int xs, int ys,
                   const DibView& dib) {
    // Negative extents have no meaning for an unscaled copy, so they are refused before drawDib,
    // which would accept them.
    if (width < 0 || height < 0)
        return 0;
    int drawn = drawDib(hdc, x, y, width, height, xs, ys, width, height, dib, SRCCOPY, false);
    // Counts the DIB's scan lines, not the rows drawn: a 100-line DIB drawn with height 10 returns
    // 100. A height of 0 makes drawDib return 0, and so this call too.
    return drawn ? dib.format().height : 0;
}

HBITMAP bitmapFromPackedDib(std::span<const BYTE> packed, bool section) {
    auto dib = DibView::parsePacked(packed);
    // The decoder made in bitmapFromDib keeps a reference to the view, which lives in this frame
    // until that call returns.
    return dib ? bitmapFromDib(*dib, section) : nullptr;
}

HBITMAP bitmapFromDib(const DibView& dib, bool section) {
    const DibFormat& f = dib.format();
    DibDecoder decoder(dib);
    if (!decoder.ok())
        return nullptr;
    if (section) {
        DibFormat layout = f;
        // A section holds plain rows, so an RLE format becomes BI_RGB at the same bit count.
        // BI_BITFIELDS is kept because its masks are still needed to read the pixels.
        layout.compression = f.compression == BI_BITFIELDS ? BI_BITFIELDS : BI_RGB;
        auto bitmap = Bitmap::createSection(layout, dib.colors());
        if (!bitmap)
            return nullptr;
        // RLE data has no rows to copy, so the image is drawn on the surface first and commit()
        // then carries it into the section's bits.
        if (f.isRle()) {
            drawInto(*bitmap, decoder, 0);
            bitmap->commit();
        } else {
            // The smaller size bounds the copy: a cut-off DIB fills part of the section, and
            // surplus input is ignored.
            std::size_t n = std::min<std::size_t>(dib.bits().size(), bitmap->sectionBytes());
            std::memcpy(bitmap->sectionBits(), dib.bits().data(), n);
            // The copy went straight into the section's bits, so the surface has to be brought up
            // to date from them.
            bitmap->refresh();
        }
        return registerBitmap(std::move(bitmap));
    }
    const auto& colors = dib.colors();
    // The order of the colours matters: a table with white at index 0 and black at index 1 fails
    // this test and gets a 32-bit bitmap.
    bool blackAndWhite =
        f.bitCount == 1 && colors.size() == 2 &&
        pixelFromColor(RGB(colors[0].rgbRed, colors[0].rgbGreen, colors[0].rgbBlue)) == 0 &&
        pixelFromColor(RGB(colors[1].rgbRed, colors[1].rgbGreen, colors[1].rgbBlue)) == 0xFFFFFF;
    auto bitmap = Bitmap::createDevice(f.width, f.height, blackAndWhite ? 1 : 32);
    if (!bitmap)
        return nullptr;
    // complete() is not consulted, so a DIB with missing rows still yields a bitmap holding what
    // could be decoded.
    drawInto(*bitmap, decoder, 0);
    return registerBitmap(std::move(bitmap));
}

} // namespace kavo::gdi

using namespace kavo::gdi;

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xs, int ys, int ws, int hs,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    // Tested before the header is looked at, so operations without a source work with null `bits`
    // and `info`.
    if (!ropUsesSource(rop)) {
        // No source: the operation is a pattern blit of the destination rectangle.
        return PatBlt(hdc, x, y, width, height, rop) ? std::abs(hs) : 0;
    }
    auto dib = viewOf(info, bits, usage);
    if (!dib || !bits)
        return 0;
    return stretchDib(hdc, x, y, width, height, xs, ys, ws, hs, *dib, rop);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int xs, int ys,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info,
                      UINT usage) {
    auto dib = viewOf(info, bits, usage);
    // The extents arrive unsigned; larger values would turn negative in the casts to int below.
    if (!dib || !bits || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return 0;
    const DibFormat& f = dib->format();
    // RLE rows have no fixed size, so a band cannot be located by arithmetic. The stream is taken
    // as the whole image, and startScan and lines play no part.
    if (f.isRle())
        return setDibToDevice(hdc, x, y, int(width), int(height), xs, ys, *dib);
    // The bits hold scan lines [startScan, startScan + lines) only: view that band.
    if (startScan >= UINT(f.height) || lines == 0)
        return 0;
    DibFormat band = f;
    // With 100 rows, startScan 90 and 20 lines, the band is 10 rows high. The 64-bit minimum keeps
    // a huge `lines` from wrapping.
    band.height = int(std::min<std::int64_t>(lines, std::int64_t(f.height) - startScan));
    // The buffer is sized from the band, since `bits` need not hold the whole image that viewOf
    // measured.
    std::size_t bytes = std::size_t(band.imageBytes());
    auto bandView =
        DibView::fromFormat(band, dib->colors(), {static_cast<const BYTE*>(bits), bytes});
    int drawn =
        setDibToDevice(hdc, x, y, int(width), int(height), xs, ys - int(startScan), bandView);
    return drawn ? band.height : 0;
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
    // Cleared before the first check, so each failure below leaves the caller with a null pointer.
    if (bits)
        *bits = nullptr;
    // A null hdc is accepted, but a handle that names no DC is an error.
    if (section || (hdc && !lookupDC(hdc)))
        return nullptr; // file-mapping sections are not offered
    auto dib = viewOf(info, nullptr, usage);
    if (!dib || dib->format().isRle())
        return nullptr;
    auto bitmap = Bitmap::createSection(dib->format(), dib->colors());
    if (!bitmap)
        return nullptr;
    // Read before the std::move below, which leaves `bitmap` empty. The memory belongs to the
    // bitmap, not to the caller.
    if (bits)
        *bits = bitmap->sectionBits();
    return registerBitmap(std::move(bitmap));
}

int SetDIBits(HDC hdc, HBITMAP handle, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT usage) {
    Bitmap* bitmap = lookup<Bitmap>(handle);
    auto dib = viewOf(info, bits, usage);
    if (!bitmap || !dib || !bits)
        return 0;
    const DibFormat& f = dib->format();
    if (f.width != bitmap->width() || f.height != bitmap->height() || start >= UINT(f.height))
        return 0;
    // A section's bits can be written directly through the pointer its creator received.
    // Refreshing first makes the rows outside the band current before commit() runs.
    bitmap->refresh();
    int count;
    if (f.isRle()) {
        DibDecoder decoder(*dib);
        if (!decoder.ok())
            return 0;
        drawInto(*bitmap, decoder, 0);
        count = decoder.complete() ? f.height : 0;
    } else {
        DibFormat band = f;
        band.height = int(std::min<std::int64_t>(lines, std::int64_t(f.height) - start));
        auto bandView = DibView::fromFormat(
            band, dib->colors(), {static_cast<const BYTE*>(bits), std::size_t(band.imageBytes())});
        DibDecoder decoder(bandView);
        // Scan line `start` (counted from the image's origin row) is the band's first row.
        int top = f.topDown ? int(start) : f.height - int(start) - band.height;
        // For a bottom-up image of 100 rows, start 10 and a band of 20 give top 100 - 10 - 20 =
        // 70, so surface rows 70 to 89 are replaced.
        drawInto(*bitmap, decoder, top);
        count = band.height;
    }
    bitmap->commit();
    return count;
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    if (!header || header->biWidth <= 0 || header->biHeight == 0)
        return nullptr;
    int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    HBITMAP handle = CreateCompatibleBitmap(hdc ? hdc : nullptr, header->biWidth, height);
    // The result of SetDIBits is not examined: if the DIB is refused, for instance because its
    // size differs from the header's, the caller still gets the bitmap.
    if (handle && (init & CBM_INIT) && bits && info)
        SetDIBits(hdc, handle, 0, UINT(height), bits, info, usage);
    return handle;
}

int GetDIBits(HDC hdc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
              UINT usage) {
    Bitmap* bitmap = lookup<Bitmap>(handle);
    if (!bitmap || !info || usage != DIB_RGB_COLORS || info->bmiHeader.biSize < 40)
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // A bit count of 0 is a query: the header is filled in and no pixels are written, even if
    // `bits` is given.
    if (h.biBitCount == 0) {
        // Describe the bitmap's own format; no colour table is written.
        h.biWidth = bitmap->width();
        h.biHeight = bitmap->height();
        h.biPlanes = 1;
        h.biBitCount = WORD(bitmap->bitsPerPixel());
        h.biCompression = bitmap->isSection() ? bitmap->sectionFormat().compression : BI_RGB;
        DibFormat own{bitmap->width(), bitmap->height(), false, bitmap->bitsPerPixel()};
        h.biSizeImage = DWORD(own.imageBytes());
        h.biClrUsed = 0;
        return bitmap->height();
    }
    DibFormat f;
    f.width = bitmap->width();
    f.height = bitmap->height();
    // The sign of the caller's biHeight selects the row order of the output; its magnitude is not
    // used.
    f.topDown = h.biHeight < 0;
    f.bitCount = h.biBitCount;
    f.compression = h.biCompression;
    switch (f.bitCount) {
    case 1:
    case 4:
    case 8:
        break;
    case 24:
        f.masks = {0xFF0000, 0x00FF00, 0x0000FF};
        break;
    case 16:
        f.masks = {0x7C00, 0x03E0, 0x001F};
        break;
    case 32:
        f.masks = {0xFF0000, 0x00FF00, 0x0000FF};
        break;
    default:
        return 0;
    }
    // Masks supplied by the caller are not read. 16-bit BI_BITFIELDS output is 5-6-5, and the
    // masks used are written after the header below.
    if (f.compression == BI_BITFIELDS && f.bitCount == 16)
        f.masks = {0xF800, 0x07E0, 0x001F};
    else if (f.compression != BI_RGB && !(f.compression == BI_BITFIELDS && f.bitCount == 32))
        return 0;

    // The colour table: the section's own for a section of this depth, else the default.
    const bool sameFormat = bitmap->isSection() && bitmap->sectionFormat().bitCount == f.bitCount &&
                            bitmap->sectionFormat().masks == f.masks;
    std::vector<RGBQUAD> colors;
    if (f.isIndexed()) {
        colors = sameFormat ? bitmap->colorTable() : DibEncoder::defaultColors(f.bitCount);
        // Pads a short table with black to the full 2^bitCount entries. All of them are copied
        // out, so for 8 bits the caller's block needs room for 256 colours.
        colors.resize(std::size_t(1) << f.bitCount, RGBQUAD{0, 0, 0, 0});
        std::copy(colors.begin(), colors.end(), info->bmiColors);
    } else if (f.compression == BI_BITFIELDS) {
        std::memcpy(info->bmiColors, f.masks.data(), 12);
    }
    h.biWidth = f.width;
    h.biSizeImage = DWORD(f.imageBytes());
    h.biPlanes = 1;
    // Without a buffer the call ends here, with the header and colours filled in.
    if (!bits)
        return bitmap->height();

    if (start >= UINT(f.height))
        return 0;
    const int count = int(std::min<std::int64_t>(lines, std::int64_t(f.height) - start));
    const std::size_t stride = std::size_t(f.stride());
    // Must precede the loop, which may read the surface after the section's bits were changed
    // directly.
    bitmap->refresh();
    // One encoder serves all the rows, so colours matched in one row are found in its cache for
    // the next.
    DibEncoder encoder(f, colors);
    for (int i = 0; i < count; ++i) {
        // Output row i is scan line start + i, counted from the DIB's origin row.
        int scan = int(start) + i;
        int y = f.topDown ? scan : f.height - 1 - scan;
        BYTE* out = static_cast<BYTE*>(bits) + stride * std::size_t(i);
        if (sameFormat && bitmap->sectionFormat().topDown == f.topDown) {
            // Both sides store rows in the same order, so scan line n is row n in memory and keeps
            // its exact bytes, with no colour matching.
            std::memcpy(out, bitmap->sectionBits() + stride * std::size_t(scan), stride);
        } else if (sameFormat) {
            int memoryRow = f.height - 1 - scan;
            std::memcpy(out, bitmap->sectionBits() + stride * std::size_t(memoryRow), stride);
        } else {
            encoder.encodeRow(bitmap->surface().row(y), out);
        }
    }
    return count;
}
