// The right-button menu 202, parsed back from the packed module: one popup whose items,
// submenus, separators and ids come in the order that the control relies on (it finds the
// bookmark submenu by position).
#include "tests/res/res_module.h"

#include "platform/base/codepage.h"

#include <vector>

namespace kavo::res::test {
namespace {

using kernel::MenuItemTemplate;

enum class Kind { Command, Separator, Popup };

// One menu entry in reading order; depth 0 is the menu bar, 1 the popup, 2 its submenus.
struct Row {
    int depth;
    Kind kind;
    std::string text; // code page 949
    WORD id;
    WORD flags;
    bool operator==(const Row&) const = default;
};

void flatten(const std::vector<MenuItemTemplate>& items, int depth, std::vector<Row>& rows) {
    for (const MenuItemTemplate& item : items) {
        Kind kind = item.popup ? Kind::Popup : item.separator ? Kind::Separator : Kind::Command;
        rows.push_back({depth, kind, utf16ToCp949(item.text), item.id, item.flags});
        if (item.popup)
            flatten(item.items, depth + 1, rows);
    }
}

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{depth " << row.depth << ", kind " << static_cast<int>(row.kind) << ", \""
               << row.text << "\", id " << row.id << ", flags " << row.flags << "}";
}

class ContextMenu : public ResModule {};

TEST_F(ContextMenu, HasItsItemsAndIdsInOrder) {
    std::optional<kernel::MenuTemplate> menu = kernel::parseMenuTemplate(bytes(202, RT_MENU));
    ASSERT_TRUE(menu);
    std::vector<Row> rows;
    flatten(menu->items, 0, rows);

    const std::vector<Row> expected = {
        {0, Kind::Popup, "", 0, 0},
        {1, Kind::Command, "\xBD\xC3\xC0\xDB", 32768, 0},                 // 시작
        {1, Kind::Command, "\xC0\xCF\xBD\xC3\xC1\xA4\xC1\xF6", 32769, 0}, // 일시정지
        {1, Kind::Command, "\xC1\xA4\xC1\xF6", 32770, 0},                 // 정지
        {1, Kind::Separator, "", 0, 0},
        {1, Kind::Popup, "\xBA\xBC\xB7\xFD", 0, 0},               // 볼륨
        {2, Kind::Command, "\xC5\xA9\xB0\xD4", 32783, 0},         // 크게
        {2, Kind::Command, "\xC0\xDB\xB0\xD4", 32784, 0},         // 작게
        {2, Kind::Command, "\xC0\xBD\xBC\xD2\xB0\xC5", 32785, 0}, // 음소거
        {1, Kind::Separator, "", 0, 0},
        {1, Kind::Popup, "BMark", 0, 0},
        {2, Kind::Command, "BookMark", 32779, 0},
        {2, Kind::Separator, "", 0, 0},
        {1, Kind::Separator, "", 0, 0},
        {1, Kind::Command, "\xC0\xFC\xC3\xBC\xC8\xAD\xB8\xE9", 32775, 0}, // 전체화면
        {1, Kind::Command, "\xC0\xFC\xC3\xBC\xC8\xAD\xB8\xE9\xBA\xB9\xB1\xB8", 32776,
         0}, // 전체화면복구
        {1, Kind::Command, "100%", 32777, 0},
        {1, Kind::Command, "200%", 32778, 0},
        {1, Kind::Command, "\xB2\xCB\xC2\xF9\xC8\xAD\xB8\xE9", 32786, 0}, // 꽉찬화면
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], expected[i]) << "entry " << i;
}

TEST_F(ContextMenu, BookmarkSubmenuIsAtPositionSix) {
    std::optional<kernel::MenuTemplate> menu = kernel::parseMenuTemplate(bytes(202, RT_MENU));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->items.size(), 1u);
    const std::vector<MenuItemTemplate>& popup = menu->items[0].items;
    ASSERT_EQ(popup.size(), 13u);
    EXPECT_TRUE(popup[6].popup);
    EXPECT_EQ(popup[6].text, u"BMark");
    EXPECT_TRUE(popup[4].popup);
}

} // namespace
} // namespace kavo::res::test
