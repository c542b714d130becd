/*
 * Splits an icon file into its images. readIcon checks the directory header, then walks the
 * entries and copies each image's bytes, with the size and colour fields of its entry, into an
 * IconImage of its own. The result keeps the directory's order, and a single bad entry refuses the
 * whole file with a SourceError.
 */
#include "tools/respack/source_line.h"
#include "tools/respack/sources.h"

namespace kavo::respack {

namespace {

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;

DWORD read32(const std::vector<BYTE>& b, std::size_t at) {
    return DWORD(b[at]) | (DWORD(b[at + 1]) << 8) | (DWORD(b[at + 2]) << 16) |
           (DWORD(b[at + 3]) << 24);
}

WORD read16(const std::vector<BYTE>& b, std::size_t at) {
    return static_cast<WORD>(b[at] | (b[at + 1] << 8));
}

} // namespace

std::vector<IconImage> readIcon(const std::vector<BYTE>& file, const std::string& fileName) {
    auto fail = [&](const std::string& why) { throw SourceError(fileName + ": " + why); };
    // The size test comes first, as the reads do no bounds check. Type 1 is an icon; a cursor file
    // has 2 and is refused.
    if (file.size() < kDirectorySize || read16(file, 0) != 0 || read16(file, 2) != 1)
        fail("not an icon file");
    WORD count = read16(file, 4);
    if (count == 0)
        fail("the icon holds no images");
    // One test covers all entries the loop will read: three images need 6 + 3 * 16 = 54 bytes.
    if (kDirectorySize + std::size_t(count) * kEntrySize > file.size())
        fail("the icon directory is cut short");
    std::vector<IconImage> images;
    for (WORD i = 0; i < count; ++i) {
        std::size_t at = kDirectorySize + std::size_t(i) * kEntrySize;
        IconImage image;
        // Width and height are copied as the file's bytes, where 0 stands for 256.
        image.width = file[at];
        image.height = file[at + 1];
        image.colorCount = file[at + 2];
        image.planes = read16(file, at + 4);
        image.bitCount = read16(file, at + 6);
        DWORD size = read32(file, at + 8);
        DWORD offset = read32(file, at + 12);
        // The offset is tested first so that the subtraction cannot go below zero. Adding the two
        // could wrap in 32 bits: 0xFFFFFFF0 + 0x20 gives 0x10, which would pass.
        if (size == 0 || offset > file.size() || size > file.size() - offset)
            fail("image " + std::to_string(i) + " lies outside the file");
        image.data.assign(file.begin() + offset, file.begin() + offset + size);
        images.push_back(std::move(image));
    }
    return images;
}

} // namespace kavo::respack
