// Menus as data: the resource menu's structure, items added, deleted and removed at run
// time, texts with their "&" kept, item states, and stale handles.
#include "tests/platform/win/menus/menu_fixture.h"

#include "platform/base/codepage.h"

using kavo::utf8ToCp949;
using kavo::test::MenuTest;

// The popup sits at position 0 of the one-item menu and holds 13 items, so its valid positions are
// 0 to 12.
TEST_F(MenuTest, ResourceMenuHasItsPopupAndSubmenus) {
    ASSERT_TRUE(IsMenu(menu));
    EXPECT_EQ(GetMenuItemCount(menu), 1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetMenuItemCount(popup), 13);
    struct Case {
        int position;
        const char* text;
        UINT id;
    };
    // Expected ids follow the kind of item: a command has its own id, the separator has 0, and an
    // item that opens a submenu has UINT(-1). The texts are UTF-8 here and are converted before
    // the comparison, because the menu hands them out in CP949.
    const Case cases[] = {
        {0, "시작", 32768},      {1, "일시정지", 32769},
        {2, "정지", 32770},      {3, "", 0},
        {4, "볼륨", UINT(-1)},   {6, "BMark", UINT(-1)},
        {8, "전체화면", 32775},  {9, "전체화면복구", 32776},
        {12, "꽉찬화면", 32786},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(itemText(popup, c.position), utf8ToCp949(c.text));
        EXPECT_EQ(GetMenuItemID(popup, c.position), c.id);
    }
    EXPECT_EQ(GetMenuState(popup, 3, MF_BYPOSITION), UINT(MF_SEPARATOR));
    // A popup item's state carries its item count in the high byte.
    HMENU bookmarks = GetSubMenu(popup, 6);
    ASSERT_NE(bookmarks, nullptr);
    // Two bookmarks give 2 << 8 = 0x200, combined with the MF_POPUP flag.
    EXPECT_EQ(GetMenuState(popup, 6, MF_BYPOSITION), (2u << 8) | MF_POPUP);
    EXPECT_EQ(GetMenuItemID(bookmarks, 0), 32779u);
    EXPECT_EQ(GetSubMenu(popup, 0), nullptr) << "not a popup item";
    // Position 13 is one past the last item.
    EXPECT_EQ(GetSubMenu(popup, 13), nullptr);
    EXPECT_EQ(LoadMenuA(instance(), MAKEINTRESOURCE(999)), nullptr);
}

