// The control module's templates as the window system builds them on the test desktop: the
// dialogs with their windows and texts (read back as code-page-949 text, as the control reads
// them), the panel's items with their classes and styles, and the right-button menu walked
// through its menu handle. The dialogs are saved as PNGs.
#include "tests/res/expected_resources.h"
#include "tests/res/res_module.h"
#include "tests/support/desktop.h"

#include <string>
#include <vector>

namespace kavo::res::test {
namespace {

constexpr char kOwnerClass[] = "KavoResOwner";

INT_PTR CALLBACK quietDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

std::string windowText(HWND hwnd) {
    char buffer[256] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

std::string className(HWND hwnd) {
    char buffer[64] = {};
    GetClassName(hwnd, buffer, sizeof buffer);
    return buffer;
}

std::vector<HWND> children(HWND parent) {
    std::vector<HWND> out;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        out.push_back(child);
    return out;
}

class ResourceWindows : public ResModule {
protected:
    void SetUp() override {
        ResModule::SetUp();
        InitCommonControls();
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = kOwnerClass;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClass(&wc);
        m_owner = CreateWindowEx(0, kOwnerClass, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_owner, nullptr);
        m_desktop.pump();
    }

    void TearDown() override {
        DestroyWindow(m_owner);
        ResModule::TearDown();
    }

    HWND createDialog(WORD id) {
        HWND dialog =
            CreateDialogParamA(handle(), MAKEINTRESOURCE(id), m_owner, quietDialogProc, 0);
        EXPECT_NE(dialog, nullptr) << "dialog " << id;
        return dialog;
    }

    // Shows the dialog, paints and writes the screen as <name>.png.
    void show(HWND dialog, const std::string& name) {
        ShowWindow(dialog, SW_SHOW);
        m_desktop.pump();
        EXPECT_FALSE(m_desktop.savePng(name).empty()) << name;
    }

    HWND owner() const { return m_owner; }

    kavo::test::Desktop m_desktop{800, 600};

private:
    HWND m_owner = nullptr;
};

TEST_F(ResourceWindows, KeyboardHelpShowsItsKoreanTexts) {
    HWND dialog = createDialog(207);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(windowText(dialog), "NORVELLE - \xBA\xB8\xB6\xF3\xB9\xCC"); // NORVELLE - 보라미
    std::vector<HWND> items = children(dialog);
    ASSERT_EQ(items.size(), std::size(kKeyHelpTexts));
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(windowText(items[i]), kKeyHelpTexts[i]) << "item " << i;
        EXPECT_EQ(className(items[i]), i + 1 < items.size() ? "Static" : "Button") << "item " << i;
    }
    EXPECT_EQ(GetDlgItem(dialog, IDOK), items.back());
    show(dialog, "keyboard_help");
    DestroyWindow(dialog);
}

TEST_F(ResourceWindows, AboutBoxAndPropertyPage) {
    HWND about = createDialog(1);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(windowText(about), "About KavoPlayerVer20 Control");
    EXPECT_EQ(children(about).size(), 4u);
    EXPECT_EQ(windowText(GetDlgItem(about, IDOK)), "OK");
    show(about, "about_box");
    // The icon static takes the icon's 32 × 32 and shows the grey tile with its play mark;
    // the cut corner lets the dialog's face show through.
    RECT icon{};
    GetWindowRect(children(about).front(), &icon);
    EXPECT_EQ(icon.right - icon.left, 32);
    EXPECT_EQ(icon.bottom - icon.top, 32);
    EXPECT_EQ(m_desktop.color(icon.left + 6, icon.top + 6), RGB(192, 192, 192));
    EXPECT_EQ(m_desktop.color(icon.left + 14, icon.top + 16), RGB(0, 0, 0));
    EXPECT_EQ(m_desktop.color(icon.left, icon.top), GetSysColor(COLOR_BTNFACE));
    DestroyWindow(about);

    HWND page = createDialog(200);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GetParent(page), owner());
    std::vector<HWND> items = children(page);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(
        windowText(items[0]),
        "TODO: Place controls to manipulate properties of KavoPlayerVer20 Control on this dialog.");
    show(page, "property_page");
    DestroyWindow(page);
}

TEST_F(ResourceWindows, ControlPanelBuildsEveryItemAndStartsHidden) {
    HWND panel = createDialog(211);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(IsWindowVisible(panel));
    EXPECT_EQ(children(panel).size(), std::size(kPanelItems));
    for (const PanelItem& expected : kPanelItems) {
        SCOPED_TRACE("item " + std::to_string(expected.id));
        HWND item = GetDlgItem(panel, expected.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(className(item), expected.windowClass);
        // A combo box hands its scroll-bar styles to its list and drops them itself; a
        // dialog item's WS_BORDER becomes its client edge.
        DWORD handedOn =
            expected.windowClass == std::string("ComboBox") ? WS_VSCROLL | WS_HSCROLL : 0;
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(item, GWL_STYLE)),
                  expected.style & ~(handedOn | WS_BORDER));
        EXPECT_EQ((GetWindowLongA(item, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0,
                  (expected.style & WS_BORDER) != 0);
    }
    DestroyWindow(panel);
}

void walk(HMENU menu, int depth, std::vector<MenuRow>& rows) {
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        char text[128] = {};
        GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
        if (HMENU submenu = GetSubMenu(menu, position)) {
            rows.push_back({depth, MenuRow::Kind::Popup, text, 0});
            walk(submenu, depth + 1, rows);
        } else if (GetMenuState(menu, position, MF_BYPOSITION) & MF_SEPARATOR) {
            rows.push_back({depth, MenuRow::Kind::Separator, "", 0});
        } else {
            rows.push_back({depth, MenuRow::Kind::Command, text,
                            static_cast<WORD>(GetMenuItemID(menu, position))});
        }
    }
}

TEST_F(ResourceWindows, ContextMenuLoadsWithItsItemsInOrder) {
    HMENU menu = LoadMenuA(handle(), MAKEINTRESOURCE(202));
    ASSERT_NE(menu, nullptr);
    std::vector<MenuRow> rows;
    walk(menu, 0, rows);
    ASSERT_EQ(rows.size(), std::size(kMenuRows));
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], kMenuRows[i]) << "entry " << i;
    // The control finds the bookmark submenu by its position in the popup.
    HMENU bookmarks = GetSubMenu(GetSubMenu(menu, 0), 6);
    ASSERT_NE(bookmarks, nullptr);
    EXPECT_EQ(GetMenuItemID(bookmarks, 0), 32779u);
    DestroyMenu(menu);
}

} // namespace
} // namespace kavo::res::test
