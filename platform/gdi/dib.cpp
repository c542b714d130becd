/*
 * Reads the header, bit-field masks and colour table of a device-independent bitmap and turns them
 * into a DibView. readHeader brings the core and the longer info headers into one HeaderFields,
 * and checkFormat must accept those fields before a size is computed or a view is built from them.
 * parsePacked uses infoSize to find where the pixel bits begin, then hands both halves to parse. A
 * view owns its colours but only refers to the pixel bits, so those must outlive it. rowBits and
 * complete compare the announced layout with the bytes really held.
 */
#include "platform/gdi/dib.h"

#include "platform/kernel/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace kavo::gdi {

namespace {

// A core header has 16-bit sizes and three-byte colour entries, so its size value selects a
// separate path in readHeader.
constexpr DWORD kCoreHeaderSize = 12;

bool isInfoHeaderSize(DWORD size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// The header fields that every header kind shares, read from the first bytes of `info`.
struct HeaderFields {
    DWORD size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    int planes = 0;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    DWORD sizeImage = 0;
    std::uint64_t colorsUsed = 0;
    std::size_t masksAfterHeader = 0; // bytes of masks that follow a 40-byte header
    std::size_t entrySize = 4;        // RGBQUAD, or RGBTRIPLE after a core header
};

// The leading size field decides how the rest is read, so it is fetched first and the whole header
// must fit in `available`. Only lengths and header size are judged here; the field values are left
// to checkFormat.
std::optional<HeaderFields> readHeader(const BYTE* info, std::size_t available,
                                       std::string* error) {
    auto fail = [&](const char* why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    auto size = kernel::ByteReader({info, available}).dword();
    if (!size)
        return fail("the header is cut off");
    HeaderFields h;
    h.size = *size;
    if (h.size == kCoreHeaderSize) {
        if (available < sizeof(BITMAPCOREHEADER))
            return fail("the header is cut off");
        BITMAPCOREHEADER core;
        std::memcpy(&core, info, sizeof core);
        h.width = core.bcWidth;
        h.height = core.bcHeight;
        h.planes = core.bcPlanes;
        h.bitCount = core.bcBitCount;
        h.entrySize = 3;
        return h;
    }
    if (!isInfoHeaderSize(h.size))
        return fail("unsupported header size");
    if (available < h.size)
        return fail("the header is cut off");
    BITMAPINFOHEADER bih;
    // Each accepted info header begins with the same 40 bytes, so one copy serves them all.
    // Copying also avoids relying on the alignment of `info`.
    std::memcpy(&bih, info, sizeof bih);
    h.width = bih.biWidth;
    h.height = bih.biHeight;
    h.planes = bih.biPlanes;
    h.bitCount = bih.biBitCount;
    h.compression = bih.biCompression;
    h.sizeImage = bih.biSizeImage;
    h.colorsUsed = bih.biClrUsed;
    // Only the 40-byte header has its three masks behind it, 12 bytes in all. The longer headers
    // hold them inside, and counting them again would shift the colour table and the bits.
    if (h.size == 40 && h.compression == BI_BITFIELDS)
        h.masksAfterHeader = 12;
    return h;
}

// A nonzero biClrUsed counts at any depth, because even a 24-bit DIB may carry a table that the
// bits come after. With zero, an 8-bit DIB has 256 entries and a 24-bit one has none.
std::uint64_t tableEntries(const HeaderFields& h) {
    if (h.colorsUsed)
        return h.colorsUsed;
    return h.bitCount <= 8 ? (std::uint64_t(1) << h.bitCount) : 0;
}

bool checkFormat(const HeaderFields& h, std::string* error) {
    auto fail = [&](const char* why) {
        if (error)
            *error = why;
        return false;
    };
    if (h.width <= 0)
        return fail("the width is not positive");
    // The lower bound keeps out -2147483648, whose negation does not fit the int that parse stores
    // the height in.
    if (h.height == 0 || h.height < -std::int64_t(0x7FFFFFFF))
        return fail("the height is zero");
    if (h.planes != 1)
        return fail("the plane count is not 1");
    switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return fail("unsupported bit count");
    }
    switch (h.compression) {
    case BI_RGB:
        break;
    case BI_RLE8:
        if (h.bitCount != 8)
            return fail("RLE8 needs 8 bits per pixel");
        break;
    case BI_RLE4:
        if (h.bitCount != 4)
            return fail("RLE4 needs 4 bits per pixel");
        break;
    case BI_BITFIELDS:
        if (h.bitCount != 16 && h.bitCount != 32)
            return fail("bit fields need 16 or 32 bits per pixel");
        break;
    default:
        return fail("unsupported compression");
    }
    if (h.height < 0 && (h.compression == BI_RLE8 || h.compression == BI_RLE4))
        return fail("a compressed DIB cannot be top-down");
    return true;
}

std::array<DWORD, 3> defaultMasks(int bitCount) {
    if (bitCount == 16)
        return {0x7C00, 0x03E0, 0x001F};
    if (bitCount == 32 || bitCount == 24)
        return {0xFF0000, 0x00FF00, 0x0000FF};
    return {0, 0, 0};
}

} // namespace

std::size_t DibView::infoSize(const void* info, std::size_t available) {
    auto h = readHeader(static_cast<const BYTE*>(info), available, nullptr);
    if (!h || !checkFormat(*h, nullptr))
        return 0;
    std::uint64_t entries = tableEntries(*h);
    // The count comes straight from the header and can reach 4294967295. The cap keeps the table
    // at 262144 bytes or less.
    if (entries > 0x10000)
        return 0;
    return std::size_t(h->size + h->masksAfterHeader + entries * h->entrySize);
}

std::size_t DibView::bitsSize(const void* info, std::size_t available) {
    auto h = readHeader(static_cast<const BYTE*>(info), available, nullptr);
    if (!h || !checkFormat(*h, nullptr))
        return 0;
    if (h->compression == BI_RLE4 || h->compression == BI_RLE8)
        return h->sizeImage;
    std::int64_t rows = h->height < 0 ? -h->height : h->height;
    // Rows are padded to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32
    // gives 8 units, so 32 bytes.
    std::int64_t stride = ((h->width * h->bitCount + 31) / 32) * 4;
    // Dividing instead of multiplying keeps the test itself from overflowing, and limits the image
    // to 2^40 bytes. `rows` cannot be zero, since checkFormat refused that height.
    if (stride > (std::int64_t(1) << 40) / rows)
        return 0;
    return std::size_t(stride * rows);
}

std::optional<DibView> DibView::parse(std::span<const BYTE> info, std::span<const BYTE> bits,
                                      std::string* error) {
    auto h = readHeader(info.data(), info.size(), error);
    if (!h || !checkFormat(*h, error))
        return std::nullopt;

    DibView view;
    DibFormat& f = view.m_format;
    f.width = int(std::min<std::int64_t>(h->width, 0x7FFFFFFF));
    f.height = int(h->height < 0 ? -h->height : h->height);
    f.topDown = h->height < 0;
    f.bitCount = h->bitCount;
    f.compression = h->compression;
    // These stand unless the header uses bit fields, so a plain 16-bit DIB is read as 5-5-5.
    f.masks = defaultMasks(f.bitCount);

    std::size_t offset = h->size;
    if (h->compression == BI_BITFIELDS) {
        // The masks start at byte 40 either way: inside a header of 52 bytes or more, or directly
        // behind a 40-byte one.
        std::size_t at = h->size >= 52 ? 40 : h->size;
        kernel::ByteReader in(info);
        in.seek(at); // inside the header, which readHeader found whole
        for (DWORD& mask : f.masks) {
            auto read = in.dword();
            if (!read) {
                if (error)
                    *error = "the bit-field masks are cut off";
                return std::nullopt;
            }
            mask = *read;
        }
        offset += h->masksAfterHeader;
    }

    if (f.isIndexed()) {
        // An index of bitCount bits cannot reach further entries: an 8-bit DIB announcing 300
        // colours keeps 256. infoSize still counts all 300, because the bits of a packed DIB
        // follow the full table.
        std::uint64_t usable = std::min<std::uint64_t>(tableEntries(*h), 1u << f.bitCount);
        if (offset + usable * h->entrySize > info.size()) {
            if (error)
                *error = "the colour table is cut off";
            return std::nullopt;
        }
        view.m_colors.resize(std::size_t(usable));
        for (std::size_t i = 0; i < usable; ++i) {
            // Entries are stored blue, green, red. The fourth byte is set to zero rather than
            // read, as a core header's three-byte entries have none.
            const BYTE* e = info.data() + offset + i * h->entrySize;
            view.m_colors[i] = {e[0], e[1], e[2], 0};
        }
    }
    view.m_bits = bits;
    return view;
}

std::optional<DibView> DibView::parsePacked(std::span<const BYTE> packed, std::string* error) {
    std::size_t infoBytes = infoSize(packed.data(), packed.size());
    if (infoBytes == 0 || infoBytes > packed.size()) {
        // Let parse() name the fault when the header itself is bad.
        auto view = parse(packed, {}, error);
        // parse checks the table only for indexed formats, so it can accept what infoSize found
        // too long. A 24-bit DIB with a 40-byte header and 100 colours needs 440 bytes before its
        // bits; in a 200-byte block it ends up here.
        if (view && error)
            *error = "the colour table is cut off";
        return std::nullopt;
    }
    return parse(packed.first(infoBytes), packed.subspan(infoBytes), error);
}

// Nothing is checked, so the caller must pass a consistent format. The colours are copied, the
// bits are not.
DibView DibView::fromFormat(const DibFormat& format, std::span<const RGBQUAD> colors,
                            std::span<const BYTE> bits) {
    DibView view;
    view.m_format = format;
    view.m_colors.assign(colors.begin(), colors.end());
    view.m_bits = bits;
    return view;
}

const BYTE* DibView::rowBits(int y) const {
    if (y < 0 || y >= m_format.height || m_format.isRle())
        return nullptr;
    std::int64_t memoryRow = m_format.topDown ? y : m_format.height - 1 - y;
    std::int64_t start = memoryRow * m_format.stride();
    // Only the bytes that hold pixels must be there, not the padding: 3 pixels of 24 bits need 9
    // bytes of a 12-byte stride. A last row without its padding is therefore still usable.
    std::int64_t need = (std::int64_t(m_format.width) * m_format.bitCount + 7) / 8;
    if (start + need > std::int64_t(m_bits.size()))
        return nullptr;
    return m_bits.data() + start;
}

// An RLE stream's length says nothing about its rows, so it passes here and the decoder finds out
// while expanding it. Otherwise every row but the last needs its full stride: 3 by 2 pixels of 24
// bits need 12 + 9 = 21 bytes.
bool DibView::complete() const {
    if (m_format.isRle())
        return true;
    std::int64_t need = m_format.stride() * (m_format.height - 1) +
                        (std::int64_t(m_format.width) * m_format.bitCount + 7) / 8;
    return std::int64_t(m_bits.size()) >= need;
}

} // namespace kavo::gdi
