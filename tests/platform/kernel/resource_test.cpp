/*
 * Reads the test module's resources through the Windows calls and compares them with literal
 * values, which therefore have to change together with the module's resources. The fixture holds
 * the module loaded, and its bytes() turns a name and type into a view of the raw data. Dialog,
 * menu and version tests pass that view to the parsers, while bitmap and icon tests pick fields
 * out of it by offset. String tests go through LoadStringA instead, where buffer limits and code
 * page conversion matter.
 */
#include "tests/platform/kernel/test_module.h"

#include <cstring>
#include <span>
#include <string>

namespace kavo::kernel::test {
namespace {

// googletest builds a new fixture for each test, so the module handle is obtained anew each time.
// The views from bytes() own nothing and are meant for use only while m_module is alive.
class ModuleResources : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so the tests can use the
    // handle without checking it again.
    void SetUp() override { ASSERT_NE(handle(), nullptr) << testModulePath(); }
    HMODULE handle() const { return m_module.handle(); }

    // Runs the usual chain of find, load, lock and size. A missing resource gives an empty span,
    // which the callers notice through their size or parse assertions.
    std::span<const BYTE> bytes(LPCSTR name, LPCSTR type) const {
        HRSRC found = FindResourceA(handle(), name, type);
        if (!found)
            return {};
        auto* data = static_cast<const BYTE*>(LockResource(LoadResource(handle(), found)));
        return {data, SizeofResource(handle(), found)};
    }

private:
    LoadedTestModule m_module;
};

TEST_F(ModuleResources, DialogTemplateWithFontParsesBack) {
    auto dialog = parseDialogTemplate(bytes(MAKEINTRESOURCE(211), RT_DIALOG));
    ASSERT_TRUE(dialog);
    // 0x40000000 is WS_CHILD and 0x40 is DS_SETFONT. The second flag announces that a point size
    // and face name follow the caption, which is why both are checked below.
    EXPECT_EQ(dialog->style, 0x40000040u);
    EXPECT_EQ(dialog->cx, 468);
    EXPECT_EQ(dialog->cy, 137);
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_EQ(dialog->faceName, u"굴림체");
    EXPECT_TRUE(dialog->caption.empty());
    EXPECT_TRUE(dialog->menu.empty());
    ASSERT_EQ(dialog->items.size(), 7u);

    // A control class is stored either as a predefined atom or as a name. An unset atom here means
    // that className must hold the name, and an atom goes with an empty name.
    struct Expected {
        WORD id;
        std::optional<WORD> atom;
        std::u16string className;
        DWORD style;
    };
    // The order is the order in the template. As an example of the styles, 0x5001000B is WS_CHILD,
    // WS_VISIBLE and WS_TABSTOP plus the button type 0xB, owner-drawn.
    const Expected expected[] = {
        {206, kClassButton, u"", 0x5001000B},
        {247, kClassButton, u"", 0x50000007},
        {207, kClassEdit, u"", 0x50810080},
        {239, kClassComboBox, u"", 0x50210003},
        {226, std::nullopt, u"msctls_progress32", 0x50000001},
        {227, std::nullopt, u"msctls_trackbar32", 0x50010018},
        {300, std::nullopt, u"KavoSkinWidget", 0x50000000},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const DialogItemTemplate& item = dialog->items[i];
        EXPECT_EQ(item.id, expected[i].id);
        EXPECT_EQ(item.windowClass.id, expected[i].atom);
        EXPECT_EQ(item.windowClass.name, expected[i].className);
        EXPECT_EQ(item.style, expected[i].style);
    }
    // The four position values differ from each other, so two fields read in the wrong order would
    // show up.
    const DialogItemTemplate& custom = dialog->items[6];
    EXPECT_EQ(custom.exStyle, 0x20u);
    EXPECT_EQ(custom.text.name, u"Skin");
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between macro arguments.
    EXPECT_EQ((std::array{custom.x, custom.y, custom.cx, custom.cy}),
              (std::array<SHORT, 4>{1, 2, 3, 4}));
}

TEST_F(ModuleResources, DialogTemplateWithCaptionOrdinalTextsAndStaticIds) {
    auto dialog = parseDialogTemplate(bytes(MAKEINTRESOURCE(207), RT_DIALOG));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->style, 0x80C800C0u);
    EXPECT_EQ(dialog->caption, u"NORVELLE - 보라미");
    EXPECT_EQ(dialog->faceName, u"굴림");
    EXPECT_EQ(dialog->pointSize, 10);
    ASSERT_EQ(dialog->items.size(), 3u);
    // 0xFFFF is -1 in 16 bits, the customary id for static controls that the program never
    // addresses.
    EXPECT_EQ(dialog->items[0].id, 0xFFFF);
    EXPECT_EQ(dialog->items[0].text.name, u"ESC     : 원래 화면으로 복귀");
    // The text may be a resource number instead of a string. The low style bits below are 3,
    // SS_ICON, so this number selects icon 1.
    EXPECT_EQ(dialog->items[1].text.id, std::optional<WORD>(1));
    EXPECT_EQ(dialog->items[1].style & 0xF, 3u);
    EXPECT_EQ(dialog->items[2].id, 1);
    EXPECT_EQ(dialog->items[2].text.name, u"확인");

