// Fuzzes the bitmap loader and the DIB draw calls. The input is, by its first byte, either a
// BMP file read with CDibImage::ReadFrom and drawn every way the image offers (scaled, at
// its size, partly), a band of 8-bit scan lines ("S") handed to SetDIBitsToDevice and
// SetDIBits with a start, a source position and a target of their own, or an RLE stream
// handed with a small header to StretchDIBits, SetDIBitsToDevice and SetDIBits.
#include "skin/dib_image.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kCanvasWidth = 64, kCanvasHeight = 48;

// A memory DC with a colour bitmap selected, freed when it goes.
class Canvas {
public:
    Canvas()
        : m_dc(CreateCompatibleDC(nullptr)),
          m_bitmap(CreateBitmap(kCanvasWidth, kCanvasHeight, 1, 32, nullptr)),
          m_old(SelectObject(m_dc, m_bitmap)) {}
    ~Canvas() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

void fuzzBmpFile(const std::uint8_t* data, std::size_t size) {
    int fd = memfd_create("dib_fuzz", 0);
    if (fd < 0)
        return;
    if (write(fd, data, size) == ssize_t(size) && lseek(fd, 0, SEEK_SET) == 0) {
        CFile file(fd);
        CDibImage image;
        if (image.ReadFrom(file)) {
            Canvas canvas;
            CDC* dc = CDC::FromHandle(canvas.dc());
            image.StretchDraw(dc, 0, 0, kCanvasWidth, kCanvasHeight);
            image.StretchDraw(dc, kCanvasWidth, kCanvasHeight, -kCanvasWidth / 2,
                              -kCanvasHeight / 2);
            image.Draw(dc, -3, -2);
            image.DrawRect(dc, CRect(0, 0, 20, 10), CRect(2, 1, 22, 11));
        }
    }
    close(fd);
}

// Byte 1 picks RLE4 or RLE8 and bytes 2 and 3 the size (1 to 64 each); the rest is the
// stream, preceded by a 16-entry or 256-entry colour table of fixed colours.
void fuzzRle(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return;
    const bool rle4 = data[1] & 1;
    const int width = 1 + data[2] % 64, height = 1 + data[3] % 64;
    const int colours = rle4 ? 16 : 256;
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * std::size_t(colours));
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = width;
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = rle4 ? 4 : 8;
    h->biCompression = rle4 ? BI_RLE4 : BI_RLE8;
    h->biSizeImage = DWORD(size - 4);
    auto* table = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
    for (int i = 0; i < colours; ++i)
        table[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 7), 0};
    // The stream in a block of its own size, so that a read past it is seen.
    std::vector<BYTE> stream(data + 4, data + size);
    const void* bits = stream.empty() ? nullptr : stream.data();
    const auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
    Canvas canvas;
    StretchDIBits(canvas.dc(), 0, 0, kCanvasWidth, kCanvasHeight, 0, 0, width, height, bits, bmi,
                  DIB_RGB_COLORS, SRCCOPY);
    StretchDIBits(canvas.dc(), 5, 5, width / 2 + 1, height / 2 + 1, 1, 1, width - 1, height - 1,
                  bits, bmi, DIB_RGB_COLORS, SRCCOPY);
    SetDIBitsToDevice(canvas.dc(), 0, 0, DWORD(width), DWORD(height), 0, 0, 0, UINT(height), bits,
                      bmi, DIB_RGB_COLORS);
    HBITMAP target = CreateBitmap(width, height, 1, 32, nullptr);
    SetDIBits(canvas.dc(), target, 0, UINT(height), bits, bmi, DIB_RGB_COLORS);
    DeleteObject(target);
}

// Byte 1 picks the row order, bytes 2 to 7 the image's width and height, the band's start,
// the source position and the target's size; the rest are the band's rows (as many whole
// rows as there are), after a fixed 256-entry colour table.
void fuzzBand(const std::uint8_t* data, std::size_t size) {
    if (size < 8)
        return;
    const bool topDown = data[1] & 1;
    const int width = 1 + data[2] % 32, height = 1 + data[3] % 32;
    const UINT start = data[4] % 40;
    const int xSrc = int(data[5] % 40) - 4, ySrc = int(data[6] % 40) - 4;
    const int targetSize = 1 + data[7] % 40;
    const std::size_t stride = (std::size_t(width) + 3) / 4 * 4;
    const UINT lines = UINT((size - 8) / stride);
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = width;
    h->biHeight = topDown ? -height : height;
    h->biPlanes = 1;
    h->biBitCount = 8;
    auto* table = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
    for (int i = 0; i < 256; ++i)
        table[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 7), 0};
    // The rows in a block of exactly their size, so that a read past them is seen.
    std::vector<BYTE> rows(data + 8, data + 8 + stride * lines);
    if (rows.empty())
        return;
    const auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
    Canvas canvas;
    SetDIBitsToDevice(canvas.dc(), 3, -2, DWORD(width), DWORD(height), xSrc, ySrc, start, lines,
                      rows.data(), bmi, DIB_RGB_COLORS);
    SetDIBitsToDevice(canvas.dc(), -5, 7, DWORD(width + 9), DWORD(height / 2 + 1), xSrc, ySrc,
                      start, lines, rows.data(), bmi, DIB_RGB_COLORS);
    HBITMAP target = CreateBitmap(targetSize, targetSize / 2 + 1, 1, 32, nullptr);
    SetDIBits(canvas.dc(), target, start, lines, rows.data(), bmi, DIB_RGB_COLORS);
    DeleteObject(target);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // A BMP file starts with "B", a band with "S"; every other first byte selects the RLE
    // path.
    if (data[0] == 'B')
        fuzzBmpFile(data, size);
    else if (data[0] == 'S')
        fuzzBand(data, size);
    else
        fuzzRle(data, size);
    // The temporary DC wrappers of CDC::FromHandle, which a message loop would free.
    kavo::afx::releaseTemporaries();
    return 0;
}
