// The DIB calls: drawing DIBs, DIB sections, and converting between DIBs and bitmaps.

#include "platform/gdi/access.h"
#include "platform/gdi/dib_decoder.h"
#include "platform/gdi/dib_draw.h"
#include "platform/gdi/dib_encoder.h"
#include "platform/gdi/dib_palette_colors.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/rop.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace kavo::gdi {

namespace {

// A DIB behind bare Windows-style pointers, viewed trusting the sizes its header announces.
// A DIB_PAL_COLORS header is viewed through its DIB_RGB_COLORS equivalent, which the holder
// keeps.
class DibArgument {
public:
    DibArgument(const BITMAPINFO* info, const void* bits, UINT usage, HDC hdc) {
        if (!info || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
            return;
        if (usage == DIB_PAL_COLORS) {
            auto converted = paletteColorsToRgb(info, hdc);
            if (!converted)
                return;
            m_info = std::move(*converted);
            info = reinterpret_cast<const BITMAPINFO*>(m_info.data());
        }
        const std::size_t infoBytes =
            DibView::infoSize(info, m_info.empty() ? SIZE_MAX : m_info.size());
        if (infoBytes == 0)
            return;
        const std::size_t bitsBytes = bits ? DibView::bitsSize(info, SIZE_MAX) : 0;
        m_view = DibView::parse({reinterpret_cast<const BYTE*>(info), infoBytes},
                                {static_cast<const BYTE*>(bits), bitsBytes});
    }

    const std::optional<DibView>& view() const { return m_view; }

private:
    std::vector<BYTE> m_info;
    std::optional<DibView> m_view;
};

// Windows' DIB sections and SetDIBits take no bit-field mask of zero.
bool hasZeroMask(const DibFormat& f) {
    return f.compression == BI_BITFIELDS &&
           std::find(f.masks.begin(), f.masks.end(), 0u) != f.masks.end();
}

HBITMAP registerBitmap(std::unique_ptr<Bitmap> bitmap) {
    return bitmap ? static_cast<HBITMAP>(registerObject(std::move(bitmap))) : nullptr;
}

// Draws `decoder`'s image unscaled onto `bitmap` at rows [0, height) with SRCCOPY; the
// decoder is made with the bitmap's pixelBits().
void drawInto(Bitmap& bitmap, DibDecoder& decoder, int yDest) {
    BlitRequest request;
    request.x = 0;
    request.y = yDest;
    request.width = request.widthSrc = decoder.width();
    request.height = request.heightSrc = decoder.height();
    request.rop = SRCCOPY;
    request.pixelBits = bitmap.pixelBits();
    if (bitmap.isMonochrome())
        request.convert = BlitRequest::Convert::ToMono;
    blit(bitmap.surface(), bitmap.surface().bounds(), &decoder, request);
}

// Rows `ys` of a DIB counted from its bottom, `hs` of them, as a top-down row, clamped far
// outside any image.
int topDownRow(const DibFormat& f, std::int64_t ys, std::int64_t hs) {
    return int(std::clamp<std::int64_t>(std::int64_t(f.height) - ys - hs, -(std::int64_t(1) << 30),
                                        std::int64_t(1) << 30));
}

// Draws the DIB's source rectangle whose top is top-down row `ysTopDown`.
int drawDib(HDC hdc, int x, int y, int w, int h, int xs, int ysTopDown, int ws, int hs,
            const DibView& dib, DWORD rop, bool useStretchMode) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc || !dc->surface)
        return 0;
    BlitRequest request;
    request.x = toSurface(x, dc->origin.x);
    request.y = toSurface(y, dc->origin.y);
    request.width = w;
    request.height = h;
    request.xSrc = xs;
    request.ySrc = toSurface(ysTopDown, 0);
    request.widthSrc = ws;
    request.heightSrc = hs;
    request.rop = rop;
    request.stretchMode = useStretchMode ? dc->stretchMode : COLORONCOLOR;
    request.pixelBits = pixelBits(*dc);
    if (ropUsesPattern(rop)) {
        auto pattern = brushPixel(*dc, dc->brush);
        if (!pattern)
            return std::abs(hs);
        request.pattern = *pattern;
    }
    if (dc->isMonochrome())
        request.convert = BlitRequest::Convert::ToMono;
    DibDecoder decoder(dib, request.pixelBits);
    if (!decoder.ok())
        return 0;
    SurfaceAccess access(*dc, true);
    blit(*dc->surface, dc->clip, &decoder, request);
    return decoder.complete() ? std::abs(hs) : 0;
}

} // namespace

