// The string table, the version block and the bitmaps of the control module, read back from
// the packed module.
#include "tests/res/res_module.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace kavo::res::test {
namespace {

class ModuleResources : public ResModule {};

// LoadStringA returns the length without the terminating zero, so it must equal strlen of the
// expected text. The longest one has 29 characters and fits the buffer of 64 easily.
TEST_F(ModuleResources, StringsAreTheTypeNamesAndThePageCaption) {
    struct Case {
        UINT id;
        const char* text;
    };
    const Case cases[] = {
        {1, "KavoPlayerVer20 Control"},
        {2, "KavoPlayerVer20 Property Page"},
        {200, "General"},
    };
    for (const Case& c : cases) {
        char buffer[64];
        EXPECT_EQ(LoadStringA(handle(), c.id, buffer, sizeof buffer),
                  static_cast<int>(std::strlen(c.text)))
            << c.id;
        EXPECT_STREQ(buffer, c.text);
    }
    // String resources are stored in blocks of sixteen ids. 0 and 3 share a block with 1 and 2,
    // and 201 shares one with 200, so this checks that unused slots in existing blocks read as
    // empty.
    char buffer[8];
    for (UINT missing : {0u, 3u, 201u})
        EXPECT_EQ(LoadStringA(handle(), missing, buffer, sizeof buffer), 0) << missing;
}

TEST_F(ModuleResources, VersionBlockNamesTheModuleAndItsSelfRegistration) {
    std::optional<kernel::VersionInfo> version = kernel::parseVersionInfo(bytes(1, RT_VERSION));
    ASSERT_TRUE(version);
    const VS_FIXEDFILEINFO& fixed = version->fixed;
    EXPECT_EQ(fixed.dwSignature, VS_FFI_SIGNATURE);
    // Each value packs two version parts into its high and low words: 0x00010000 and 0x00010003
    // give 1, 0, 1, 3, the same version as the FileVersion and ProductVersion strings below.
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed.dwFileVersionLS, 0x00010003u);
    EXPECT_EQ(fixed.dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed.dwProductVersionLS, 0x00010003u);
    EXPECT_EQ(fixed.dwFileFlags, 0u);
    EXPECT_EQ(fixed.dwFileOS, 0x4u); // VOS__WINDOWS32
    EXPECT_EQ(fixed.dwFileType, VFT_DLL);
    EXPECT_EQ(fixed.dwFileSubtype, 0u);
    EXPECT_EQ(version->language, 0x0409); // US English
    EXPECT_EQ(version->codePage, 1200);   // Unicode
    using Pair = std::pair<std::u16string, std::u16string>;
    // Compares whole vectors, so the order of the entries counts as well as their contents, and an
    // extra or missing key fails.
    EXPECT_EQ(version->strings, (std::vector<Pair>{
                                    {u"FileDescription", u"KavoPlayerVer20 ActiveX Control Module"},
                                    {u"FileVersion", u"1, 0, 1, 3"},
                                    {u"InternalName", u"KavoPlayerVer20"},
                                    {u"OriginalFilename", u"KavoPlayerVer20.OCX"},
                                    {u"ProductName", u"KavoPlayerVer20 ActiveX Control Module"},
                                    {u"ProductVersion", u"1, 0, 1, 3"},
                                    {u"OLESelfRegister", u""},
                                }));
}

// Bitmap 1 and 218 to 290 without 265, 286 and 287.
std::vector<WORD> listedBitmaps() {
    // Gives 71 ids: bitmap 1, and the 73 ids from 218 to 290 less the three gaps.
    std::vector<WORD> ids{1};
    for (WORD id = 218; id <= 290; ++id)
        if (id != 265 && id != 286 && id != 287)
            ids.push_back(id);
    return ids;
}

// A file that can't be opened gives an empty vector rather than an error, so callers must check
// the size.
std::vector<BYTE> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Pads the number to three digits: 1 becomes "001.bmp" and 218 becomes "218.bmp". Even the largest
// WORD needs only ten characters with the terminator.
std::filesystem::path bitmapFile(WORD id) {
    char name[16];
    std::snprintf(name, sizeof name, "%03u.bmp", static_cast<unsigned>(id));
    return std::filesystem::path(KAVO_RES_BITMAPS) / name;
}

TEST_F(ModuleResources, EveryListedBitmapIsPackedFromItsFile) {
    constexpr std::size_t kFileHeaderSize = 14;
    for (WORD id : listedBitmaps()) {
        SCOPED_TRACE("bitmap " + std::to_string(id));
        std::vector<BYTE> file = readFile(bitmapFile(id));
        // Besides catching a missing file, this keeps the unsigned subtraction below from wrapping
        // round.
        ASSERT_GT(file.size(), kFileHeaderSize) << bitmapFile(id);
        std::span<const BYTE> packed = bytes(id, RT_BITMAP);
        // The painted files keep their pixels right after the colour table, so the packed DIB
        // is the file without its file header.
        ASSERT_EQ(packed.size(), file.size() - kFileHeaderSize);
        EXPECT_EQ(std::memcmp(packed.data(), file.data() + kFileHeaderSize, packed.size()), 0);
    }
}

TEST_F(ModuleResources, NoBitmapBeyondTheListedOnes) {
    // The three gaps inside the range, then ids just outside the listed ones.
    for (WORD id : {265, 286, 287, 2, 217, 291})
        EXPECT_TRUE(bytes(id, RT_BITMAP).empty()) << id;
    // Counts the files from the other side: the loop adds 1 for each .bmp name, so a picture left
    // in the directory without being listed makes the totals differ.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KAVO_RES_BITMAPS))
        files += entry.path().extension() == ".bmp";
    EXPECT_EQ(files, listedBitmaps().size());
}

TEST_F(ModuleResources, ToolboxPictureIsSixteenByFifteenWithFourBits) {
    std::span<const BYTE> dib = bytes(1, RT_BITMAP);
    // 40 bytes is the size of a BITMAPINFOHEADER, which holds the width at offset 4, the height at
    // 8 and the bits per pixel at 14. The check keeps the reads below inside the span.
    ASSERT_GE(dib.size(), 40u);
    // Joins four little-endian bytes, so 10 00 00 00 in hex reads as 16. The top byte is widened
    // to DWORD first because shifting a value of 128 or more by 24 would not fit an int.
    auto dword = [&](std::size_t at) {
        return static_cast<LONG>(dib[at] | (dib[at + 1] << 8) | (dib[at + 2] << 16) |
                                 (DWORD(dib[at + 3]) << 24));
    };
    EXPECT_EQ(dword(4), 16);
    EXPECT_EQ(dword(8), 15);
    EXPECT_EQ(dib[14], 4);
}

// Checks only that each resource is present, so a missing one shows up here by its id.
TEST_F(ModuleResources, EveryTemplateTheModuleNamesExists) {
    for (WORD id : {1, 200, 207, 211})
        EXPECT_FALSE(bytes(id, RT_DIALOG).empty()) << "dialog " << id;
    EXPECT_FALSE(bytes(202, RT_MENU).empty());
    EXPECT_FALSE(bytes(1, RT_VERSION).empty());
}

} // namespace
} // namespace kavo::res::test
