// The right-button menu 202, parsed back from the packed module: one popup whose items,
// submenus, separators and ids come in the order that the control relies on (it finds the
// bookmark submenu by position).
#include "tests/res/expected_resources.h"
#include "tests/res/res_module.h"

#include "platform/base/codepage.h"

#include <span>
#include <vector>

namespace kavo::res::test {
namespace {

using kernel::MenuItemTemplate;

void flatten(const std::vector<MenuItemTemplate>& items, int depth, std::vector<MenuRow>& rows) {
    for (const MenuItemTemplate& item : items) {
        MenuRow::Kind kind = item.popup       ? MenuRow::Kind::Popup
                             : item.separator ? MenuRow::Kind::Separator
                                              : MenuRow::Kind::Command;
        rows.push_back({depth, kind, utf16ToCp949(item.text), item.id});
        EXPECT_EQ(item.flags, 0) << "no item starts grayed, disabled or checked";
        if (item.popup)
            flatten(item.items, depth + 1, rows);
    }
}

class ContextMenu : public ResModule {};

TEST_F(ContextMenu, HasItsItemsAndIdsInOrder) {
    std::optional<kernel::MenuTemplate> menu = kernel::parseMenuTemplate(bytes(202, RT_MENU));
    ASSERT_TRUE(menu);
    std::vector<MenuRow> rows;
    flatten(menu->items, 0, rows);

    const std::span<const MenuRow> expected(kMenuRows);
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