    // "#5" is the string form of the integer name 5. This dialog covers the sparse case: no
    // controls, no font, and a negative x that must survive as a signed 16-bit value.
    auto plain = parseDialogTemplate(bytes("#5", RT_DIALOG));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->x, -5);
    EXPECT_TRUE(plain->items.empty());
    EXPECT_TRUE(plain->faceName.empty());
}

TEST_F(ModuleResources, MenuWithSubmenusAndSeparatorsParsesBack) {
    auto menu = parseMenuTemplate(bytes(MAKEINTRESOURCE(202), RT_MENU));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->items.size(), 1u);
    const MenuItemTemplate& popup = menu->items[0];
    EXPECT_TRUE(popup.popup);
    ASSERT_EQ(popup.items.size(), 7u);
    EXPECT_EQ(popup.items[0].text, u"시작");
    EXPECT_EQ(popup.items[0].id, 32768);
    EXPECT_EQ(popup.items[1].flags, MF_GRAYED);
    EXPECT_TRUE(popup.items[2].separator);
    EXPECT_TRUE(popup.items[4].separator);
    const MenuItemTemplate& volume = popup.items[3];
    EXPECT_TRUE(volume.popup);
    EXPECT_EQ(volume.text, u"볼륨");
    ASSERT_EQ(volume.items.size(), 2u);
    EXPECT_EQ(volume.items[1].text, u"&Mute");
    // This is the last item of its submenu, where the binary format also sets an end mark in the
    // flags. Exact equality with MF_CHECKED shows that the parser does not pass that mark on.
    EXPECT_EQ(volume.items[1].flags, MF_CHECKED);
    const MenuItemTemplate& bookmarks = popup.items[5];
    ASSERT_EQ(bookmarks.items.size(), 2u);
    // A separator closes this submenu, so the end of the list has to be recognised on a separator
    // as well as on a command.
    EXPECT_TRUE(bookmarks.items[1].separator);
    EXPECT_EQ(popup.items[6].text, u"100%");
    EXPECT_FALSE(popup.items[6].popup);
}

