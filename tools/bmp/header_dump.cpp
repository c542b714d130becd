/*
 * Prints the headers of a BMP file as text, field by field, without judging whether the values
 * make sense. dumpHeaders splits the bytes into blocks and picks a field table for each;
 * dumpFields walks that table and stops at the first field that does not fit. A cut-off file
 * therefore still shows its readable fields, followed by a note.
 */
#include "tools/bmp/header_dump.h"

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

namespace kavo::bmp {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;

// One little-endian field of `bytes` bits (16 or 32) at `offset`, printed as `name value`.
struct Field {
    const char* name;
    std::size_t offset;
    int bits;
    bool isSigned = false;
};

constexpr Field kFileFields[] = {
    {"bfType", 0, 16},      {"bfSize", 2, 32},     {"bfReserved1", 6, 16},
    {"bfReserved2", 8, 16}, {"bfOffBits", 10, 32},
};
constexpr Field kInfoFields[] = {
    {"biSize", 0, 32},
    {"biWidth", 4, 32, true},
    {"biHeight", 8, 32, true},
    {"biPlanes", 12, 16},
    {"biBitCount", 14, 16},
    {"biCompression", 16, 32},
    {"biSizeImage", 20, 32},
    {"biXPelsPerMeter", 24, 32, true},
    {"biYPelsPerMeter", 28, 32, true},
    {"biClrUsed", 32, 32},
    {"biClrImportant", 36, 32},
};
constexpr Field kCoreFields[] = {
    {"bcSize", 0, 32},   {"bcWidth", 4, 16},     {"bcHeight", 6, 16},
    {"bcPlanes", 8, 16}, {"bcBitCount", 10, 16},
};

std::uint32_t readLittleEndian(std::span<const unsigned char> bytes, std::size_t offset, int bits) {
    std::uint32_t value = 0;
    // Starts at the highest byte and shifts it up: the bytes 42 4D in hexadecimal give 0x4D42.
    for (int i = bits / 8 - 1; i >= 0; --i)
        value = value << 8 | bytes[offset + std::size_t(i)];
    return value;
}

char printable(std::uint32_t c) {
    return c >= 0x20 && c < 0x7F ? char(c) : '?';
}

const char* compressionName(std::uint32_t compression) {
    switch (compression) {
    case 0:
        return "BI_RGB";
    case 1:
        return "BI_RLE8";
    case 2:
        return "BI_RLE4";
    case 3:
        return "BI_BITFIELDS";
    case 4:
        return "BI_JPEG";
    case 5:
        return "BI_PNG";
    default:
        return "unknown";
    }
}

// Prints the fields that lie inside `block`; false when the block was too short for some.
template <std::size_t N>
bool dumpFields(std::span<const unsigned char> block, const Field (&fields)[N], std::ostream& out) {
    for (const Field& f : fields) {
        // Fields before this one are already printed. With a block of 20 bytes, biCompression at
        // 16 still fits and biSizeImage at 20 does not.
        if (f.offset + std::size_t(f.bits / 8) > block.size())
            return false;
        std::uint32_t value = readLittleEndian(block, f.offset, f.bits);
        // Pads names to 18 columns. A longer name would make the count wrap round, so widen this
        // before adding one.
        out << "  " << f.name << std::string(18 - std::strlen(f.name), ' ');
        const bool type = std::strcmp(f.name, "bfType") == 0;
        // The low byte is the first character in the file, so 0x4D42 prints as BM.
        if (type)
            out << "0x" << std::hex << value << std::dec << " (\"" << printable(value & 0xFF)
                << printable(value >> 8) << "\")";
        else if (f.isSigned)
            out << std::int32_t(value);
        else
            out << value;
        if (std::strcmp(f.name, "biCompression") == 0)
            out << " (" << compressionName(value) << ")";
        out << "\n";
    }
    return true;
}

} // namespace

void dumpHeaders(std::span<const unsigned char> file, std::ostream& out) {
    out << "file header:\n";
    // first() must not be asked for more than the span holds, hence the minimum.
    if (!dumpFields(file.first(std::min(file.size(), kFileHeaderBytes)), kFileFields, out)) {
        out << "  (the file ends inside its file header)\n";
        return;
    }
    std::span<const unsigned char> info = file.subspan(kFileHeaderBytes);
    // The header's own size field tells the two layouts apart. Any size other than 12 is read as
    // the 40-byte layout, and bytes beyond its fields are not printed.
    const bool core = info.size() >= 4 && readLittleEndian(info, 0, 32) == kCoreHeaderBytes;
    out << (core ? "core header (OS/2):\n" : "info header:\n");
    const bool whole =
        core ? dumpFields(info, kCoreFields, out) : dumpFields(info, kInfoFields, out);
    if (!whole)
        out << "  (the file ends inside its info header)\n";
}

} // namespace kavo::bmp
