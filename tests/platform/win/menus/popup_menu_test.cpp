// Tracked popup menus: submenus by mouse and by keys, the command arriving as WM_COMMAND or
// returned, dismissal sending nothing, placement on the screen, the responder choosing by
// text, and how an open menu with a submenu looks.
#include "tests/platform/win/menus/menu_fixture.h"

#include "platform/base/codepage.h"

using kavo::utf8ToCp949;
using kavo::test::MenuTest;
using Log = std::vector<std::string>;

namespace {

constexpr int kVolume = 4; // the submenu "볼륨": 크게, 작게, 음소거

POINT centre(RECT r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The centre of item `position` of open menu level `depth` (0 the root).
POINT itemPoint(std::size_t depth, int position) {
    // The list holds the open menu windows with the root first, so this works only while a menu is
    // open, that is, from inside a whenIdle step. A level that is not open or an item that has no
    // rectangle gives (-1, -1), a point off the screen.
    auto windows = kavo::win::openPopupMenuWindows();
    if (depth >= windows.size())
        return {-1, -1};
    auto r = kavo::win::popupMenuItemRect(windows[depth], position);
    return r ? centre(*r) : POINT{-1, -1};
}

// 0 when no menu is open, 1 for the root alone, 2 with a submenu beside it.
std::size_t openLevels() {
    return kavo::win::openPopupMenuWindows().size();
}

} // namespace

// TrackPopupMenu does not return until the menu has ended, so the input is queued with whenIdle
// beforehand and runs in order while the menu is open. The other tests here work the same way.
TEST_F(MenuTest, MouseOpensTheSubmenuAndAClickSendsItsCommand) {
    std::size_t levelsAfterHover = 0;
    desktop.whenIdle([&] { desktop.moveTo(itemPoint(0, kVolume)); });
    // This has to be a step of its own: the submenu's items have no position until the hover of
    // the step before has opened it.
    desktop.whenIdle([&] {
        levelsAfterHover = openLevels();
        desktop.click(itemPoint(1, 1)); // 작게
    });
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, 100, 80, 0, owner, nullptr));
    EXPECT_EQ(levelsAfterHover, 2u);
    EXPECT_EQ(openLevels(), 0u);
    // WM_INITMENUPOPUP comes twice, once for the root and once for the submenu. The command
    // follows WM_EXITMENULOOP, so the owner handles it when the menu is no longer running.
    EXPECT_EQ(takeLog(), (Log{"WM_ENTERMENULOOP", "WM_INITMENUPOPUP", "WM_INITMENUPOPUP",
                              "WM_EXITMENULOOP", "WM_COMMAND 32784"}));
    const auto& event = desktop.modalEvents().back();
    EXPECT_EQ(event.kind, kavo::win::ModalEvent::Kind::PopupMenu);
    EXPECT_EQ(event.resourceId, kavo::test::kContextMenu);
    EXPECT_EQ(event.owner, owner);
}

TEST_F(MenuTest, RightButtonChoosesOnlyWithTpmRightButton) {
    // The lambda looks up the item's position when it runs, not when it is queued, because no menu
    // is open at that time.
    auto rightClickStop = [this] {
        desktop.press(itemPoint(0, 2), kavo::display::MouseButton::Right);
        desktop.release(itemPoint(0, 2), kavo::display::MouseButton::Right);
    };
    // Without the flag the release chooses nothing and Esc ends the menu.
    desktop.whenIdle(rightClickStop);
    desktop.whenIdle([&] { desktop.key(VK_ESCAPE); });
    TrackPopupMenu(popup, TPM_LEFTBUTTON, 100, 80, 0, owner, nullptr);
    EXPECT_EQ(commands(), Log{});
    // No Esc is queued this time, because the release itself is expected to choose position 2,
    // command 32770, and end the menu. The commands() call above has already cleared the first
    // run's log.
    desktop.whenIdle(rightClickStop);
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, 100, 80, 0, owner, nullptr);
    EXPECT_EQ(commands(), Log{"WM_COMMAND 32770"});
}

TEST_F(MenuTest, ReleaseAtTheOpeningPointChoosesNothing) {
    // The menu opens under the pressed right button; its release on the frame is not a choice.
    desktop.whenIdle([&] { desktop.release({100, 80}, kavo::display::MouseButton::Right); });
    // The release leaves the menu open, so Esc is needed for TrackPopupMenu to return.
    desktop.whenIdle([&] { desktop.key(VK_ESCAPE); });
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, 100, 80, 0, owner, nullptr);
    EXPECT_EQ(commands(), Log{});
}

