#include "tools/bmp/image_paths.h"

#include "platform/base/file_read.h"
#include "platform/base/regular_file.h"
#include "platform/gdi/bitmap.h"
#include "platform/kernel/resource.h"
#include "tools/respack/source_line.h"
#include "tools/respack/sources.h"

namespace kavo::bmp {

namespace {

// The number under which the resource path registers the packed image for the moment of
// the load.
constexpr WORD kResourceId = 1;
constexpr WORD kBitmapType = 2; // RT_BITMAP
// No BMP file of an image the platform can hold is larger: the largest image at 32 bits per
// pixel, with room for any header and colour table.
constexpr std::size_t kMaxResourceFileBytes =
    std::size_t(kavo::gdi::Bitmap::kMaxPixels) * 4 + (std::size_t(1) << 20);

std::string withoutNewline(std::string text) {
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

LoadOutcome notRead(const char* text) {
    return {false, false, text};
}

LoadOutcome refusal(std::string text) {
    return {false, true, std::move(text)};
}

LoadOutcome loadFile(const std::string& path, CDibImage& image) {
    const RegularFile opened = RegularFile::open(path);
    if (opened.kind() == RegularFile::Kind::Missing)
        return notRead("cannot be opened");
    if (opened.kind() == RegularFile::Kind::NotRegular)
        return notRead("is not a regular file");
    CFile file(opened.fd());
    if (image.ReadFrom(file))
        return {true, false, {}};
    return refusal(withoutNewline(image.GetLoadError()));
}

// Registers `packed` as bitmap resource kResourceId of the program for as long as it lives.
class PackedResource {
public:
    explicit PackedResource(const std::vector<BYTE>& packed)
        : m_entry{nullptr, kBitmapType, nullptr, kResourceId, packed.data(), DWORD(packed.size())} {
        kernel::registerResources(AfxGetInstanceHandle(), &m_entry, 1);
    }
    ~PackedResource() { kernel::unregisterResources(AfxGetInstanceHandle(), &m_entry); }
    PackedResource(const PackedResource&) = delete;
    PackedResource& operator=(const PackedResource&) = delete;

private:
    kernel::ResourceEntry m_entry;
};

LoadOutcome loadResource(const std::string& path, CDibImage& image) {
    const FileContents file = readRegularFile(path, kMaxResourceFileBytes);
    if (file.kind == FileContents::Kind::Missing)
        return notRead("cannot be opened");
    if (file.kind == FileContents::Kind::NotRegular)
        return notRead("is not a regular file");
    if (!file.whole)
        return refusal("larger than " + std::to_string(kMaxResourceFileBytes) + " bytes");
    std::vector<BYTE> packed;
    try {
        packed = respack::readBitmap(std::vector<BYTE>(file.bytes.begin(), file.bytes.end()), path);
    } catch (const respack::SourceError& error) {
        // The packer names the file in front of its reason.
        std::string text = error.what();
        if (text.rfind(path + ": ", 0) == 0)
            text.erase(0, path.size() + 2);
        return refusal("kavo-respack: " + text);
    }
    const PackedResource resource(packed);
    if (image.LoadFromResource(MAKEINTRESOURCE(kResourceId)))
        return {true, false, {}};
    return refusal(image.GetLoadError().empty() ? "LoadImage failed"
                                                : withoutNewline(image.GetLoadError()));
}

} // namespace

LoadOutcome loadImage(const std::string& path, ImagePath how, CDibImage& image) {
    return how == ImagePath::File ? loadFile(path, image) : loadResource(path, image);
}

std::string describeFailure(const std::string& path, const LoadOutcome& outcome) {
    return path + (outcome.refused ? " is refused: " : " ") + outcome.text;
}

const char* pathName(ImagePath how) {
    return how == ImagePath::File ? "loader" : "resource";
}

} // namespace kavo::bmp
