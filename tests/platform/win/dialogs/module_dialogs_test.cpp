// The control module's own templates built by the dialog manager: the keyboard help and the
// About box run modally and close by OK and Esc, the property page and the panel open as
// child dialogs with every item of their templates.
#include "tests/platform/win/dialogs/dialog_fixture.h"

#include "platform/base/codepage.h"

using kavo::test::DialogTest;

namespace {

constexpr int kAbout = 1, kPropertyPage = 200, kKeyHelp = 207, kPanel = 211;

int countChildren(HWND hwnd) {
    int n = 0;
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        ++n;
    return n;
}

} // namespace

TEST_F(DialogTest, KeyHelpAndAboutBoxCloseByOkAndEscape) {
    struct Case {
        const char* name;
        int resource;
        int key;
        INT_PTR result;
    };
    const Case cases[] = {
        {"key_help", kKeyHelp, VK_RETURN, IDOK},
        {"key_help_escape", kKeyHelp, VK_ESCAPE, IDCANCEL},
        {"about_box", kAbout, VK_RETURN, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int statics = 0;
        desktop.whenIdle([&] {
            HWND dialog = desktop.modalEvents().back().window;
            statics = countChildren(dialog);
            desktop.savePng(c.name);
            desktop.key(c.key);
        });
        EXPECT_EQ(DialogBoxParamA(instance(), MAKEINTRESOURCE(c.resource), owner, dialogProc, 0),
                  c.result);
        EXPECT_EQ(statics, c.resource == kKeyHelp ? 14 : 4);
        EXPECT_EQ(desktop.modalEvents().back().resourceId, c.resource);
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
    EXPECT_EQ(desktop.modalEvents()[0].caption, kavo::utf8ToCp949("NORVELLE - 보라미"));
}

TEST_F(DialogTest, PropertyPageAndPanelOpenAsChildDialogs) {
    HWND page =
        CreateDialogParamA(instance(), MAKEINTRESOURCE(kPropertyPage), owner, dialogProc, 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(countChildren(page), 1);
    RECT text = rectInParent(GetWindow(page, GW_CHILD));
    RECT want{7, 25, 7 + 229, 25 + 16};
    MapDialogRect(page, &want);
    EXPECT_TRUE(EqualRect(&text, &want));
    DestroyWindow(page);

    // Every class the panel names exists: its 49 items are made.
    HWND panel = CreateDialogParamA(instance(), MAKEINTRESOURCE(kPanel), owner, dialogProc, 0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(countChildren(panel), 49);
    char name[32] = {};
    GetClassName(GetDlgItem(panel, 227), name, sizeof name);
    EXPECT_STREQ(name, "msctls_trackbar32");
    GetClassName(GetDlgItem(panel, 239), name, sizeof name);
    EXPECT_STREQ(name, "ComboBox");
    EXPECT_TRUE(IsChild(owner, panel));
    DestroyWindow(panel);
}

// WM_INITDIALOG answering TRUE gives the offered control the focus whether or not the template
// has WS_VISIBLE: the panel's template does not, and its first tab stop, button 206, has the
// focus once it is made. FALSE leaves the focus where it was; a control the procedure
// disabled passes it on to the next tab stop.
TEST_F(DialogTest, HiddenChildDialogTakesTheFocusWhenInitialisationAnswersTrue) {
    struct Case {
        const char* what;
        std::function<INT_PTR(HWND)> init;
        int focused; // 0: the owner keeps it
    };
    const Case cases[] = {
        {"TRUE", [](HWND) { return TRUE; }, 206},
        {"FALSE", [](HWND) { return FALSE; }, 0},
        {"TRUE with the offered control disabled",
         [](HWND d) {
             EnableWindow(GetDlgItem(d, 206), FALSE);
             return TRUE;
         },
         208},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFocus(owner);
        s_onInit = c.init;
        HWND panel = CreateDialogParamA(instance(), MAKEINTRESOURCE(kPanel), owner, dialogProc, 0);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(IsWindowVisible(panel));
        EXPECT_EQ(GetFocus(), c.focused ? GetDlgItem(panel, c.focused) : owner);
        DestroyWindow(panel);
    }
    s_onInit = nullptr;
}
