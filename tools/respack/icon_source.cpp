/*
 * Splits an icon file into its images by walking the directory and copying the bytes each entry
 * points to. The directory is checked as a whole before the walk, each image's range during it,
 * and the first fault ends the reading with a SourceError.
 */
#include "platform/kernel/byte_stream.h"
#include "tools/respack/source_line.h"
#include "tools/respack/sources.h"

namespace kavo::respack {

namespace {

constexpr std::size_t kEntrySize = 16;

} // namespace

std::vector<IconImage> readIcon(const std::vector<BYTE>& file, const std::string& fileName) {
    auto fail = [&](const std::string& why) { throw SourceError(fileName + ": " + why); };
    kernel::ByteReader in(file);
    auto reserved = in.word();
    auto type = in.word();
    auto count = in.word(); // read last: when it is there, the two before it are
    if (!count || *reserved != 0 || *type != 1)
        fail("not an icon file");
    if (*count == 0)
        fail("the icon holds no images");
    // Two images, for example, need 32 more bytes after the 6 already read.
    if (std::size_t(*count) * kEntrySize > in.remaining())
        fail("the icon directory is cut short");
    // The entries follow the directory, and the check above keeps their reads inside the file.
    std::vector<IconImage> images;
    for (WORD i = 0; i < *count; ++i) {
        // The fourth byte is fetched only to keep the reader in step.
        auto entry = in.bytes(4).value();
        IconImage image;
        image.width = entry[0];
        image.height = entry[1];
        image.colorCount = entry[2];
        image.planes = in.word().value();
        image.bitCount = in.word().value();
        DWORD size = in.dword().value();
        DWORD offset = in.dword().value();
        // Testing the offset first keeps the subtraction from wrapping: in a 100-byte file, offset
        // 90 leaves room for 10 bytes.
        if (size == 0 || offset > file.size() || size > file.size() - offset)
            fail("image " + std::to_string(i) + " lies outside the file");
        image.data.assign(file.begin() + offset, file.begin() + offset + size);
        images.push_back(std::move(image));
    }
    return images;
}

} // namespace kavo::respack
