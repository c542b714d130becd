/*
 * Checks a BMP file's headers, works out where its colour table ends and joins the two pieces
 * worth keeping: header with table, and pixels. Bytes lying between the table and the pixel offset
 * are dropped, because a packed DIB has no field that could point past them. Each fault is thrown
 * as a SourceError that starts with the file name.
 */
#include "platform/kernel/byte_stream.h"
#include "tools/respack/source_line.h"
#include "tools/respack/sources.h"

namespace kavo::respack {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr DWORD kCoreHeaderSize = 12;
constexpr DWORD kBitFields = 3;
constexpr DWORD kAlphaBitFields = 6;
constexpr std::size_t kOffBitsAt = 10;

} // namespace

std::vector<BYTE> readBitmap(const std::vector<BYTE>& file, const std::string& fileName) {
    auto fail = [&](const std::string& why) -> std::vector<BYTE> {
        throw SourceError(fileName + ": " + why);
    };
    if (file.size() < kFileHeaderSize + kCoreHeaderSize || file[0] != 'B' || file[1] != 'M')
        return fail("not a BMP file");
    // The reads below lie inside the sizes checked before them.
    kernel::ByteReader in(file);
    in.seek(kOffBitsAt);
    DWORD offBits = in.dword().value();
    DWORD headerSize = in.dword().value();
    // Bounding the size here and comparing it with the file below is what allows the unchecked
    // value() reads of the header fields.
    if (headerSize != kCoreHeaderSize && (headerSize < 40 || headerSize > 124))
        return fail("unknown bitmap header size " + std::to_string(headerSize));
    if (kFileHeaderSize + headerSize > file.size())
        return fail("the bitmap header is cut short");

    std::size_t tableSize = 0;
    if (headerSize == kCoreHeaderSize) {
        in.seek(kFileHeaderSize + 10);
        WORD bits = in.word().value();
        // Core header tables hold 3-byte entries, the later headers 4-byte ones.
        tableSize = bits <= 8 ? (std::size_t(1) << bits) * 3 : 0;
    } else {
        in.seek(kFileHeaderSize + 14);
        WORD bits = in.word().value();
        DWORD compression = in.dword().value();
        in.seek(kFileHeaderSize + 32);
        DWORD used = in.dword().value();
        if (used > 256 && bits <= 8)
            return fail("more than 256 colours in the colour table");
        // A zero count means the full table for the depth: 8 bits give 256 entries or 1024 bytes,
        // so with a 40-byte header the table ends at 14 + 40 + 1024 = 1078.
        std::size_t entries = used ? used : bits <= 8 ? (std::size_t(1) << bits) : 0;
        tableSize = entries * 4;
        // Only the 40-byte header has its colour masks behind it, three or four DWORDs; larger
        // headers contain them.
        if (headerSize == 40 && compression == kBitFields)
            tableSize += 12;
        if (headerSize == 40 && compression == kAlphaBitFields)
            tableSize += 16;
    }
    std::size_t tableEnd = kFileHeaderSize + headerSize + tableSize;
    if (tableEnd > file.size() || offBits < tableEnd || offBits > file.size())
        return fail("the colour table or the pixel offset lies outside the file");

    std::vector<BYTE> dib(file.begin() + kFileHeaderSize,
                          file.begin() + static_cast<std::ptrdiff_t>(tableEnd));
    dib.insert(dib.end(), file.begin() + offBits, file.end());
    return dib;
}

} // namespace kavo::respack
