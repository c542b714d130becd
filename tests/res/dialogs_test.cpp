// The four dialog templates of the control module, parsed back from the packed module and
// compared with tables of what each must hold. Texts are compared as the code-page-949 bytes
// that the dialog's windows will show.
#include "tests/res/expected_resources.h"
#include "tests/res/res_module.h"

#include "platform/base/codepage.h"

#include <array>
#include <optional>
#include <set>
#include <vector>

namespace kavo::res::test {
namespace {

using kernel::DialogItemTemplate;
using kernel::DialogTemplate;
using kernel::NameOrId;

// Windows keeps its built-in classes in a template as ordinals and other classes as names. These
// four therefore have an empty name and a set id, and the two common controls below have the
// reverse.
const NameOrId kButton{{}, kernel::kClassButton};
const NameOrId kEdit{{}, kernel::kClassEdit};
const NameOrId kStatic{{}, kernel::kClassStatic};
const NameOrId kComboBox{{}, kernel::kClassComboBox};
const NameOrId kProgress{u"msctls_progress32", std::nullopt};
const NameOrId kTrackbar{u"msctls_trackbar32", std::nullopt};

constexpr WORD kNoId = 0xFFFF; // IDC_STATIC (-1) as a template stores it
constexpr WORD kIdOk = 1;
constexpr WORD kIconOrdinal = 1;

using Box = std::array<SHORT, 4>;

// What an item's text field must hold. When `ordinal` is set, expectItem looks at nothing else.
// When both members are absent, the text isn't checked at all.
struct ItemText {
    // An empty string differs from an absent one: "" demands that the item has no text, while
    // absent accepts whatever is there.
    std::optional<std::string> ansi; // code page 949; not checked when absent
    // The default lets a table row write just {"OK"} for a plain text. An icon row writes
    // {std::nullopt, kIconOrdinal}.
    std::optional<WORD> ordinal = std::nullopt;
};

struct ExpectedItem {
    WORD id;
    NameOrId windowClass;
    DWORD style;
    ItemText text;
    std::optional<Box> box; // dialog units; not checked when absent
};

// The extended style, menu and window class have no fields here, because expectDialog requires
// them to be zero or empty in each dialog.
struct ExpectedDialog {
    WORD id;
    DWORD style;
    Box box;
    std::string caption; // code page 949
    WORD pointSize;
    std::string faceName; // code page 949
    std::vector<ExpectedItem> items;
};

// The text as code-page-949 bytes; a character without a form there would show as '?'.
std::string ansi(const std::u16string& text) {
    return utf16ToCp949(text);
}

// The order is x, y, width, height, the same as in the Box literals of the tables.
Box boxOf(const DialogItemTemplate& item) {
    return {item.x, item.y, item.cx, item.cy};
}

// Uses only non-fatal checks, so one run reports every field of an item that differs.
void expectItem(const DialogItemTemplate& item, const ExpectedItem& expected) {
    EXPECT_EQ(item.id, expected.id);
    EXPECT_EQ(item.windowClass, expected.windowClass);
    EXPECT_EQ(item.style, expected.style)
        << std::hex << item.style << " against " << expected.style;
    EXPECT_EQ(item.exStyle, 0u);
    EXPECT_TRUE(item.creationData.empty());
    if (expected.text.ordinal) {
        EXPECT_EQ(item.text.id, expected.text.ordinal);
    } else if (expected.text.ansi) {
        EXPECT_FALSE(item.text.id);
        // The bytes alone aren't proof, since a character that has no form in the code page also
        // turns into '?', and one of the help texts really starts with '?'. Decoding the expected
        // bytes and comparing them as UTF-16 tells the two apart.
        EXPECT_EQ(ansi(item.text.name), *expected.text.ansi);
        EXPECT_EQ(cp949ToUtf16(*expected.text.ansi), item.text.name);
    }
    if (expected.box) {
        EXPECT_EQ(boxOf(item), *expected.box);
    }
}

class Dialogs : public ResModule {
protected:
    // Parses the packed template and checks the header first, then the items pairwise in template
    // order. A failed ASSERT leaves only this function, not the test that called it, so the tests
    // call it as their last step.
    void expectDialog(const ExpectedDialog& expected) {
        SCOPED_TRACE("dialog " + std::to_string(expected.id));
        std::optional<DialogTemplate> dialog =
            kernel::parseDialogTemplate(bytes(expected.id, RT_DIALOG));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->style, expected.style) << std::hex << dialog->style;
        EXPECT_EQ(dialog->exStyle, 0u);
        // The extra parentheses keep the preprocessor from splitting the braced list into several
        // macro arguments at its commas.
        EXPECT_EQ((Box{dialog->x, dialog->y, dialog->cx, dialog->cy}), expected.box);
        EXPECT_EQ(ansi(dialog->caption), expected.caption);
        EXPECT_EQ(dialog->pointSize, expected.pointSize);
        EXPECT_EQ(ansi(dialog->faceName), expected.faceName);
        EXPECT_TRUE(dialog->menu.empty());
        EXPECT_TRUE(dialog->windowClass.empty());
        // Fatal, because the loop below indexes both lists with the same counter.
        ASSERT_EQ(dialog->items.size(), expected.items.size());
        for (std::size_t i = 0; i < expected.items.size(); ++i) {
            // The position is traced because many static items share the id kNoId, so the id alone
            // wouldn't tell which one failed.
            SCOPED_TRACE("item " + std::to_string(i));
            expectItem(dialog->items[i], expected.items[i]);
        }
    }
};

constexpr DWORD kModalStyle =
    0x80C800C0; // WS_POPUP, WS_CAPTION, WS_SYSMENU, DS_MODALFRAME, DS_SETFONT
constexpr DWORD kChildStyle = 0x40000040; // WS_CHILD, DS_SETFONT
// 0x50020000 is WS_CHILD (0x40000000), WS_VISIBLE (0x10000000) and WS_GROUP (0x00020000). SS_LEFT
// is zero and adds nothing; the next constant differs only by SS_CENTER, which is 1.
constexpr DWORD kLeftText = 0x50020000;   // Static, SS_LEFT, WS_GROUP
constexpr DWORD kCentredText = 0x50020001;
// WS_CHILD and WS_VISIBLE with SS_ICON (3). An item of this style names its picture in the text
// field, which is why its row gives an ordinal.
constexpr DWORD kIcon = 0x50000003;

// The third static line has neither a text nor an ordinal in its row, so its style and box are
// checked but its words are left open.
TEST_F(Dialogs, AboutBox) {
    expectDialog({1,
                  kModalStyle,
                  {34, 22, 260, 55},
                  "About KavoPlayerVer20 Control",
                  8,
                  "MS Sans Serif",
                  {
                      {kNoId, kStatic, kIcon, {std::nullopt, kIconOrdinal}, Box{10, 10, 20, 20}},
                      {kNoId,
                       kStatic,
                       kLeftText,
                       {"KavoPlayerVer20 Control, Version 1.0"},
                       Box{40, 10, 170, 8}},
                      {kNoId, kStatic, kLeftText, {std::nullopt}, Box{40, 25, 170, 8}},
                      {kIdOk, kButton, 0x50030001, {"OK"}, Box{221, 7, 32, 14}},
                  }});
}

TEST_F(Dialogs, PropertyPage) {
    expectDialog({200,
                  kChildStyle,
                  {0, 0, 250, 62},
                  "",
                  8,
                  "MS Sans Serif",
                  {
                      {kNoId,
                       kStatic,
                       kLeftText,
                       {"TODO: Place controls to manipulate properties of KavoPlayerVer20 Control "
                        "on this dialog."},
                       Box{7, 25, 229, 16}},
                  }});
}

TEST_F(Dialogs, KeyboardHelpWithItsKoreanTextsAndRunsOfBlanks) {
    // Listed in the same order as kKeyHelpTexts: entry i places text i, and the last entry is the
    // button.
    const Box boxes[] = {
        {70, 7, 123, 8},  {45, 30, 89, 8},  {45, 44, 61, 8},  {45, 57, 118, 8},   {45, 84, 50, 8},
        {45, 97, 48, 8},  {153, 84, 57, 8}, {153, 97, 51, 8}, {153, 114, 53, 8},  {153, 128, 57, 8},
        {42, 114, 79, 8}, {42, 128, 81, 8}, {7, 162, 242, 8}, {102, 189, 50, 14},
    };
    static_assert(std::size(boxes) == std::size(kKeyHelpTexts));
    std::vector<ExpectedItem> items;
    // Stops one short of the end: with 14 boxes, i runs from 0 to 12 and adds the thirteen static
    // lines. Entry 13 is the button, which has its own id, class and style and is added
    // separately.
    for (std::size_t i = 0; i + 1 < std::size(boxes); ++i)
        items.push_back({kNoId, kStatic, kLeftText, {kKeyHelpTexts[i]}, boxes[i]});
    // The last static line, the long sentence above the button, is the only centred one.
    items[12].style = kCentredText;
    items.push_back({kIdOk, kButton, 0x50010001, {kKeyHelpTexts[13]}, boxes[13]});
    expectDialog({207,
                  kModalStyle,
                  {0, 0, 256, 207},
                  "NORVELLE - \xBA\xB8\xB6\xF3\xB9\xCC",
                  10,
                  "\xB1\xBC\xB8\xB2",
                  items});
}

// The panel's items: ids, classes and styles in template order. Positions are the panel's own
// business (it places every item in pixels), so only the named trackbars and the bar have
// their texts checked.
TEST_F(Dialogs, ControlPanelHasItsFortyNineItems) {
    std::vector<ExpectedItem> items;
    for (const PanelItem& item : kPanelItems) {
        std::u16string name = cp949ToUtf16(item.windowClass);
        NameOrId windowClass{name, std::nullopt};
        // The table spells each class as a name, but the template holds the predefined ones as
        // ordinals. "Edit" matches and is replaced by kEdit, while "msctls_trackbar32" matches
        // none of the four and stays a name.
        for (const NameOrId& predefined : {kButton, kEdit, kStatic, kComboBox})
            if (kernel::predefinedClassName(*predefined.id) == name)
                windowClass = predefined;
        // Stays absent for all but the three ids below, and an absent text makes expectItem skip
        // the check.
        std::optional<std::string> text;
        if (item.id == 226)
            text = "Progress1";
        if (item.id == 227)
            text = "Slider1";
        if (item.id == 228)
            text = "Slider2";
        items.push_back({item.id, windowClass, item.style, {text}, std::nullopt});
    }
    // Guards the table itself: without it, an entry dropped from both the table and the template
    // would go unnoticed.
    ASSERT_EQ(items.size(), 49u);
    expectDialog({211, kChildStyle, {0, 0, 468, 137}, "", 8, "\xB1\xBC\xB8\xB2\xC3\xBC", items});
}

TEST_F(Dialogs, ControlPanelIdsAreUniqueAndTheGroupBoxesHaveNoText) {
    std::optional<DialogTemplate> panel = kernel::parseDialogTemplate(bytes(211, RT_DIALOG));
    ASSERT_TRUE(panel);
    // Windows finds a dialog's child by its id and returns the first match, so a repeated id would
    // make the later item unreachable that way. The other dialogs may repeat kNoId on their static
    // texts; the panel may not.
    std::set<WORD> ids;
    for (const DialogItemTemplate& item : panel->items) {
        EXPECT_TRUE(ids.insert(item.id).second) << "item " << item.id << " appears twice";
        // Every item is shown with the panel; the panel itself starts hidden.
        EXPECT_EQ(item.style & 0x50000000u, 0x50000000u) << item.id;
        // The low four bits hold the button type, and 7 is BS_GROUPBOX. An owner-drawn button such
        // as 0x5001000B gives 0xB here and is passed over.
        if (item.windowClass == kButton && (item.style & 0xF) == 0x7) {
            EXPECT_TRUE(item.text.empty()) << item.id;
        }
        if (item.windowClass == kEdit || item.windowClass == kComboBox) {
            EXPECT_TRUE(item.text.empty()) << item.id;
        }
    }
    EXPECT_EQ(panel->style & 0x10000000u, 0u);
}

} // namespace
} // namespace kavo::res::test
