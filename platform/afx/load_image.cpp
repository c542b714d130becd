#include "platform/afx/load_image.h"
#include "platform/gdi/dib_draw.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

namespace {

constexpr std::size_t kFileHeaderSize = sizeof(BITMAPFILEHEADER);

HBITMAP failWith(DWORD error)
{
    SetLastError(error);
    return nullptr;
}

// The image size announced by a packed DIB's header (any header kind), if it is readable.
bool packedSize(std::span<const BYTE> packed, int& width, int& height)
{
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

HBITMAP fromPacked(std::span<const BYTE> packed, int cx, int cy, bool section)
{
    int width = 0, height = 0;
    if (!packedSize(packed, width, height))
        return failWith(ERROR_INVALID_PARAMETER);
    if ((cx && cx != width) || (cy && cy != height))
        return failWith(ERROR_INVALID_PARAMETER);
    HBITMAP bitmap = kavo::gdi::bitmapFromPackedDib(packed, section);
    return bitmap ? bitmap : failWith(ERROR_INVALID_PARAMETER);
}

HBITMAP fromResource(HINSTANCE module, LPCSTR name, int cx, int cy, bool section)
{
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

HBITMAP fromFile(LPCSTR path, int cx, int cy, bool section)
{
    if (!path || IS_INTRESOURCE(path))
        return failWith(ERROR_INVALID_PARAMETER);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return failWith(ERROR_FILE_NOT_FOUND);
    std::vector<BYTE> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (bytes.size() <= kFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return failWith(ERROR_INVALID_PARAMETER);
    return fromPacked(std::span<const BYTE>(bytes).subspan(kFileHeaderSize), cx, cy, section);
}

} // namespace

HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName)
{
    return fromResource(hInstance, lpBitmapName, 0, 0, false);
}

HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    if (type != IMAGE_BITMAP)
        return failWith(ERROR_INVALID_PARAMETER);
    bool section = (fuLoad & LR_CREATEDIBSECTION) != 0;
    if (fuLoad & LR_LOADFROMFILE)
        return fromFile(name, cx, cy, section);
    return fromResource(hInst, name, cx, cy, section);
}