// Appends to the popup and to one of its submenus, then reads the items back by position and by
// command id. The insertions come last because they shift the positions that the earlier checks
// use.
TEST_F(MenuTest, ItemsAppendedAtRunTimeKeepTheirPrefixes) {
    const std::string forward = utf8ToCp949("30초후이동  &->"),
                      back = utf8ToCp949("30초전이동  &<-");
    ASSERT_TRUE(AppendMenuA(popup, MF_STRING, 5000, forward.c_str()));
    ASSERT_TRUE(AppendMenuA(popup, MF_STRING, 5001, back.c_str()));
    HMENU bookmarks = GetSubMenu(popup, 6);
    ASSERT_TRUE(AppendMenuA(bookmarks, MF_STRING, 4000, "00:01:05 intro"));
    ASSERT_TRUE(AppendMenuA(bookmarks, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuA(bookmarks, MF_STRING | MF_GRAYED | MF_CHECKED, 4001, "00:02:00"));

    // 13 resource items plus two make 15, so the new ones are at positions 13 and 14. The two
    // additions to the bookmark submenu do not count here.
    EXPECT_EQ(GetMenuItemCount(popup), 15);
    EXPECT_EQ(itemText(popup, 13), forward);
    EXPECT_EQ(GetMenuItemID(popup, 14), 5001u);
    char buffer[256] = {};
    // By command, found in the submenu.
    EXPECT_EQ(GetMenuStringA(popup, 4000, buffer, sizeof buffer, MF_BYCOMMAND), 14);
    EXPECT_STREQ(buffer, "00:01:05 intro");
    // A null buffer of size 0 asks for the length only. It counts CP949 bytes with the "&"
    // included: 2 digits, 8 bytes of Korean, 2 spaces and 3 signs make 15.
    EXPECT_EQ(GetMenuStringA(popup, 5001, nullptr, 0, MF_BYCOMMAND), int(back.size()));
    // A short buffer is cut and ended.
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(GetMenuStringA(popup, 4000, small, sizeof small, MF_BYCOMMAND), 3);
    EXPECT_STREQ(small, "00:");
    // An id that no item has gives length 0.
    EXPECT_EQ(GetMenuStringA(popup, 4999, buffer, sizeof buffer, MF_BYCOMMAND), 0);
    EXPECT_EQ(GetMenuState(bookmarks, 4001, MF_BYCOMMAND), UINT(MF_GRAYED | MF_CHECKED));
    // The search text has no "&" while the item was added with one, so the match ignores the
    // prefix. The search starts at the menu bar and goes down through the popup into its submenus.
    EXPECT_EQ(*kavo::win::findMenuCommand(menu, utf8ToCp949("30초전이동  <-")), 5001u);
    EXPECT_EQ(*kavo::win::findMenuCommand(menu, utf8ToCp949("작게")), 32784u);
    EXPECT_FALSE(kavo::win::findMenuCommand(menu, "nothing"));

    // Inserted before an item by command (in the submenu that holds it) and by position.
    ASSERT_TRUE(InsertMenuA(popup, 32784, MF_BYCOMMAND | MF_STRING, 6000, "between"));
    // Command 32784 was second in the volume submenu, so the new item takes index 1 and pushes it
    // to 2. This must be checked before the next insertion, which moves the volume item from
    // position 4 to 5.
    EXPECT_EQ(GetMenuItemID(GetSubMenu(popup, 4), 1), 6000u);
    ASSERT_TRUE(InsertMenuA(popup, 0, MF_BYPOSITION | MF_STRING, 6001, "first"));
    EXPECT_EQ(GetMenuItemID(popup, 0), 6001u);
    // The value is not the handle of an existing menu, so the append fails instead of storing it.
    EXPECT_FALSE(AppendMenuA(popup, MF_POPUP, UINT_PTR(0x12345), "no such submenu"));
    EXPECT_FALSE(AppendMenuA(popup, MF_OWNERDRAW, 1, nullptr));
}

// The steps build on each other: each deletion moves the later items up by one, and the positions
// below count on that.
TEST_F(MenuTest, DeleteByCommandAndByPosition) {
    // By command from the menu bar: found inside the popup, as the control deletes 32775.
    ASSERT_TRUE(DeleteMenu(menu, 32775, MF_BYCOMMAND));
    // Position 8 is gone, 12 items are left, and the item that was at 9 is now at 8.
    EXPECT_EQ(GetMenuItemCount(popup), 12);
    EXPECT_EQ(itemText(popup, 8), utf8ToCp949("전체화면복구"));
    EXPECT_FALSE(DeleteMenu(menu, 32775, MF_BYCOMMAND)) << "already gone";
    // In a submenu by command.
    ASSERT_TRUE(DeleteMenu(popup, 32784, MF_BYCOMMAND));
    // The submenu goes from three items to two; the popup itself keeps its 12.
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(popup, 4)), 2);
    // By position: the separator at 3.
    ASSERT_TRUE(DeleteMenu(popup, 3, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(popup), 11);
    EXPECT_EQ(itemText(popup, 3), utf8ToCp949("볼륨"));
    // With 11 items left the last position is 10, so 11 is refused.
    EXPECT_FALSE(DeleteMenu(popup, 11, MF_BYPOSITION));

    // Deleting a popup item destroys its submenu; removing one leaves it alive.
    HMENU volume = GetSubMenu(popup, 3);
    HMENU bookmarks = GetSubMenu(popup, 5);
    // The item at 5 goes first so that the volume item stays at 3 for the deletion below.
    ASSERT_TRUE(RemoveMenu(popup, 5, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(bookmarks));
    ASSERT_TRUE(DeleteMenu(popup, 3, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(volume));
    // A removed submenu no longer belongs to a parent menu, so the test has to destroy it itself.
    EXPECT_TRUE(DestroyMenu(bookmarks));
}

// Each call returns the state from before the change, so every expectation here depends on the
// line above it.
TEST_F(MenuTest, EnableAndCheckReportThePreviousState) {
    EXPECT_EQ(EnableMenuItem(popup, 32768, MF_BYCOMMAND | MF_GRAYED), BOOL(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(popup, 32768, MF_BYCOMMAND | MF_ENABLED), BOOL(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(popup, 1, MF_BYPOSITION | MF_DISABLED), BOOL(MF_ENABLED));
    // Position 1 and command 32769 are the same item, so the change made by position is seen by
    // command.
    EXPECT_EQ(GetMenuState(popup, 32769, MF_BYCOMMAND), UINT(MF_DISABLED));
    // An unknown id gives -1, which cannot be mistaken for MF_ENABLED, whose value is 0.
    EXPECT_EQ(EnableMenuItem(popup, 4242, MF_BYCOMMAND | MF_GRAYED), -1);
    // Command 32785 lies in the volume submenu and is reached from the popup by its id.
    EXPECT_EQ(CheckMenuItem(popup, 32785, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(popup, 32785, MF_BYCOMMAND | MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(popup, 4242, MF_BYCOMMAND), DWORD(-1));
}

TEST_F(MenuTest, StaleHandlesAreRefused) {
    HMENU made = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(made, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "sub"));
    // Destroying a menu also destroys the submenus attached to it, so both handles are stale from
    // here on.
    ASSERT_TRUE(DestroyMenu(made));
    // Four kinds of bad handle: a destroyed menu, a submenu destroyed with its parent, a value
    // that was never a handle, and null.
    for (HMENU stale : {made, sub, reinterpret_cast<HMENU>(0x7777), static_cast<HMENU>(nullptr)}) {
        SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(stale));
        EXPECT_FALSE(IsMenu(stale));
        // The count is -1 and not 0, so a bad handle differs from an empty menu.
        EXPECT_EQ(GetMenuItemCount(stale), -1);
        EXPECT_FALSE(AppendMenuA(stale, MF_STRING, 1, "x"));
        EXPECT_FALSE(DeleteMenu(stale, 0, MF_BYPOSITION));
        EXPECT_EQ(GetMenuItemID(stale, 0), UINT(-1));
        EXPECT_EQ(GetMenuState(stale, 0, MF_BYPOSITION), UINT(-1));
        EXPECT_EQ(GetSubMenu(stale, 0), nullptr);
        EXPECT_FALSE(DestroyMenu(stale));
        EXPECT_FALSE(TrackPopupMenu(stale, TPM_RETURNCMD, 10, 10, 0, owner, nullptr));
    }
    // The refused TrackPopupMenu calls opened nothing, so no modal event was recorded.
    EXPECT_TRUE(desktop.modalEvents().empty());
}
