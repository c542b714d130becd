// The right-button menu as it opens: jump items with the jump step and their mnemonics,
// bookmark items numbered from 4000 over the set bookmarks only, one full-screen item
// removed; bookmark item texts turned back into positions.
#include "status/context_menu.h"
#include "status/context_menu_items.h"

#include "platform/base/codepage.h"

#include <gtest/gtest.h>

#include <array>

using namespace kavo::status;
using kavo::utf8ToCp949;

namespace {

// Looks the item up by position, so entries can be checked in the order they are shown. The buffer
// starts zeroed, so a position without text gives "", and a text of kMenuTextCapacity bytes or
// more comes back cut.
std::string textAt(HMENU menu, int position) {
    char buffer[kMenuTextCapacity] = {};
    GetMenuStringA(menu, UINT(position), buffer, sizeof buffer, MF_BYPOSITION);
    return buffer;
}

TEST(ContextMenu, JumpItemsCarryTheStepAndTheirMnemonics) {
    ContextMenu menu(GetModuleHandleA(nullptr));
    ASSERT_TRUE(menu.isLoaded());
    // Taken before the items are added, so the test does not depend on how many the loaded menu
    // has; it is also the position of the first item appended.
    const int before = GetMenuItemCount(menu.popup());
    menu.addJumpItems(30);
    ASSERT_EQ(GetMenuItemCount(menu.popup()), before + 2);
    EXPECT_EQ(textAt(menu.popup(), before), utf8ToCp949("30초후이동  &->"));
    EXPECT_EQ(textAt(menu.popup(), before + 1), utf8ToCp949("30초전이동  &<-"));
    EXPECT_EQ(GetMenuItemID(menu.popup(), before), kJumpForwardCommand);
    EXPECT_EQ(GetMenuItemID(menu.popup(), before + 1), kJumpBackCommand);
    // The step goes into the text with its sign: -5 is neither refused nor made positive.
    EXPECT_EQ(context_menu_items::jumpBackText(-5), utf8ToCp949("-5초전이동  &<-"));
}

TEST(ContextMenu, BookmarkItemsAreNumberedOverTheSetOnesOnly) {
    ContextMenu menu(GetModuleHandleA(nullptr));
    ASSERT_TRUE(menu.isLoaded());
    std::array<CString, 10> bookmarks;
    bookmarks[0] = "00:02:00";
    bookmarks[2] = "01:00:05";
    bookmarks[9] = "02:00:00";
    menu.addBookmarks(bookmarks);
    HMENU sub = menu.bookmarkMenu();
    // The "BookMark" item, a separator and the three bookmarks set above.
    ASSERT_EQ(GetMenuItemCount(sub), 5);
    EXPECT_EQ(textAt(sub, 0), "BookMark");
    EXPECT_EQ(GetMenuItemID(sub, 0), kCommandAddBookmark);
    EXPECT_EQ(GetMenuState(sub, 1, MF_BYPOSITION), UINT(MF_SEPARATOR));
    // Ids follow the order among the set bookmarks, not the array index: entries 0, 2 and 9 become
    // 4000, 4001 and 4002.
    EXPECT_EQ(GetMenuItemID(sub, 2), 4000u);
    EXPECT_EQ(GetMenuItemID(sub, 3), 4001u);
    EXPECT_EQ(GetMenuItemID(sub, 4), 4002u);
    EXPECT_EQ(menu.itemText(4001), "01:00:05");
    EXPECT_EQ(menu.itemText(4002), "02:00:00");
    EXPECT_EQ(menu.itemText(4003), "");
}

TEST(ContextMenu, OneFullScreenItemIsRemoved) {
    for (bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen);
        ContextMenu menu(GetModuleHandleA(nullptr));
        ASSERT_TRUE(menu.isLoaded());
        menu.removeFullScreenItem(fullScreen);
        // GetMenuState gives -1 for a command the menu does not hold, so the comparison is true
        // exactly when the item is gone.
        EXPECT_EQ(GetMenuState(menu.popup(), kCommandFullScreen, MF_BYCOMMAND) == UINT(-1),
                  fullScreen);
        EXPECT_EQ(GetMenuState(menu.popup(), kCommandLeaveFullScreen, MF_BYCOMMAND) == UINT(-1),
                  !fullScreen);
        // The two items are neighbours, so whichever one stays ends up at position 8.
        EXPECT_EQ(textAt(menu.popup(), 8), utf8ToCp949(fullScreen ? "전체화면복구" : "전체화면"));
    }
}

TEST(ContextMenu, AModuleWithoutTheMenuGivesNothing) {
    // No module is loaded at this handle, so no menu resource is found; the calls below must then
    // do nothing instead of failing.
    ContextMenu menu(reinterpret_cast<HINSTANCE>(0x1234));
    EXPECT_FALSE(menu.isLoaded());
    menu.addJumpItems(30);
    menu.removeFullScreenItem(true);
    EXPECT_EQ(menu.itemText(kJumpForwardCommand), "");
}

TEST(ContextMenuItems, BookmarkTextsGiveThePositionTheDigitsYield) {
    struct Case {
        const char* text;
        int seconds;
    };
    // Hours, minutes and seconds are weighted 3600, 60 and 1, and a missing field counts as 0:
    // "00:3" is 3 * 60 = 180. Letters and blanks around the digits do not matter: "1x:2y:3z" is
    // 3600 + 120 + 3 = 3723.
    const Case cases[] = {
        {"00:02:00", 120},
        {"01:02:05", 3725},
        {"10:00:00", 36000},
        {"ab:cd:ef", 0},
        {"", 0},
        {"01", 3600},
        {"00:3", 180},
        {"1x:2y:3z", 3723},
        {" 5: 6: 7", 18367},
        {"00:00:59 extra", 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(context_menu_items::bookmarkSeconds(c.text), c.seconds);
    }
}

TEST(ContextMenuItems, RunTimeCommandsAreTheBookmarkAndJumpItems) {
    // 3999 and 4101 lie just outside the bookmark ids, 4999 and 5002 just outside the two jump
    // ids; both ends of each range belong to it.
    for (UINT id : {3999u, 4101u, 4999u, 5002u, 32768u, 32779u})
        EXPECT_FALSE(context_menu_items::isRunTimeCommand(id)) << id;
    for (UINT id : {4000u, 4050u, 4100u, 5000u, 5001u})
        EXPECT_TRUE(context_menu_items::isRunTimeCommand(id)) << id;
}

} // namespace
