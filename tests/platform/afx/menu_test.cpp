// CMenu over the platform's menus: a menu resource of the program, items added and removed
// at run time, and a tracked popup whose command reaches the owner's message table.
#include "platform/afx.h"
#include "platform/base/codepage.h"
#include "tests/support/desktop.h"

#include <gtest/gtest.h>

namespace {

// Every ID here has to match the program's menu resource, except kBookmarkItem, which the test
// adds itself at run time.
constexpr UINT kMenu = 200;
constexpr UINT kStart = 32768;
constexpr UINT kFullScreen = 32775;
constexpr UINT kBookmarkItem = 4000;

class MenuOwner : public CWnd {
public:
    // Counts deliveries, so a command that arrives twice fails the test just as a lost one does.
    int starts = 0;

protected:
    afx_msg void OnStart() { ++starts; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MenuOwner, CWnd)
ON_COMMAND(kStart, OnStart)
END_MESSAGE_MAP()

class MenuTest : public ::testing::Test {
protected:
    kavo::test::Desktop desktop{400, 300};
};

TEST_F(MenuTest, ResourceMenuIsEditedAndTrackedToACommand) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kMenu));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMenuItemCount(), 5u);
    // GetSubMenu goes by position, so the third entry of the popup has to be the one that opens a
    // submenu.
    CMenu* bookmarks = popup->GetSubMenu(2);
    ASSERT_NE(bookmarks, nullptr);
    EXPECT_TRUE(bookmarks->AppendMenu(MF_STRING, kBookmarkItem, "00:10:30"));
    EXPECT_EQ(bookmarks->GetMenuItemCount(), 3u);
    CString text;
    bookmarks->GetMenuString(kBookmarkItem, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "00:10:30");

    EXPECT_TRUE(popup->DeleteMenu(kFullScreen, MF_BYCOMMAND));
    EXPECT_EQ(popup->GetMenuItemCount(), 4u);
    // Four items remain at positions 0 to 3, so this reads the last one. Menu text is in code page
    // 949, and the UTF-8 literal is converted before comparing.
    popup->GetMenuString(3, text, MF_BYPOSITION);
    EXPECT_EQ(text.str(), kavo::utf8ToCp949("전체화면복구"));

    MenuOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 10, 10, 200, 150,
                               nullptr, nullptr));
    // The responder has to be in place before TrackPopupMenu, which asks it for the choice.
    // Returning kStart picks that command.
    desktop.setResponder([](const kavo::win::ModalEvent& e) -> std::optional<INT_PTR> {
        if (e.kind == kavo::win::ModalEvent::Kind::PopupMenu)
            return kStart;
        return std::nullopt;
    });
    EXPECT_TRUE(popup->TrackPopupMenu(TPM_RIGHTBUTTON, 60, 60, &owner));
    desktop.pump();
    EXPECT_EQ(owner.starts, 1);
    ASSERT_EQ(desktop.modalEvents().size(), 1u);
    EXPECT_EQ(desktop.modalEvents()[0].resourceId, int(kMenu));

    // DestroyMenu clears m_hMenu, so the handle is kept to ask about the old menu afterwards.
    HMENU handle = menu.m_hMenu;
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_EQ(menu.m_hMenu, nullptr);
    EXPECT_FALSE(IsMenu(handle));
    EXPECT_FALSE(menu.LoadMenu(999));
}

} // namespace