TEST_F(MenuTest, KeysWalkIntoTheSubmenuAndChoose) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        const char* command;
    };
    // An opened submenu starts with its first item selected, so Enter twice gives 32783 and one
    // Down more gives 32784. After Left the selection is on 볼륨 again, and Up skips the separator
    // to 32770. Six times Up visits 12, 11, 10, 9, 8 and 6, with the separator at 7 skipped; after
    // Esc, Down goes from 6 to 8, command 32775.
    const Case cases[] = {
        // Down four times: 시작, 일시정지, 정지, (the separator is skipped) 볼륨.
        {"Right opens, Down, Enter",
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN},
         "WM_COMMAND 32784"},
        {"Enter opens the submenu",
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_RETURN},
         "WM_COMMAND 32783"},
        {"Left closes it again",
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN},
         "WM_COMMAND 32770"},
        {"Up wraps to the last item", {VK_UP, VK_RETURN}, "WM_COMMAND 32786"},
        {"Esc in the submenu closes only it",
         {VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_RIGHT, VK_ESCAPE, VK_DOWN, VK_RETURN},
         "WM_COMMAND 32775"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One step for each key, so a key is handled before the next one arrives. The key is
        // captured by value because the steps run after this loop has ended.
        for (int key : c.keys)
            desktop.whenIdle([this, key] { desktop.key(key); });
        EXPECT_TRUE(TrackPopupMenu(popup, TPM_RIGHTBUTTON, 100, 80, 0, owner, nullptr));
        EXPECT_EQ(commands(), Log{c.command});
    }
}

// The character after "&" is the mnemonic: "-" for 5000 and "<" for 5001. Both texts contain "-",
// so typing it must pick by the marked character and not by any match in the text. The typed
// character chooses at once, without Enter.
TEST_F(MenuTest, MnemonicChoosesTheJumpItem) {
    ASSERT_TRUE(AppendMenuA(popup, MF_STRING, 5000, utf8ToCp949("30초후이동  &->").c_str()));
    ASSERT_TRUE(AppendMenuA(popup, MF_STRING, 5001, utf8ToCp949("30초전이동  &<-").c_str()));
    desktop.whenIdle([&] { desktop.type("-"); });
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, 100, 80, 0, owner, nullptr);
    EXPECT_EQ(commands(), Log{"WM_COMMAND 5000"});
    desktop.whenIdle([&] { desktop.type("<"); });
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, 100, 80, 0, owner, nullptr);
    EXPECT_EQ(commands(), Log{"WM_COMMAND 5001"});
}

TEST_F(MenuTest, DismissedMenuSendsNothing) {
    struct Case {
        const char* what;
        std::function<void()> dismiss;
    };
    const Case cases[] = {
        {"Esc", [this] { desktop.key(VK_ESCAPE); }},
        {"click outside",
         [this] {
             desktop.click({600, 400});
         }},
        {"right click outside",
         [this] {
             desktop.rightClick({600, 400});
         }},
    };
    // Each way of dismissing is tried twice, and its step is queued again for the second menu.
    // With TPM_RETURNCMD the result is 0. Without it the result is TRUE even though nothing was
    // chosen, so only the empty command log shows the dismissal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop.whenIdle(c.dismiss);
        EXPECT_EQ(
            TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, 100, 80, 0, owner, nullptr), 0);
        desktop.whenIdle(c.dismiss);
        EXPECT_TRUE(TrackPopupMenu(popup, TPM_RIGHTBUTTON, 100, 80, 0, owner, nullptr));
        EXPECT_EQ(commands(), Log{});
        EXPECT_EQ(openLevels(), 0u);
    }
}

// The click on the grayed item must neither choose it nor close the menu, since the keys after it
// still have to reach the open menu. The command in the end is 32769, from position 1, the item
// after the grayed one.
TEST_F(MenuTest, GrayedItemsCannotBeChosen) {
    EnableMenuItem(popup, 32768, MF_BYCOMMAND | MF_GRAYED);
    desktop.whenIdle([&] { desktop.click(itemPoint(0, 0)); });
    desktop.whenIdle([&] { desktop.key(VK_DOWN); });
    desktop.whenIdle([&] { desktop.key(VK_RETURN); }); // the grayed item is selected: nothing
    desktop.whenIdle([&] { desktop.key(VK_DOWN); });
    desktop.whenIdle([&] { desktop.key(VK_RETURN); });
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, 100, 80, 0, owner, nullptr);
    EXPECT_EQ(commands(), Log{"WM_COMMAND 32769"});
}

TEST_F(MenuTest, ReturnCommandPostsNothingAndNoNotifySendsNothing) {
    desktop.whenIdle([&] { desktop.click(itemPoint(0, 1)); });
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 100, 80, 0, owner, nullptr), 32769);
    Log log = takeLog();
    // Only the command must be missing; the menu loop notifications may still be in this log.
    // Taking the log also empties it for the second run.
    EXPECT_EQ(std::count(log.begin(), log.end(), "WM_COMMAND 32769"), 0);
    desktop.whenIdle([&] { desktop.click(itemPoint(0, 1)); });
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY, 100, 80, 0, owner, nullptr),
              32769);
    // TPM_NONOTIFY silences the loop and popup notifications too, so the log is completely empty
    // while the id is still returned.
    EXPECT_EQ(takeLog(), Log{});
}

