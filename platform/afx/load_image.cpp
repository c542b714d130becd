#include "platform/afx/load_image.h"
#include "platform/base/file_read.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dib_draw.h"

#include <cstring>
#include <span>

namespace {

constexpr std::size_t kFileHeaderSize = sizeof(BITMAPFILEHEADER);
// No BMP file of an image the platform can hold is larger: the largest image at 32 bits per
// pixel, with room for any header and colour table.
constexpr std::size_t kMaxFileBytes =
    std::size_t(kavo::gdi::Bitmap::kMaxPixels) * 4 + (std::size_t(1) << 20);

HBITMAP failWith(DWORD error) {
    SetLastError(error);
    return nullptr;
}

// The image size announced by a packed DIB's header (any header kind), if it is readable.
bool packedSize(std::span<const BYTE> packed, int& width, int& height) {
    if (packed.size() < sizeof(BITMAPCOREHEADER))
        return false;
    DWORD headerSize = 0;
    std::memcpy(&headerSize, packed.data(), sizeof headerSize);
    if (headerSize == sizeof(BITMAPCOREHEADER)) {
        BITMAPCOREHEADER core{};
        std::memcpy(&core, packed.data(), sizeof core);
        width = core.bcWidth;
        height = core.bcHeight;
        return true;
    }
    if (packed.size() < sizeof(BITMAPINFOHEADER))
        return false;
    BITMAPINFOHEADER info{};
    std::memcpy(&info, packed.data(), sizeof info);
    width = info.biWidth;
    height = info.biHeight < 0 ? -info.biHeight : info.biHeight;
    return true;
}

// Whether the DIB whose header starts `info` has the size asked for (0 takes any).
bool sizeAsked(std::span<const BYTE> info, int cx, int cy) {
    int width = 0, height = 0;
    return packedSize(info, width, height) && (!cx || cx == width) && (!cy || cy == height);
}

HBITMAP fromPacked(std::span<const BYTE> packed, int cx, int cy, bool section) {
    if (!sizeAsked(packed, cx, cy))
        return failWith(ERROR_INVALID_PARAMETER);
    HBITMAP bitmap = kavo::gdi::bitmapFromPackedDib(packed, section);
    return bitmap ? bitmap : failWith(ERROR_INVALID_PARAMETER);
}

HBITMAP fromResource(HINSTANCE module, LPCSTR name, int cx, int cy, bool section) {
    if (!module)
        return failWith(ERROR_RESOURCE_NAME_NOT_FOUND);
    HRSRC found = FindResourceA(module, name, RT_BITMAP);
    if (!found)
        return nullptr; // FindResource has set the last error
    auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    if (!data)
        return failWith(ERROR_RESOURCE_DATA_NOT_FOUND);
    return fromPacked({data, SizeofResource(module, found)}, cx, cy, section);
}

HBITMAP fromFile(LPCSTR path, int cx, int cy, bool section) {
    if (!path || IS_INTRESOURCE(path))
        return failWith(ERROR_INVALID_PARAMETER);
    const kavo::FileContents file = kavo::readRegularFile(path, kMaxFileBytes);
    if (file.kind == kavo::FileContents::Kind::Missing)
        return failWith(ERROR_FILE_NOT_FOUND);
    const std::span<const BYTE> bytes(reinterpret_cast<const BYTE*>(file.bytes.data()),
                                      file.bytes.size());
    if (!file.whole || bytes.size() <= kFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return failWith(ERROR_INVALID_PARAMETER);
    BITMAPFILEHEADER header{};
    std::memcpy(&header, bytes.data(), kFileHeaderSize);
    // The pixels lie where the file header says; 0 (some writers leave it) means right after
    // the colour table.
    if (header.bfOffBits == 0)
        return fromPacked(bytes.subspan(kFileHeaderSize), cx, cy, section);
    if (header.bfOffBits <= kFileHeaderSize || header.bfOffBits > bytes.size())
        return failWith(ERROR_INVALID_PARAMETER);
    const auto info = bytes.subspan(kFileHeaderSize, header.bfOffBits - kFileHeaderSize);
    const auto dib = kavo::gdi::DibView::parse(info, bytes.subspan(header.bfOffBits));
    if (!dib || !sizeAsked(info, cx, cy))
        return failWith(ERROR_INVALID_PARAMETER);
    HBITMAP bitmap = kavo::gdi::bitmapFromDib(*dib, section);
    return bitmap ? bitmap : failWith(ERROR_INVALID_PARAMETER);
}

} // namespace

HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) {
    return fromResource(hInstance, lpBitmapName, 0, 0, false);
}

HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    if (type != IMAGE_BITMAP)
        return failWith(ERROR_INVALID_PARAMETER);
    bool section = (fuLoad & LR_CREATEDIBSECTION) != 0;
    if (fuLoad & LR_LOADFROMFILE)
        return fromFile(name, cx, cy, section);
    return fromResource(hInst, name, cx, cy, section);
}