TEST_F(ModuleResources, VersionBlockHoldsTheFixedPartAndTheStrings) {
    std::span<const BYTE> block = bytes(MAKEINTRESOURCE(1), RT_VERSION);
    // The smallest block with a fixed part: 6 bytes of header and 32 of key make 38, padded to 40,
    // plus 52 bytes of fixed data gives 92.
    ASSERT_GE(block.size(), 92u);
    auto version = parseVersionInfo(block);
    ASSERT_TRUE(version);
    // Each half packs two 16-bit numbers: 0x00010000 is 1, 0 and 0x00010003 is 1, 3, which matches
    // the FileVersion string "1, 0, 1, 3".
    EXPECT_EQ(version->fixed.dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(version->fixed.dwFileVersionLS, 0x00010003u);
    EXPECT_EQ(version->fixed.dwProductVersionLS, 0x00010003u);
    EXPECT_EQ(version->fixed.dwFileType, VFT_DLL);
    EXPECT_EQ(version->fixed.dwFileOS, 4u);
    EXPECT_EQ(version->language, 0x0409);
    // Code page 1200 is UTF-16 and language 0x0409 is US English.
    EXPECT_EQ(version->codePage, 1200);
    using Pair = std::pair<std::u16string, std::u16string>;
    EXPECT_EQ(version->strings, (std::vector<Pair>{
                                    {u"FileDescription", u"KavoPlayerVer20 ActiveX Control Module"},
                                    {u"FileVersion", u"1, 0, 1, 3"},
                                    {u"InternalName", u"KavoPlayerVer20"},
                                    {u"OLESelfRegister", u""},
                                }));
    // The block starts as Windows lays it out: length, value length 52, binary, the key.
    EXPECT_EQ(block[0] | (block[1] << 8), static_cast<int>(block.size()));
    EXPECT_EQ(block[2] | (block[3] << 8), 52);
    // The key is 15 UTF-16 characters, so 30 bytes cover it without its terminator.
    EXPECT_EQ(std::memcmp(block.data() + 6, u"VS_VERSION_INFO", 30), 0);
    DWORD signature;
    // The fixed part starts at 40, after the padding. Copying the four bytes avoids reading a
    // DWORD through a pointer that may not be aligned for it.
    std::memcpy(&signature, block.data() + 40, 4);
    EXPECT_EQ(signature, VS_FFI_SIGNATURE);
}

TEST_F(ModuleResources, BitmapIsTheFileWithoutItsFileHeader) {
    std::span<const BYTE> dib = bytes(MAKEINTRESOURCE(1), RT_BITMAP);
    // Only the 14-byte file header is dropped. What remains is the 40-byte info header, 16 colours
    // of 4 bytes, and 15 rows of 8 bytes: 16 pixels at half a byte each.
    ASSERT_EQ(dib.size(), 40u + 64u + 8u * 15u);
    // Assembles a little-endian value. The bytes are promoted to int before shifting, so the
    // result is signed and compares directly with plain int literals.
    auto dword = [&](std::size_t at) {
        return dib[at] | (dib[at + 1] << 8) | (dib[at + 2] << 16) | (dib[at + 3] << 24);
    };
    EXPECT_EQ(dword(0), 40);
    EXPECT_EQ(dword(4), 16);
    EXPECT_EQ(dword(8), 15);
    EXPECT_EQ(dib[14], 4);                        // bits per pixel
    // The colour table starts at 40 with four bytes per entry: blue, green, red, reserved. Red of
    // entry 3 is thus byte 54, with the value 207.
    EXPECT_EQ(dib[40 + 4 * 3 + 2], 255 - 3 * 16); // red of colour 3
    // The bottom row (y = 14 from the top) comes first: indexes 14, 15, 0, 1, ...
    EXPECT_EQ(dib[104], 0xEF);
    // Two pixels share a byte, the left one in the high half: columns 2 and 3 give (2 + 14) % 16 =
    // 0 and (3 + 14) % 16 = 1.
    EXPECT_EQ(dib[105], 0x01);
}

TEST_F(ModuleResources, IconGroupNamesItsImages) {
    std::span<const BYTE> group = bytes(MAKEINTRESOURCE(1), RT_GROUP_ICON);
    // An entry takes 14 bytes here against 16 in an icon file, because a 2-byte resource id
    // replaces the 4-byte file offset.
    ASSERT_EQ(group.size(), 6u + 2 * 14u);
    auto word = [](std::span<const BYTE> b, std::size_t at) { return b[at] | (b[at + 1] << 8); };
    EXPECT_EQ(word(group, 2), 1); // icons, not cursors
    ASSERT_EQ(word(group, 4), 2);
    for (int i = 0; i < 2; ++i) {
        // The entries start at 6 and 20, so the image ids are read at 18 and 32.
        std::size_t entry = 6 + 14 * i;
        int size = i == 0 ? 16 : 32;
        EXPECT_EQ(group[entry], size);
        EXPECT_EQ(word(group, entry + 6), 4); // bits per pixel
        int id = word(group, entry + 12);
        // The group holds no pixels, so each image is a resource of its own, found by the id from
        // the entry.
        std::span<const BYTE> image = bytes(MAKEINTRESOURCE(id), RT_ICON);
        // The size field has four bytes but only the lower two are read, which is enough for
        // images this small.
        EXPECT_EQ(image.size(), static_cast<std::size_t>(word(group, entry + 8)));
        ASSERT_GE(image.size(), 12u);
        EXPECT_EQ(image[0], 40);
        // Byte 8 is the low byte of the height, which counts colour and mask rows together: 32 for
        // the small image and 64 for the large one.
        EXPECT_EQ(image[8], size * 2); // colour and mask rows
    }
}

TEST_F(ModuleResources, CustomTypesAreFoundByNameWithoutRegardToCase) {
    std::span<const BYTE> upper = bytes(MAKEINTRESOURCE(1), "TYPELIB");
    std::span<const BYTE> lower = bytes("#1", "typelib");
    ASSERT_EQ(std::string(upper.begin(), upper.end()), "not really a type library\n");
    // Equal pointers show that both spellings reach the same stored data and not two copies of it.
    EXPECT_EQ(upper.data(), lower.data());
}

TEST_F(ModuleResources, MissingResourcesFailCleanly) {
    struct Case {
        HMODULE module;
        LPCSTR name;
        LPCSTR type;
        DWORD error;
    };
    // The error tells how far the search got. A known type without the name gives the name error,
    // an absent type gives the type error even for name 1, which exists under other types, and a
    // null name or type is an invalid parameter.
    const Case cases[] = {
        {handle(), MAKEINTRESOURCE(999), RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
        {handle(), "NOSUCHNAME", RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
        {handle(), MAKEINTRESOURCE(1), RT_CURSOR, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {handle(), MAKEINTRESOURCE(1), "NOSUCHTYPE", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {nullptr, MAKEINTRESOURCE(211), RT_DIALOG, ERROR_RESOURCE_DATA_NOT_FOUND},
        {GetModuleHandleA("kavoplatform"), MAKEINTRESOURCE(211), RT_DIALOG,
         ERROR_RESOURCE_DATA_NOT_FOUND},
        {handle(), nullptr, RT_DIALOG, ERROR_INVALID_PARAMETER},
        {handle(), MAKEINTRESOURCE(211), nullptr, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // Neighbouring cases expect the same code, so without this reset a stale error from the
        // case before could satisfy the check.
        SetLastError(0);
        EXPECT_EQ(FindResourceA(c.module, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    HRSRC dialog = FindResourceA(handle(), MAKEINTRESOURCE(211), RT_DIALOG);
    ASSERT_NE(dialog, nullptr);
    // A resource handle only counts with the module it came from.
    EXPECT_EQ(LoadResource(nullptr, dialog), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, dialog), 0u);
    // The address of a local array is a valid pointer but no resource of this module, so it has to
    // be refused by lookup.
    EXPECT_EQ(LoadResource(handle(), reinterpret_cast<HRSRC>(const_cast<Case*>(cases))), nullptr);
    EXPECT_EQ(LoadResource(handle(), nullptr), nullptr);
}

TEST_F(ModuleResources, StringsArriveAsCodePage949Text) {
    struct Case {
        UINT id;
        std::string text;
    };
    // Lengths count bytes, not characters: the four syllables of string 17 take 8. The last text
    // is split into pieces because an "a" directly after \xA1 would be read as another hex digit.
    const Case cases[] = {
        {1, "KavoPlayerVer20 Control"},
        {2, "KavoPlayerVer20 Property Page"},
        {200, "General"},
        {17, "\xC0\xE7\xBB\xFD\xBD\xC3\xB0\xA3"}, // 재생시간
        {18, "Tab\tand \"quotes\"\r\n"},
        {31, "\xB0\xA1"
             "a"
             "\xB3\xAA"}, // 가a나
    };
    for (const Case& c : cases) {
        char buffer[64];
        int n = LoadStringA(handle(), c.id, buffer, sizeof buffer);
        EXPECT_EQ(n, static_cast<int>(c.text.size())) << c.id;
        // Building the string from the bare buffer also depends on the terminator, which the
        // returned length does not include.
        EXPECT_EQ(std::string(buffer), c.text) << c.id;
    }
}

TEST_F(ModuleResources, LoadStringCutsAtCharacterBoundariesInsideTheBuffer) {
    // "가a나" is 5 bytes: a two-byte character, one byte, a two-byte character.
    struct Case {
        int bufferSize;
        int copied;
    };
    // One byte is kept for the terminator. Size 5 leaves room for 4, but the last character would
    // need bytes 4 and 5, so 3 are copied. Size 2 leaves room for 1, which is half of the first
    // character, so nothing is copied.
    const Case cases[] = {{6, 5}, {5, 3}, {4, 3}, {3, 2}, {2, 0}, {1, 0}};
    for (const Case& c : cases) {
        char buffer[8];
        std::memset(buffer, 'X', sizeof buffer);
        EXPECT_EQ(LoadStringA(handle(), 31, buffer, c.bufferSize), c.copied) << c.bufferSize;
        EXPECT_EQ(buffer[c.copied], '\0');
        // Only the text and one terminator may be written. With size 5 the terminator lands in
        // byte 3, and byte 4 must still be 'X' although it lies inside the given size.
        for (int i = c.copied + 1; i < static_cast<int>(sizeof buffer); ++i)
            EXPECT_EQ(buffer[i], 'X')
                << "byte " << i << " written with buffer size " << c.bufferSize;
    }
}

TEST_F(ModuleResources, ADamagedStringBlockGivesNoString) {
    // Block 50 (strings 784 to 799) is the text "ZZZZ\n": its first count, 0x5A5A units,
    // runs past the end of the block.
    for (UINT id : {784u, 785u, 799u}) {
        char buffer[16] = "XXXXXXXXXXXXXXX";
        EXPECT_EQ(LoadStringA(handle(), id, buffer, sizeof buffer), 0) << id;
        EXPECT_EQ(buffer[0], '\0');
    }
}

TEST_F(ModuleResources, MissingStringsGiveZeroAndAnEmptyBuffer) {
    // Ids 3 and 16 are gaps in blocks that hold other strings, 5000 falls in block 313, and
    // 0x10000 does not fit in 16 bits.
    for (UINT id : {3u, 16u, 5000u, 0x10000u}) {
        char buffer[8] = "XXXXXXX";
        EXPECT_EQ(LoadStringA(handle(), id, buffer, sizeof buffer), 0) << id;
        EXPECT_EQ(buffer[0], '\0');
    }
    char buffer[8] = "XXXXXXX";
    EXPECT_EQ(LoadStringA(nullptr, 1, buffer, sizeof buffer), 0);
    // A size of 0 leaves no room even for the terminator, so the empty string checked next stems
    // from the call with the null module.
    EXPECT_EQ(LoadStringA(handle(), 1, buffer, 0), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(LoadStringA(handle(), 1, nullptr, 8), 0);
}

} // namespace
} // namespace kavo::kernel::test