// Opens the menu close to the edges of the 640 by 480 screen and measures the root and its submenu
// while both are open.
TEST_F(MenuTest, MenuStaysOnTheScreen) {
    struct Case {
        const char* what;
        POINT at;
    };
    for (const Case& c : {Case{"bottom right corner", {635, 475}}, Case{"left edge low", {2, 470}},
                          Case{"top left", {0, 0}}}) {
        SCOPED_TRACE(c.what);
        // Both start empty, so a menu that never opened fails the width check below instead of
        // passing as a rectangle at the origin.
        RECT root{}, sub{};
        desktop.whenIdle([&] { desktop.moveTo(itemPoint(0, kVolume)); });
        desktop.whenIdle([&] {
            auto windows = kavo::win::openPopupMenuWindows();
            GetWindowRect(windows[0], &root);
            if (windows.size() > 1)
                GetWindowRect(windows[1], &sub);
            // This Esc closes the submenu; the one queued below closes the root.
            desktop.key(VK_ESCAPE);
        });
        desktop.whenIdle([&] { desktop.key(VK_ESCAPE); });
        TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, c.at.x, c.at.y, 0, owner, nullptr);
        for (RECT r : {root, sub}) {
            EXPECT_GE(r.left, 0);
            EXPECT_GE(r.top, 0);
            // The right and bottom edges of a RECT are exclusive, so 640 and 480 still lie within
            // the screen.
            EXPECT_LE(r.right, 640);
            EXPECT_LE(r.bottom, 480);
            EXPECT_GT(r.right - r.left, 0);
        }
        // The submenu opens beside the root, not over it.
        EXPECT_TRUE(sub.left >= root.right - 3 || sub.right <= root.left + 3);
    }
    // With room, the top-left corner is the point.
    desktop.whenIdle([&] {
        // The menu has to be measured inside the step, because its window is gone once
        // TrackPopupMenu returns.
        RECT r;
        GetWindowRect(kavo::win::openPopupMenuWindows()[0], &r);
        EXPECT_EQ(r.left, 100);
        EXPECT_EQ(r.top, 80);
        desktop.key(VK_ESCAPE);
    });
    TrackPopupMenu(popup, TPM_LEFTALIGN, 100, 80, 0, owner, nullptr);
}

TEST_F(MenuTest, ResponderChoosesByText) {
    // No input is queued here: the responder is asked about the opened menu and answers with a
    // command id. For other kinds of event it returns nullopt, which means it gives no answer.
    desktop.setResponder([](const kavo::win::ModalEvent& e) -> std::optional<INT_PTR> {
        if (e.kind != kavo::win::ModalEvent::Kind::PopupMenu)
            return std::nullopt;
        // The text belongs to an item of the volume submenu, which is found and chosen although
        // that submenu has not been opened.
        return kavo::win::findMenuCommand(kavo::win::menuOfPopupWindow(e.window),
                                          utf8ToCp949("음소거"));
    });
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_RIGHTBUTTON, 100, 80, 0, owner, nullptr));
    EXPECT_EQ(commands(), Log{"WM_COMMAND 32785"});
    // The recorded event's text contains the item texts in CP949.
    EXPECT_NE(desktop.modalEvents().back().text.find(utf8ToCp949("일시정지")), std::string::npos);
}

TEST_F(MenuTest, OpenMenuWithSubmenuLooksClassic) {
    // As the control shows it: jump items appended, one bookmark, full-screen item removed, a
    // grayed and a checked item.
    AppendMenuA(popup, MF_STRING, 5000, utf8ToCp949("30초후이동  &->").c_str());
    AppendMenuA(popup, MF_STRING, 5001, utf8ToCp949("30초전이동  &<-").c_str());
    AppendMenuA(GetSubMenu(popup, 6), MF_STRING, 4000, utf8ToCp949("00:01:05 들어가며").c_str());
    // This removes position 9, so the submenus at 4 and 6 stay where the code below looks for
    // them.
    DeleteMenu(popup, 32776, MF_BYCOMMAND);
    EnableMenuItem(popup, 32770, MF_BYCOMMAND | MF_GRAYED);
    CheckMenuItem(popup, 32785, MF_BYCOMMAND | MF_CHECKED);
    // Filled while the menu is on the screen and compared after it has closed.
    COLORREF highlight = 0, face = 0;
    desktop.whenIdle([&] { desktop.moveTo(itemPoint(0, kVolume)); });
    // A separate step, since item 2 of the submenu can be located only after the hover above has
    // opened it. That item is the checked one, 32785.
    desktop.whenIdle([&] { desktop.moveTo(itemPoint(1, 2)); });
    desktop.whenIdle([&] {
        POINT p = itemPoint(1, 2);
        // The highlight is sampled 20 pixels left of the centre of the selected item.
        highlight = desktop.color(p.x - 20, p.y);
        RECT r;
        GetWindowRect(kavo::win::openPopupMenuWindows()[0], &r);
        // The plain menu colour is sampled 5 pixels in from the root's lower left corner.
        face = desktop.color(r.left + 5, r.bottom - 5);
        // The picture has to be saved before Esc closes the submenu.
        desktop.savePng("popup_menu");
        desktop.key(VK_ESCAPE);
    });
    desktop.whenIdle([&] { desktop.key(VK_ESCAPE); });
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, 120, 60, 0, owner, nullptr);
    EXPECT_EQ(highlight, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(face, GetSysColor(COLOR_MENU));
    EXPECT_EQ(commands(), Log{});
}
