// LoadIcon, DrawIcon and DestroyIcon over icon resources.
#include "platform/win/icons.h"

#include "platform/gdi/dib_draw.h"
#include "platform/kernel/byte_stream.h"
#include "platform/win/state.h"
#include "platform/win32.h"

#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

using namespace kavo;
using namespace kavo::win;

namespace {

constexpr std::size_t kGroupEntrySize = 14;
constexpr std::size_t kGroupEntryIdAt = 12;

// Loaded icons are shared, as LoadIcon's are on Windows: one per module and name, kept until
// the process ends. User-interface thread.
struct LoadedIcons {
    // The key holds either a resource number and an empty string, or 0 and the name, so the two
    // kinds do not collide.
    std::map<std::tuple<HINSTANCE, ULONG_PTR, std::string>, HICON> byName;
    std::map<HICON, IconImages> images;
    // Handles are plain counter values, not pointers; they mean something only as keys of
    // `images`.
    ULONG_PTR nextHandle = 0x7E000;
};

LoadedIcons& loadedIcons() {
    static LoadedIcons* icons = new LoadedIcons; // never destroyed: handles outlive statics
    return *icons;
}

HICON failWith(DWORD error) {
    SetLastError(error);
    return nullptr;
}

// The span points straight into the module's resource data and does not own it. A missing resource
// gives an empty span.
std::span<const BYTE> resourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    HRSRC found = FindResourceA(instance, name, type);
    if (!found)
        return {};
    auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
    return data ? std::span<const BYTE>(data, SizeofResource(instance, found))
                : std::span<const BYTE>();
}

// Joins header, colour table and pixel rows without gaps, the layout of a packed DIB.
std::vector<BYTE> packedDib(const BITMAPINFOHEADER& header, std::span<const BYTE> colors,
                            std::span<const BYTE> bits) {
    std::vector<BYTE> packed(sizeof header);
    std::memcpy(packed.data(), &header, sizeof header);
    packed.insert(packed.end(), colors.begin(), colors.end());
    packed.insert(packed.end(), bits.begin(), bits.end());
    return packed;
}

// DIB rows are padded to a multiple of four bytes. At 1 bit, width 32 takes 4 bytes and width 33
// takes 8; at 24 bits, width 17 needs 51 bytes and takes 52.
std::size_t rowBytes(int width, int bitCount) {
    return (std::size_t(width) * std::size_t(bitCount) + 31) / 32 * 4;
}

} // namespace