int stretchDib(HDC hdc, int x, int y, int width, int height, int xs, int ys, int ws, int hs,
               const DibView& dib, DWORD rop) {
    const DibFormat& f = dib.format();
    const int top = f.topDown ? ys : topDownRow(f, ys, hs);
    return drawDib(hdc, x, y, width, height, xs, top, ws, hs, dib, rop, true);
}

int setDibToDevice(HDC hdc, int x, int y, int width, int height, int xs, int ys,
                   const DibView& dib) {
    if (width < 0 || height < 0)
        return 0;
    // Scan lines count from the bottom of the image, however its rows are stored.
    const int top = topDownRow(dib.format(), ys, height);
    int drawn = drawDib(hdc, x, y, width, height, xs, top, width, height, dib, SRCCOPY, false);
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
    if (!ropUsesSource(rop)) {
        // No source: the operation is a pattern blit of the destination rectangle.
        return PatBlt(hdc, x, y, width, height, rop) ? std::abs(hs) : 0;
    }
    // A source rectangle of negative extent draws nothing.
    if (ws < 0 || hs < 0)
        return 0;
    const DibArgument dib(info, bits, usage, hdc);
    if (!dib.view() || !bits)
        return 0;
    const DibFormat& f = dib.view()->format();
    const bool unscaled = width == ws && height == hs;
    int top = topDownRow(f, ys, hs);
    int yDest = y;
    if (f.topDown) {
        // A top-down source: an unscaled copy counts ySrc from the top row, any other from
        // the bottom one as for a bottom-up DIB; a mirrored height keeps the destination rows
        // [y, y + |height|).
        if (unscaled)
            top = ys;
        if (height < 0)
            yDest = int(std::clamp<std::int64_t>(std::int64_t(y) - height, INT_MIN, INT_MAX));
    }
    const int drawn =
        drawDib(hdc, x, yDest, width, height, xs, top, ws, hs, *dib.view(), rop, true);
    // An unscaled copy counts the source rectangle's lines, a stretch the image's.
    return drawn && !unscaled ? f.height : drawn;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int xs, int ys,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info,
                      UINT usage) {
    const DibArgument dib(info, bits, usage, hdc);
    if (!dib.view() || !bits || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return 0;
    const DibFormat& f = dib.view()->format();
    if (f.isRle())
        return setDibToDevice(hdc, x, y, int(width), int(height), xs, ys, *dib.view());
    if (startScan >= UINT(f.height) || lines == 0)
        return 0;
    // Scan lines count from the bottom of the image however its rows are stored; the bits
    // hold scan lines [startScan, startScan + lines), those inside the image are drawn.
    // Destination row y + height - 1 - (s - ys) shows scan line s.
    const int held = int(std::min<std::int64_t>(lines, std::int64_t(f.height) - startScan));
    DibFormat band = f;
    band.height = held;
    const std::size_t stride = std::size_t(f.stride());
    // Stored top-down, the band's first rows are the scan lines above the image.
    const BYTE* first = static_cast<const BYTE*>(bits) + (f.topDown ? (lines - held) * stride : 0);
    const DibView bandView =
        DibView::fromFormat(band, dib.view()->colors(), {first, stride * std::size_t(held)});
    const std::int64_t bandTop = std::int64_t(startScan) + held - ys - std::int64_t(height);
    const int top =
        int(std::clamp<std::int64_t>(bandTop, -(std::int64_t(1) << 30), std::int64_t(1) << 30));
    if (!drawDib(hdc, x, y, int(width), int(height), xs, top, int(width), int(height), bandView,
                 SRCCOPY, false))
        return 0;
    if (f.topDown)
        return int(lines);
    // A bottom-up band reports the scan lines that lie below the source rectangle's top.
    const std::int64_t below =
        std::min<std::int64_t>(std::int64_t(startScan) + held, std::int64_t(ys) + height) -
        std::int64_t(startScan);
    return int(std::clamp<std::int64_t>(below, 0, held));
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
    if (bits)
        *bits = nullptr;
    if (section || (hdc && !lookupDC(hdc)))
        return nullptr; // file-mapping sections are not offered
    const DibArgument dib(info, nullptr, usage, hdc);
    if (!dib.view() || dib.view()->format().isRle() || hasZeroMask(dib.view()->format()))
        return nullptr;
    auto bitmap = Bitmap::createSection(dib.view()->format(), dib.view()->colors());
    if (!bitmap)
        return nullptr;
    if (bits)
        *bits = bitmap->sectionBits();
    return registerBitmap(std::move(bitmap));
}

int SetDIBits(HDC hdc, HBITMAP handle, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT usage) {
    Bitmap* bitmap = lookup<Bitmap>(handle);
    const DibArgument dib(info, bits, usage, hdc);
    if (!bitmap || !dib.view() || !bits || lines == 0)
        return 0;
    const DibFormat& f = dib.view()->format();
    if (hasZeroMask(f))
        return 0;
    // The image's top row lands on the bitmap's top row, whatever the two sizes; what falls
    // outside the bitmap is cut.
    bitmap->refresh();
    int count;
    if (f.isRle()) {
        // A compressed image is set whole: the start and the line count do not apply.
        DibDecoder decoder(*dib.view(), bitmap->pixelBits());
        if (!decoder.ok())
            return 0;
        drawInto(*bitmap, decoder, 0);
        count = decoder.complete() ? f.height : 0;
    } else {
        if (start >= UINT(f.height))
            return 0;
        // The bits hold scan lines [start, start + lines), counted from the image's bottom
        // however its rows are stored; more lines than the image has count as its height.
        DibFormat band = f;
        band.height = int(std::min<std::int64_t>(lines, f.height));
        auto bandView =
            DibView::fromFormat(band, dib.view()->colors(),
                                {static_cast<const BYTE*>(bits), std::size_t(band.imageBytes())});
        DibDecoder decoder(bandView, bitmap->pixelBits());
        drawInto(*bitmap, decoder, f.height - int(start) - band.height);
        count = band.height;
    }
    bitmap->commit();
    return count;
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    if (!header || header->biWidth <= 0 || header->biHeight == 0)
        return nullptr;
    // JPEG and PNG images are for printers, never for a bitmap.
    if (header->biSize >= sizeof(BITMAPINFOHEADER) &&
        (header->biCompression == BI_JPEG || header->biCompression == BI_PNG))
        return nullptr;
    int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    HBITMAP handle = CreateCompatibleBitmap(hdc ? hdc : nullptr, header->biWidth, height);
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
    // The format is asked for only without a buffer; with one, a bit count of 0 is an error.
    if (h.biBitCount == 0 && bits)
        return 0;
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
        colors.resize(std::size_t(1) << f.bitCount, RGBQUAD{0, 0, 0, 0});
        std::copy(colors.begin(), colors.end(), info->bmiColors);
    } else if (f.compression == BI_BITFIELDS) {
        std::memcpy(info->bmiColors, f.masks.data(), 12);
    }
    h.biWidth = f.width;
    h.biSizeImage = DWORD(f.imageBytes());
    h.biPlanes = 1;
    if (!bits)
        return bitmap->height();

    if (start >= UINT(f.height))
        return 0;
    const int count = int(std::min<std::int64_t>(lines, std::int64_t(f.height) - start));
    const std::size_t stride = std::size_t(f.stride());
    bitmap->refresh();
    DibEncoder encoder(f, colors);
    for (int i = 0; i < count; ++i) {
        // Output row i is scan line start + i, counted from the DIB's origin row.
        int scan = int(start) + i;
        int y = f.topDown ? scan : f.height - 1 - scan;
        BYTE* out = static_cast<BYTE*>(bits) + stride * std::size_t(i);
        if (sameFormat && bitmap->sectionFormat().topDown == f.topDown) {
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
