/*
 * Tests the encoders and parsers for dialog templates, menu templates and version blocks. Sample
 * structures are encoded, parsed back and compared. A few bytes are also checked at fixed offsets,
 * because a round trip alone would still pass if both sides shared the same layout mistake. The
 * remaining tests feed the parsers cut, damaged and too deeply nested input.
 */
#include "platform/win32.h"

#include <gtest/gtest.h>

namespace kavo::kernel::test {
namespace {

// Builds a plain menu command. The popup and separator marks keep their defaults, so the result
// counts as neither.
MenuItemTemplate command(WORD flags, WORD id, std::u16string text) {
    MenuItemTemplate item;
    item.flags = flags;
    item.id = id;
    item.text = std::move(text);
    return item;
}

// Mixes the possible forms in one template: menu by number, window class by name, control classes
// by atom and by name, text by number and by string, and a control left almost entirely at its
// defaults.
DialogTemplate sampleDialog() {
    DialogTemplate d;
    // The 0x40 bit in this style is DS_SETFONT. The point size and face name below belong to the
    // binary form only when it is set.
    d.style = 0x80C800C0;
    d.exStyle = 0x200;
    d.x = 34;
    d.y = 22;
    d.cx = 260;
    d.cy = 55;
    d.menu = {{}, 202};
    d.windowClass = {u"KavoDialog", std::nullopt};
    d.caption = u"About";
    d.pointSize = 8;
    d.faceName = u"MS Sans Serif";
    DialogItemTemplate icon;
    icon.style = 0x50000003;
    icon.id = 0xFFFF;
    icon.windowClass = {{}, kClassStatic};
    icon.text = {{}, 1};
    DialogItemTemplate ok;
    ok.style = 0x50030001;
    ok.id = 1;
    // A negative position checks that the sign survives the 16-bit field.
    ok.x = -3;
    ok.windowClass = {{}, kClassButton};
    ok.text = {u"확인", std::nullopt};
    // Three bytes of data end off a 4-byte boundary, so the next control can only be found if
    // encoder and parser agree on the padding.
    ok.creationData = {1, 2, 3};
    DialogItemTemplate slider;
    slider.windowClass = {u"msctls_trackbar32", std::nullopt};
    d.items = {icon, ok, slider};
    return d;
}

// Nests a popup within a popup, with commands following both, so the parser must return to the
// right level when a submenu ends.
MenuTemplate sampleMenu() {
    MenuItemTemplate play = command(MF_CHECKED, 32768, u"&Play");
    MenuItemTemplate separator;
    separator.separator = true;
    MenuItemTemplate sub;
    sub.popup = true;
    sub.text = u"볼륨";
    sub.items = {command(0, 32783, u"크게"), separator, command(MF_GRAYED, 32784, u"작게")};
    MenuItemTemplate top;
    top.popup = true;
    top.items = {play, separator, sub, command(0, 32777, u"100%")};
    return {{top, command(0, 1, u"Second")}};
}

TEST(DialogTemplateLayout, RoundTripsAndFollowsTheWindowsLayout) {
    DialogTemplate dialog = sampleDialog();
    std::vector<BYTE> bytes = encodeDialogTemplate(dialog);
    auto parsed = parseDialogTemplate(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, dialog);

    // DLGTEMPLATE: style, extended style, item count, x, y, cx, cy, then the menu by number.
    EXPECT_EQ(bytes[0], 0xC0);
    // Values are little-endian: the style 0x80C800C0 starts with C0 and ends with 80.
    EXPECT_EQ(bytes[3], 0x80);
    EXPECT_EQ(bytes[8], 3);
    EXPECT_EQ(bytes[10], 34);
    // The fixed part is 18 bytes long. The marker 0xFFFF says that a number follows instead of a
    // string, so 202 sits at 20 and the class name begins at 22.
    EXPECT_EQ(bytes[18] | (bytes[19] << 8), 0xFFFF);
    EXPECT_EQ(bytes[20] | (bytes[21] << 8), 202);
    EXPECT_EQ(bytes[22], 'K');
}

TEST(DialogTemplateLayout, ItemsStartOnFourByteBoundaries) {
    // The style stays without DS_SETFONT, so no font data lies between the caption and the first
    // item.
    DialogTemplate dialog;
    dialog.caption = u"abc"; // 18 + 2 + 2 + 8 = 30 bytes of header: the first item starts at 32
    DialogItemTemplate item;
    item.style = 0x12345678;
    item.windowClass = {{}, kClassEdit};
    dialog.items = {item, item};
    std::vector<BYTE> bytes = encodeDialogTemplate(dialog);
    EXPECT_EQ(bytes[32] | (bytes[33] << 8) | (bytes[34] << 16) | (bytes[35] << 24), 0x12345678);
    // An item of 18 + 4 (class atom) + 2 (empty text) + 2 (no data) bytes: the next one at 60.
    EXPECT_EQ(bytes[60], 0x78);
    // The first item ends at 32 + 26 = 58 and is padded to 60. The second ends at 60 + 26 = 86,
    // with no padding after the last item.
    EXPECT_EQ(bytes.size(), 86u);
}

TEST(MenuTemplateLayout, RoundTripsWithNestingAndSeparators) {
    MenuTemplate menu = sampleMenu();
    std::vector<BYTE> bytes = encodeMenuTemplate(menu);
    auto parsed = parseMenuTemplate(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, menu);
    // Header, then the first popup: MF_POPUP and an empty text.
    EXPECT_EQ(bytes[0] | bytes[1] | bytes[2] | bytes[3], 0);
    // The flags equal MF_POPUP exactly, without an end mark, because a second top-level item
    // follows.
    EXPECT_EQ(bytes[4] | (bytes[5] << 8), MF_POPUP);
}

TEST(VersionBlockLayout, RoundTrips) {
    VersionInfo info;
    info.fixed.dwSignature = VS_FFI_SIGNATURE;
    info.fixed.dwFileVersionMS = 0x00010000;
    info.fixed.dwFileVersionLS = 0x00010003;
    info.language = 0x0412;
    info.codePage = 949;
    // Covers an empty value and strings of different lengths, which need different padding before
    // the next entry.
    info.strings = {{u"CompanyName", u"카보"}, {u"Empty", u""}, {u"Odd", u"x"}};
    // The encoded bytes are a temporary that is gone after this statement, so the parsed strings
    // must be copies of their own.
    auto parsed = parseVersionInfo(encodeVersionInfo(info));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->fixed.dwFileVersionLS, 0x00010003u);
    EXPECT_EQ(parsed->language, 0x0412);
    EXPECT_EQ(parsed->codePage, 949);
    EXPECT_EQ(parsed->strings, info.strings);
}

// Every prefix of a valid template and every single damaged byte parses or fails without
// reading outside the bytes (the sanitizer build checks the reads).
TEST(TemplateParsing, CutOrDamagedBytesNeverReadOutside) {
    VersionInfo info;
    info.fixed.dwSignature = VS_FFI_SIGNATURE;
    info.strings = {{u"Key", u"Value"}};
    // Each sample goes to all three parsers below, so each parser also meets well-formed data of
    // the wrong kind.
    const std::vector<BYTE> samples[] = {encodeDialogTemplate(sampleDialog()),
                                         encodeMenuTemplate(sampleMenu()), encodeVersionInfo(info)};
    for (const std::vector<BYTE>& sample : samples) {
        for (std::size_t n = 0; n < sample.size(); ++n) {
            // A new vector of exactly n bytes puts the end of the data at the end of the
            // allocation, where the sanitizer can notice a read past it. The first pass has n = 0,
            // the empty input.
            std::vector<BYTE> cut(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(n));
            (void)parseDialogTemplate(cut);
            (void)parseMenuTemplate(cut);
            (void)parseVersionInfo(cut);
        }
        for (std::size_t i = 0; i < sample.size(); ++i) {
            std::vector<BYTE> damaged = sample;
            // Flipping all eight bits turns a small length or count into a large one, for example
            // 0x03 into 0xFC.
            damaged[i] ^= 0xFF;
            (void)parseDialogTemplate(damaged);
            (void)parseMenuTemplate(damaged);
            (void)parseVersionInfo(damaged);
        }
    }
    // Ten bytes cannot hold the 18-byte fixed part of a dialog.
    EXPECT_FALSE(parseDialogTemplate(std::vector<BYTE>(10)));
    EXPECT_FALSE(parseMenuTemplate(std::vector<BYTE>{0, 0, 0, 0}));
    // The last item of a dialog cut before its end is missing, not made up.
    std::vector<BYTE> dialog = encodeDialogTemplate(sampleDialog());
    // The last item ends with the 2-byte size of its creation data, so dropping one byte cuts that
    // field in half.
    dialog.pop_back();
    EXPECT_FALSE(parseDialogTemplate(dialog));
}

TEST(TemplateParsing, TooDeepMenusAreRefused) {
    MenuItemTemplate leaf = command(0, 1, u"leaf");
    // Each pass wraps the previous item in another popup, so the command ends up inside 20 of
    // them. The nesting is encoded in full, and it is the parser that must refuse it, which keeps
    // its depth bounded on hostile input.
    for (int depth = 0; depth < 20; ++depth) {
        MenuItemTemplate popup;
        popup.popup = true;
        popup.items = {leaf};
        leaf = popup;
    }
    EXPECT_FALSE(parseMenuTemplate(encodeMenuTemplate({{leaf}})));
}

} // namespace
} // namespace kavo::kernel::test