namespace kavo::win {

WORD chooseIconImage(std::span<const BYTE> group, int wantedWidth) {
    kernel::ByteReader in(group);
    in.word(); // reserved
    auto type = in.word();
    auto count = in.word(); // read last: when it is there, the two before it are
    if (!count || *type != 1 || in.remaining() < *count * kGroupEntrySize)
        return 0;
    WORD best = 0;
    int bestWidth = -1;
    for (std::size_t i = 0; i < *count; ++i) {
        auto entry = in.bytes(kGroupEntrySize).value();
        int width = entry[0] ? entry[0] : 256;
        WORD id = kernel::ByteReader(entry.subspan(kGroupEntryIdAt)).word().value();
        if (width == wantedWidth)
            return id;
        if (width > bestWidth) {
            best = id;
            bestWidth = width;
        }
    }
    return best;
}

// Splits one icon image into a colour bitmap and a mask bitmap. The data holds header, colour
// table, colour rows and mask rows, in that order, and a layout that is not handled gives nullopt.
std::optional<IconImages> decodeIconImage(std::span<const BYTE> image) {
    BITMAPINFOHEADER header{};
    if (image.size() < sizeof header)
        return std::nullopt;
    std::memcpy(&header, image.data(), sizeof header);
    const int bitCount = header.biBitCount;
    const bool indexed = bitCount == 1 || bitCount == 4 || bitCount == 8;
    if (header.biSize != sizeof header || header.biCompression != BI_RGB ||
        (!indexed && bitCount != 24 && bitCount != 32))
        return std::nullopt;
    const int width = header.biWidth;
    // The header's height counts the colour rows and the mask rows together, so a 32-pixel icon
    // says 64 and an odd height is rejected.
    const int height = header.biHeight / 2;
    if (width <= 0 || width > 256 || height <= 0 || height > 256 || header.biHeight % 2)
        return std::nullopt;
    // In an indexed image, 0 colours used means a full table, for example 16 entries at 4 bits.
    std::size_t colorCount = indexed ? (header.biClrUsed ? header.biClrUsed : 1u << bitCount) : 0;
    if (colorCount > (1u << bitCount))
        return std::nullopt;
    const std::size_t tableBytes = colorCount * sizeof(RGBQUAD);
    const std::size_t colorBytes = rowBytes(width, bitCount) * std::size_t(height);
    const std::size_t maskBytes = rowBytes(width, 1) * std::size_t(height);
    // All the slices below rely on this check. A 32 by 32 image at 4 bits with a full table needs
    // 40 + 64 + 512 + 128 = 744 bytes.
    if (image.size() < sizeof header + tableBytes + colorBytes + maskBytes)
        return std::nullopt;
    auto rest = image.subspan(sizeof header);

    BITMAPINFOHEADER colorHeader = header;
    // The copy gets the halved height; with the original one, the mask rows would be read as part
    // of the picture.
    colorHeader.biHeight = height;
    colorHeader.biSizeImage = DWORD(colorBytes);
    std::vector<BYTE> colors =
        packedDib(colorHeader, rest.first(tableBytes), rest.subspan(tableBytes, colorBytes));

    BITMAPINFOHEADER maskHeader = colorHeader;
    maskHeader.biBitCount = 1;
    maskHeader.biClrUsed = 0;
    maskHeader.biSizeImage = DWORD(maskBytes);
    // Mask bit 0 becomes black and bit 1 white, as the AND step in DrawIcon needs.
    constexpr BYTE kBlackWhite[] = {0, 0, 0, 0, 255, 255, 255, 0};
    std::vector<BYTE> mask =
        packedDib(maskHeader, kBlackWhite, rest.subspan(tableBytes + colorBytes, maskBytes));

    IconImages images{width, height, gdi::bitmapFromPackedDib(mask, false),
                      gdi::bitmapFromPackedDib(colors, false)};
    // Either both bitmaps are returned or neither, so one that was made alone is deleted here.
    if (!images.mask || !images.colors) {
        DeleteObject(images.mask);
        DeleteObject(images.colors);
        return std::nullopt;
    }
    return images;
}

} // namespace kavo::win

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (!instance || !name)
        return failWith(ERROR_RESOURCE_NAME_NOT_FOUND);
    LoadedIcons& icons = loadedIcons();
    // A number is kept as it is, while a name is copied into the key, so the caller's string need
    // not outlive the call.
    auto key = IS_INTRESOURCE(name)
                   ? std::tuple(instance, reinterpret_cast<ULONG_PTR>(name), std::string())
                   : std::tuple(instance, ULONG_PTR(0), std::string(name));
    if (auto it = icons.byName.find(key); it != icons.byName.end())
        return it->second;

    std::span<const BYTE> group = resourceBytes(instance, name, RT_GROUP_ICON);
    if (group.empty())
        return nullptr; // FindResource has set the last error
    WORD imageId = chooseIconImage(group, GetSystemMetrics(SM_CXICON));
    // Id 0 gives an empty span, which decodeIconImage rejects as shorter than a header, so both
    // failures end in the same error.
    std::span<const BYTE> image =
        imageId ? resourceBytes(instance, MAKEINTRESOURCE(imageId), RT_ICON) : group.first(0);
    std::optional<IconImages> decoded = decodeIconImage(image);
    if (!decoded)
        return failWith(ERROR_RESOURCE_DATA_NOT_FOUND);
    HICON handle = reinterpret_cast<HICON>(icons.nextHandle++);
    // Stored only after decoding has worked, so a failed load is tried afresh next time.
    icons.images[handle] = *decoded;
    icons.byName[key] = handle;
    return handle;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    LoadedIcons& icons = loadedIcons();
    auto it = icons.images.find(icon);
    if (it == icons.images.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Drawn at the system's icon size, as LoadIcon's icons are on Windows.
    const IconImages& images = it->second;
    const int width = GetSystemMetrics(SM_CXICON), height = GetSystemMetrics(SM_CYICON);
    HDC memory = CreateCompatibleDC(hdc);
    if (!memory)
        return FALSE;
    auto blit = [&](HBITMAP bitmap, DWORD rop) {
        SelectObject(memory, bitmap);
        return StretchBlt(hdc, x, y, width, height, memory, 0, 0, images.width, images.height, rop);
    };
    // The first selection is made to learn the DC's own bitmap, which is put back before the DC is
    // deleted. The icon's bitmaps stay in the shared table.
    HGDIOBJ previous = SelectObject(memory, images.mask);
    // The mask comes first: AND blackens the pixels where it is black and keeps the background
    // where it is white. XOR then lays the colours onto the black pixels, so swapping the two
    // steps would spoil the picture.
    BOOL drawn = blit(images.mask, SRCAND);
    // The call stands left of `&&`, so the colours are drawn even if the mask failed, and the
    // result still reports that failure.
    drawn = blit(images.colors, SRCINVERT) && drawn;
    SelectObject(memory, previous);
    DeleteDC(memory);
    return drawn;
}

// Icons from LoadIcon are shared: destroying one leaves it in place, as Windows does.
BOOL DestroyIcon(HICON icon) {
    // Only handles given out by LoadIconA are known here; any other value fails with an error.
    if (!loadedIcons().images.count(icon)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
