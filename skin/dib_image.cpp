// CDibImage: the image's blocks, copying from a bitmap, the palette and the draw calls. The
// BMP file reader and writer are in dib_image_file.cpp.

#include "skin/dib_image.h"

#include "skin/dib_error.h"
#include "skin/dib_palette.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kHeaderBytes = sizeof(BITMAPINFOHEADER);

// The bytes of a row of `width` pixels at `bits` per pixel, padded to a multiple of 4.
std::size_t rowBytes(std::int64_t width, int bits) {
    // Rounds the bits up to a multiple of 32: 10 pixels at 24 bits are 240 bits, 271 after adding
    // 31, 256 after masking, so 32 bytes. The 64-bit width keeps the product from overflowing.
    return std::size_t(((width * bits + 31) & ~std::int64_t(31)) / 8);
}

int colorCountFor(int bitCount) {
    switch (bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

// Runs a draw call with the image's palette, when it has one, selected as the foreground
// palette and realized, and stretching colour on colour; the previous palette comes back.
template <class DrawCall> int selectAndDraw(CDC* pDC, CDibPalette* palette, const DrawCall& draw) {
    // Stays null without a palette, so nothing is selected back afterwards.
    CPalette* previous = nullptr;
    if (palette) {
        previous = pDC->SelectPalette(palette, FALSE);
        pDC->RealizePalette();
        pDC->SetStretchBltMode(COLORONCOLOR);
    }
    int lines = draw();
    if (previous)
        pDC->SelectPalette(previous, FALSE);
    return lines;
}

} // namespace

CDibImage::CDibImage() = default;

CDibImage::~CDibImage() = default;

const BITMAPINFOHEADER* CDibImage::header() const {
    // Points into m_info, so the result is good only until the block is freed or resized.
    return m_info.empty() ? nullptr : reinterpret_cast<const BITMAPINFOHEADER*>(m_info.data());
}

BITMAPINFO* CDibImage::GetInfo() const {
    return m_info.empty() ? nullptr
                          : reinterpret_cast<BITMAPINFO*>(const_cast<BYTE*>(m_info.data()));
}

BYTE* CDibImage::GetBits() const {
    return m_bits.empty() ? nullptr : const_cast<BYTE*>(m_bits.data());
}

RGBQUAD* CDibImage::GetColorTable() const {
    return m_info.empty()
               ? nullptr
               : reinterpret_cast<RGBQUAD*>(const_cast<BYTE*>(m_info.data()) + kHeaderBytes);
}

int CDibImage::GetWidth() const {
    return header() ? int(header()->biWidth) : 0;
}

int CDibImage::GetHeight() const {
    // Widened before abs(), since the smallest 32-bit value has no positive counterpart in 32
    // bits.
    return header() ? int(std::abs(std::int64_t(header()->biHeight))) : 0;
}

int CDibImage::GetBitCount() const {
    return header() ? header()->biBitCount : 0;
}

int CDibImage::GetColorCount() const {
    return colorCountFor(GetBitCount());
}

int CDibImage::GetPaletteSize() const {
    if (!header())
        return 0;
    if (header()->biClrUsed)
        return int(header()->biClrUsed);
    // The limit keeps the shift within an int; 32 bits per pixel gives 0.
    return GetBitCount() < 31 ? 1 << GetBitCount() : 0;
}

std::size_t CDibImage::imageBytes() const {
    return rowBytes(GetWidth(), GetBitCount()) * std::size_t(GetHeight());
}

void CDibImage::Free() {
    // Leaves the palette alone, so the load functions call BuildPalette() afterwards to drop the
    // one made from the old colour table.
    m_info = {};
    m_bits = {};
}

BOOL CDibImage::BuildPalette() {
    // The old palette goes first; an empty image or one above 8 bits per pixel then ends up
    // without any.
    m_pPalette.reset();
    if (header() && GetBitCount() <= 8)
        m_pPalette = std::make_unique<CDibPalette>(*this);
    return m_pPalette != nullptr;
}

BOOL CDibImage::LoadFromResource(LPCSTR lpszResourceName) {
    HANDLE handle = LoadImage(AfxGetInstanceHandle(), lpszResourceName, IMAGE_BITMAP, 0, 0,
                              LR_CREATEDIBSECTION);
    if (!handle)
        return FALSE;
    CBitmap bitmap;
    // The CBitmap takes over the loaded handle, so DeleteObject() below frees it once the pixels
    // are copied, whether or not the copy worked.
    bitmap.Attach(handle);
    CWnd* desktop = CWnd::GetDesktopWindow();
    CDC* dc = desktop->GetDC();
    BOOL copied = CreateFromBitmap(dc, &bitmap);
    bitmap.DeleteObject();
    desktop->ReleaseDC(dc);
    return copied;
}

BOOL CDibImage::CreateFromBitmap(CDC* pDC, CBitmap* pBitmap) {
    m_strLoadError.clear();
    try {
        copyBitmap(pDC, pBitmap);
    } catch (const kavo::skin::DibError& error) {
        m_strLoadError = error.text;
        // A copy can fail with one block new and the other old, or with rows only partly filled,
        // so both are emptied.
        Free();
        BuildPalette();
        return FALSE;
    }
    BuildPalette();
    return TRUE;
}

void CDibImage::copyBitmap(CDC* pDC, CBitmap* pBitmap) {
    using kavo::skin::DibError;
    BITMAP bm{};
    if (!pBitmap || !pBitmap->GetBitmap(&bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        throw DibError{kavo::skin::kNotABitmap};
    // Storage is reserved at 8 or 24 bits per pixel, while the header below keeps a depth of 1 or
    // 4, whose rows fill only part of it. A row of 10 pixels at 4 bits takes 8 of its 12 bytes.
    const int depth = bm.bmBitsPixel <= 8 ? 8 : 24;
    try {
        m_bits = {};
        m_bits.resize(std::size_t(bm.bmHeight) * rowBytes(bm.bmWidth, depth));
    } catch (const std::bad_alloc&) {
        throw DibError{kavo::skin::kNoStorage};
    }
    try {
        m_info = {};
        // Emptying and then resizing zeroes the whole block, so header fields not set below are 0;
        // with biClrUsed 0, GetPaletteSize() goes by the bit count. Above 8 bits per pixel there
        // is no colour table.
        m_info.resize(kHeaderBytes + 4 * std::size_t(colorCountFor(bm.bmBitsPixel)));
    } catch (const std::bad_alloc&) {
        throw DibError{kavo::skin::kNoInfoBlock};
    }
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(m_info.data());
    h->biSize = kHeaderBytes;
    h->biWidth = bm.bmWidth;
    h->biHeight = bm.bmHeight;
    h->biPlanes = bm.bmPlanes;
    h->biBitCount = WORD(bm.bmBitsPixel <= 8 ? bm.bmBitsPixel : 24);
    h->biCompression = BI_RGB;
    h->biSizeImage =
        DWORD(((std::int64_t(bm.bmBitsPixel) * bm.bmWidth + 31) / 8 & ~3) * bm.bmHeight);
    const UINT lines = WORD(bm.bmHeight);
    // GetDIBits() writes the rows and, at 8 bits or fewer, the colour table behind the header.
    // Fewer lines than the bitmap has rows counts as failure.
    if (GetDIBits(pDC ? pDC->GetSafeHdc() : nullptr, *pBitmap, 0, lines, m_bits.data(), GetInfo(),
                  DIB_RGB_COLORS) != bm.bmHeight)
        throw DibError{kavo::skin::kShortScan};
}

int CDibImage::StretchDraw(CDC* pDC, int x, int y, int cx, int cy) {
    if (!pDC)
        return 0;
    return selectAndDraw(pDC, m_pPalette.get(), [&] {
        // Tested inside the callback, so an empty image returns 0 while the previous palette is
        // still put back.
        if (!GetInfo() || !GetBits())
            return 0;
        return StretchDIBits(pDC->GetSafeHdc(), x, y, cx, cy, 0, 0, GetWidth(), GetHeight(),
                             GetBits(), GetInfo(), DIB_RGB_COLORS, SRCCOPY);
    });
}

int CDibImage::Draw(CDC* pDC, int x, int y) {
    // Goes through the virtual StretchDraw(), so an override of that also changes this call.
    return StretchDraw(pDC, x, y, GetWidth(), GetHeight());
}

int CDibImage::DrawRect(CDC* pDC, const RECT& rcDest, const RECT& rcSrc) {
    if (!pDC)
        return 0;
    return selectAndDraw(pDC, m_pPalette.get(), [&] {
        if (!GetInfo() || !GetBits())
            return 0;
        const int height = GetHeight();
        // With 100 rows and a source from top 10 to bottom 30, srcHeight is 20 and ySrc is 70: the
        // 70 rows below the rectangle are skipped.
        const int srcHeight = rcSrc.bottom - rcSrc.top;
        // The source is given top-down; SetDIBitsToDevice counts scan lines from the bottom
        // of either kind of DIB.
        const int ySrc = height - rcSrc.top - srcHeight;
        return SetDIBitsToDevice(pDC->GetSafeHdc(), rcDest.left, rcDest.top,
                                 DWORD(rcDest.right - rcDest.left),
                                 DWORD(rcDest.bottom - rcDest.top), rcSrc.left, ySrc, 0,
                                 UINT(height), GetBits(), GetInfo(), DIB_RGB_COLORS);
    });
}
