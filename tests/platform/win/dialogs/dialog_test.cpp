// Dialogs from templates: dialog units in the template's font, modal loops ended by keys and
// by the responder, the focus after WM_INITDIALOG and Tab, a child dialog in its parent,
// the background brush, item helpers, and templates that cannot be built.
#include "platform/win/loop.h"
#include "tests/platform/win/dialogs/dialog_fixture.h"

#include "platform/base/codepage.h"

#include <string>

using kavo::test::DialogTest;

namespace {

// Resource identifiers of the test program's templates. The last two hold an item that cannot be
// made: kBadClass then fails as a whole, while kNoFail still comes up without that item.
constexpr int kGulimChe = 100, kSansSerif = 101, kField = 102, kChildPanel = 110, kBadClass = 120,
              kNoFail = 121;

// The base units by Windows' rule, measured here with a font made as a template asks.
SIZE expectedBaseUnits(const std::string& faceUtf8, int points) {
    // The A functions take text in the code page, so the UTF-8 face name is converted first;
    // unconverted, the Korean name would not match its font and the units could be wrong.
    std::string face = kavo::utf8ToCp949(faceUtf8);
    // A negative height asks for the character height without internal leading: 8 points give -11,
    // as 8 × 96 / 72 = 10.67 is rounded.
    HFONT font = CreateFontA(-MulDiv(points, 96, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, 0, 0, 0, 0, face.c_str());
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    SIZE letters{};
    GetTextExtentPoint32A(hdc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52,
                          &letters);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    SelectObject(hdc, old);
    DeleteDC(hdc);
    DeleteObject(font);
    // The average width of the 52 letters, rounded to nearest by halving after the division by 26:
    // an extent of 338 gives 13, then 14 / 2 = 7, where plain division by 52 would give 6.
    return {(letters.cx / 26 + 1) / 2, tm.tmHeight};
}

std::string text(HWND hwnd) {
    char buffer[256] = {};
    GetWindowText(hwnd, buffer, sizeof buffer);
    return buffer;
}

} // namespace

TEST_F(DialogTest, DialogUnitsBecomePixelsInTheTemplateFont) {
    struct Case {
        int resource;
        const char* face;
    };
    const Case cases[] = {{kGulimChe, "굴림체"}, {kSansSerif, "MS Sans Serif"}};
    SIZE seen[2]{};
    for (std::size_t i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.face);
        SIZE units = expectedBaseUnits(c.face, 8);
        seen[i] = units;
        HWND dialog =
            CreateDialogParamA(instance(), MAKEINTRESOURCE(c.resource), owner, dialogProc, 0);
        ASSERT_NE(dialog, nullptr);

        RECT client;
        GetClientRect(dialog, &client);
        // A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the
        // base height. Base units of 6 × 13, for example, turn the template's 160 × 80 into 240 ×
        // 130 pixels.
        EXPECT_EQ(client.right, MulDiv(160, units.cx, 4));
        EXPECT_EQ(client.bottom, MulDiv(80, units.cy, 8));

        // Items: x, y, cx, cy with each edge converted on its own.
        struct Item {
            int id, x, y, cx, cy;
        };
        for (Item item :
             {Item{11, 7, 40, 40, 14}, Item{12, 57, 40, 40, 14}, Item{IDOK, 103, 59, 50, 14}}) {
            RECT r = rectInParent(GetDlgItem(dialog, item.id));
            // Position and size are converted separately and then added, not the far edge as a
            // whole. With units of 6 × 13, item 11 goes from x = 10.5, rounded to 11, to 11 + 60 =
            // 71, and from y = 65 to 65 + 23 = 88.
            RECT want{MulDiv(item.x, units.cx, 4), MulDiv(item.y, units.cy, 8),
                      MulDiv(item.x, units.cx, 4) + MulDiv(item.cx, units.cx, 4),
                      MulDiv(item.y, units.cy, 8) + MulDiv(item.cy, units.cy, 8)};
            EXPECT_TRUE(EqualRect(&r, &want))
                << "item " << item.id << ": " << r.left << "," << r.top << "," << r.right << ","
                << r.bottom << " instead of " << want.left << "," << want.top << "," << want.right
                << "," << want.bottom;
        }

        // Item 11 given by its edges instead of a size: 7 + 40 = 47 and 40 + 14 = 54.
        // MapDialogRect converts the far edges directly, and for this item both ways must end on
        // the same pixels.
        RECT mapped{7, 40, 47, 54};
        ASSERT_TRUE(MapDialogRect(dialog, &mapped));
        RECT first = rectInParent(GetDlgItem(dialog, 11));
        EXPECT_TRUE(EqualRect(&mapped, &first));

        // Every item got the dialog's font.
        auto font = SendMessage(dialog, WM_GETFONT, 0, 0);
        EXPECT_NE(font, 0);
        EXPECT_EQ(SendMessage(GetDlgItem(dialog, 12), WM_GETFONT, 0, 0), font);
        DestroyWindow(dialog);
    }
    // The two faces differ, so a dialog that ignored its font would fail one of them.
    EXPECT_FALSE(seen[0].cx == seen[1].cx && seen[0].cy == seen[1].cy)
        << "both fonts give " << seen[0].cx << " x " << seen[0].cy;
}

TEST_F(DialogTest, DialogClassAndCaption) {
    HWND dialog = CreateDialogParamA(instance(), MAKEINTRESOURCE(kGulimChe), owner, dialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    char name[32] = {};
    GetClassName(dialog, name, sizeof name);
    EXPECT_STREQ(name, "#32770");
    EXPECT_EQ(text(dialog), kavo::utf8ToCp949("굴림체 대화상자"));
    EXPECT_EQ(text(GetDlgItem(dialog, IDOK)), kavo::utf8ToCp949("확인"));
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);
    EXPECT_FALSE(IsWindowVisible(dialog)) << "the template has no WS_VISIBLE";
    // WM_INITDIALOG is sent during creation, so it has been counted without any message being
    // pumped.
    EXPECT_EQ(s_initCount, 1);
    EXPECT_EQ(GetWindowLongPtr(dialog, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(&dialogProc));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, ModalDialogEndsByEnterAndEscapeAndReenablesItsOwner) {
    struct Case {
        const char* what;
        int key;
        INT_PTR result;
    };
    for (const Case& c : {Case{"Enter", VK_RETURN, IDOK}, Case{"Esc", VK_ESCAPE, IDCANCEL}}) {
        SCOPED_TRACE(c.what);
        bool ownerDisabled = false;
        HWND shown = nullptr;
        // Queued before DialogBoxParamA because that call does not return until the dialog ends;
        // the step runs inside its loop. What holds just while the dialog lives, such as the
        // disabled owner and the active window, has to be noted there and checked afterwards.
        desktop.whenIdle([&] {
            ownerDisabled = !IsWindowEnabled(owner);
            shown = GetActiveWindow();
            desktop.key(c.key);
        });
        INT_PTR result = DialogBoxParamA(instance(), MAKEINTRESOURCE(kField), owner, dialogProc, 0);
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(ownerDisabled) << "the owner takes no input while the dialog runs";
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_FALSE(IsWindow(shown)) << "the dialog is destroyed when it ends";
        ASSERT_FALSE(desktop.modalEvents().empty());
        const auto& event = desktop.modalEvents().back();
        EXPECT_EQ(event.kind, kavo::win::ModalEvent::Kind::Dialog);
        EXPECT_EQ(event.resourceId, kField);
        EXPECT_EQ(event.owner, owner);
        EXPECT_EQ(event.window, shown);
    }
}

TEST_F(DialogTest, TheLoopsMessageFilterSeesKeysOfAModalDialogFirst) {
    int filtered = 0;
    kavo::win::setMessageFilter([&](MSG& msg) {
        if (msg.message != WM_KEYDOWN || msg.wParam != VK_ESCAPE)
            return false;
        ++filtered;
        return true; // swallowed: the dialog never sees this Esc
    });
    // Esc has to be swallowed and leave the dialog open for Enter in the next idle step. Had it
    // come through, the result would be IDCANCEL.
    desktop.whenIdle([&] { desktop.key(VK_ESCAPE); });
    desktop.whenIdle([&] { desktop.key(VK_RETURN); });
    INT_PTR result = DialogBoxParamA(instance(), MAKEINTRESOURCE(kField), owner, dialogProc, 0);
    // The filter is held outside this test and refers to the local variable filtered, so it must
    // be removed before the test returns.
    kavo::win::setMessageFilter(nullptr);
    EXPECT_EQ(filtered, 1);
    EXPECT_EQ(result, IDOK);
}

TEST_F(DialogTest, EnterInAFieldPressesTheDefaultButton) {
    // The field has the focus and keeps characters; Enter still goes to the default button.
    int focused = 0;
    s_onInit = [](HWND) { return TRUE; };
    desktop.whenIdle([&] {
        focused = GetDlgCtrlID(GetFocus());
        desktop.key(VK_RETURN);
    });
    EXPECT_EQ(DialogBoxParamA(instance(), MAKEINTRESOURCE(kField), owner, dialogProc, 0), IDOK);
    EXPECT_EQ(focused, 13);
}

TEST_F(DialogTest, EnterPressesTheFocusedPushButton) {
    // With the focus on button 12, Enter clicks it rather than the default button.
    int clicked = 0;
    // FALSE tells the dialog manager that the focus is already set; TRUE would make it move the
    // focus to the first tab stop.
    s_onInit = [](HWND dialog) {
        SetFocus(GetDlgItem(dialog, 12));
        return FALSE;
    };
    desktop.whenIdle([&] {
        clicked = GetDlgCtrlID(GetFocus());
        desktop.key(VK_RETURN); // clicks 12, which the procedure ignores
    });
    // Each step waits for the dialog to handle the one before: Enter on 12 leaves it open, Tab
    // moves to OK, and the last Enter ends it with IDOK.
    desktop.whenIdle([&] { desktop.key(VK_TAB); }); // to OK
    desktop.whenIdle([&] { desktop.key(VK_RETURN); });
    INT_PTR result = DialogBoxParamA(instance(), MAKEINTRESOURCE(kSansSerif), owner, dialogProc, 0);
    EXPECT_EQ(clicked, 12);
    EXPECT_EQ(result, IDOK);
}

TEST_F(DialogTest, ResponderAnswersAModalDialogAfterItsInitialisation) {
    // Gives an answer just when the dialog is already visible; nullopt leaves an event to the
    // ordinary handling. No key is queued in this test, so 42 has to come from here, passed
    // through as the result of DialogBoxParamA.
    desktop.setResponder([](const kavo::win::ModalEvent& e) -> std::optional<INT_PTR> {
        if (e.kind == kavo::win::ModalEvent::Kind::Dialog && IsWindowVisible(e.window))
            return 42;
        return std::nullopt;
    });
    EXPECT_EQ(DialogBoxParamA(instance(), MAKEINTRESOURCE(kSansSerif), owner, dialogProc, 0), 42);
    EXPECT_EQ(s_initCount, 1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(desktop.modalEvents().back().caption, "Sans Serif dialog");
}

TEST_F(DialogTest, InitDialogFocusAndTabOrder) {
    struct Case {
        const char* what;
        std::function<INT_PTR(HWND)> init;
        int focused;
    };
    const Case cases[] = {
        {"TRUE focuses the first tab stop", [](HWND) { return TRUE; }, 11},
        {"FALSE keeps the focus the procedure set",
         [](HWND d) {
             SetFocus(GetDlgItem(d, IDOK));
             return FALSE;
         },
         IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_onInit = c.init;
        std::vector<int> order;
        // Each step runs when the dialog's loop has handled the input of the one before.
        auto note = [&] { order.push_back(GetDlgCtrlID(GetFocus())); };
        // Every step notes the focus before it sends its key, so an entry shows the effect of the
        // previous key: the start, after each of three Tabs, and after Shift+Tab, five in all.
        for (int i = 0; i < 3; ++i)
            desktop.whenIdle([&] {
                note();
                desktop.key(VK_TAB);
            });
        desktop.whenIdle([&] {
            note();
            desktop.chord(VK_SHIFT, VK_TAB);
        });
        desktop.whenIdle([&] {
            note();
            desktop.key(VK_ESCAPE);
        });
        DialogBoxParamA(instance(), MAKEINTRESOURCE(kGulimChe), owner, dialogProc, 0);
        ASSERT_EQ(order.size(), 5u);
        EXPECT_EQ(order[0], c.focused);
        // The tab stops in template order, wrapping: 11, 12, OK; the plain button is skipped.
        std::vector<int> cycle = {11, 12, IDOK};
        // For a start on 11 the noted order is 11, 12, OK, 11, OK; for a start on OK it is OK, 11,
        // 12, OK, 12. Three Tabs come full circle, and in a cycle of three going back one is the
        // same as going on two, hence at + 2 for Shift+Tab.
        auto at = std::find(cycle.begin(), cycle.end(), c.focused) - cycle.begin();
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(order[std::size_t(i)], cycle[std::size_t((at + i) % 3)])
                << "after " << i << " tabs";
        EXPECT_EQ(order[4], cycle[std::size_t((at + 2) % 3)]) << "after Shift+Tab";
    }
}

TEST_F(DialogTest, ModelessChildDialogSitsInItsParentAtTheTemplatePosition) {
    HWND dialog =
        CreateDialogParamA(instance(), MAKEINTRESOURCE(kChildPanel), owner, dialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    // Here the owner argument becomes the parent, and the template's position counts from the
    // parent's client area. With base units of 6 × 13 the panel would sit at (18, 39) and measure
    // 180 × 65.
    EXPECT_EQ(GetParent(dialog), owner);
    EXPECT_TRUE(IsChild(owner, dialog));
    EXPECT_TRUE(IsWindowVisible(dialog));
    SIZE units = expectedBaseUnits("굴림체", 8);
    RECT r = rectInParent(dialog);
    EXPECT_EQ(r.left, MulDiv(12, units.cx, 4));
    EXPECT_EQ(r.top, MulDiv(24, units.cy, 8));
    EXPECT_EQ(r.right - r.left, MulDiv(120, units.cx, 4));
    EXPECT_EQ(r.bottom - r.top, MulDiv(40, units.cy, 8));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 21)) << "WM_INITDIALOG answered TRUE";
    EXPECT_TRUE(IsWindowEnabled(owner)) << "a modeless dialog leaves its parent enabled";
}

TEST_F(DialogTest, BackgroundComesFromCtlColorDlgElseButtonFace) {
    // The test owns the brush: the dialog paints with the handle the procedure returns, so it is
    // deleted after the last dialog is gone.
    HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
    struct Case {
        const char* what;
        std::function<INT_PTR(HDC)> answer;
        COLORREF color;
    };
    const Case cases[] = {
        {"default", nullptr, GetSysColor(COLOR_BTNFACE)},
        {"the procedure's brush", [green](HDC) { return reinterpret_cast<INT_PTR>(green); },
         RGB(0, 128, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_onCtlColor = c.answer;
        HWND dialog =
            CreateDialogParamA(instance(), MAKEINTRESOURCE(kChildPanel), owner, dialogProc, 0);
        ASSERT_NE(dialog, nullptr);
        desktop.pump();
        RECT r;
        GetWindowRect(dialog, &r);
        EXPECT_EQ(desktop.color(r.right - 3, r.bottom - 3), c.color);
        DestroyWindow(dialog);
        desktop.pump();
    }
    DeleteObject(green);
}

TEST_F(DialogTest, ItemTextAndNumbers) {
    HWND dialog = CreateDialogParamA(instance(), MAKEINTRESOURCE(kSansSerif), owner, dialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    struct Case {
        const char* text;
        BOOL isSigned;
        BOOL translated;
        UINT value;
    };
    // A minus sign counts just for signed reading, spaces around the number are allowed and
    // trailing letters are not. 4294967295 is the largest UINT, and one more overflows, which
    // reports failure and 0 rather than a wrapped value.
    const Case cases[] = {
        {"42", FALSE, TRUE, 42},
        {"-5", TRUE, TRUE, UINT(-5)},
        {"-5", FALSE, FALSE, 0},
        {"12a", TRUE, FALSE, 0},
        {"", TRUE, FALSE, 0},
        {" 7 ", FALSE, TRUE, 7},
        {"4294967295", FALSE, TRUE, 4294967295u},
        {"4294967296", FALSE, FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(SetDlgItemTextA(dialog, 12, c.text));
        // 2 is neither TRUE nor FALSE, so a call that left the flag unwritten would fail the check
        // below.
        BOOL translated = 2;
        EXPECT_EQ(GetDlgItemInt(dialog, 12, &translated, c.isSigned), c.value);
        EXPECT_EQ(translated, c.translated);
    }
    ASSERT_TRUE(SetDlgItemInt(dialog, 11, UINT(-30), TRUE));
    char buffer[8] = {};
    EXPECT_EQ(GetDlgItemTextA(dialog, 11, buffer, sizeof buffer), 3u);
    EXPECT_STREQ(buffer, "-30");
    // Item 99 does not exist. The buffer still holds -30 from the read above, so the empty string
    // afterwards shows that a failed read clears it.
    EXPECT_EQ(GetDlgItemTextA(dialog, 99, buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(SendDlgItemMessageA(dialog, 11, WM_GETTEXTLENGTH, 0, 0), 3);
    EXPECT_EQ(SendDlgItemMessageA(dialog, 99, WM_GETTEXTLENGTH, 0, 0), 0);
    // DM_GETDEFID packs two answers: the default button's identifier in the low word and, in the
    // high word, a flag that there is one.
    EXPECT_EQ(LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0)), IDOK);
    EXPECT_EQ(HIWORD(SendMessage(dialog, DM_GETDEFID, 0, 0)), DC_HASDEFID);
    DestroyWindow(dialog);
}

TEST_F(DialogTest, TemplatesThatCannotBeBuiltFailCleanly) {
    EXPECT_EQ(CreateDialogParamA(instance(), MAKEINTRESOURCE(999), owner, dialogProc, 0), nullptr);
    EXPECT_EQ(DialogBoxParamA(instance(), MAKEINTRESOURCE(999), owner, dialogProc, 0), -1);
    EXPECT_EQ(CreateDialogParamA(instance(), MAKEINTRESOURCE(kBadClass), owner, dialogProc, 0),
              nullptr);
    EXPECT_EQ(s_initCount, 0) << "WM_INITDIALOG is not sent to a dialog that failed";
    EXPECT_EQ(FindWindow("#32770", nullptr), nullptr) << "the failed dialog is gone";

    // This template tolerates the failure: item 30 is missing, while the dialog and its OK button
    // are built.
    HWND tolerant = CreateDialogParamA(instance(), MAKEINTRESOURCE(kNoFail), owner, dialogProc, 0);
    ASSERT_NE(tolerant, nullptr);
    EXPECT_EQ(GetDlgItem(tolerant, 30), nullptr);
    EXPECT_NE(GetDlgItem(tolerant, IDOK), nullptr);
    DestroyWindow(tolerant);

    EXPECT_EQ(EndDialog(owner, 1), FALSE) << "not a dialog";
}

// Dialog items are children: WS_POPUP goes, and WS_BORDER becomes a sunken client edge two
// pixels wide (the three-dimensional look), so an item of 30 x 16 has a 26 x 12 client area.
TEST_F(DialogTest, ItemsDropPopupAndTurnTheirBorderIntoAClientEdge) {
    kavo::kernel::DialogTemplate t;
    t.style = WS_POPUP | WS_VISIBLE;
    t.cx = 200;
    t.cy = 100;
    struct Item {
        int id;
        WORD windowClass;
        DWORD style;
        DWORD expectedStyle;
        DWORD expectedExStyle;
        SIZE client;
    };
    constexpr DWORD kVisibleChild = WS_CHILD | WS_VISIBLE;
    const Item items[] = {
        {207,
         kavo::kernel::kClassEdit,
         kVisibleChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
         kVisibleChild | WS_TABSTOP | ES_AUTOHSCROLL,
         WS_EX_CLIENTEDGE,
         {26, 12}},
        {208, kavo::kernel::kClassStatic, WS_POPUP | WS_VISIBLE, kVisibleChild, 0, {30, 16}},
        {209,
         kavo::kernel::kClassButton,
         kVisibleChild | BS_OWNERDRAW,
         kVisibleChild | BS_OWNERDRAW,
         0,
         {30, 16}},
    };
    for (const Item& item : items) {
        kavo::kernel::DialogItemTemplate entry;
        entry.style = item.style;
        entry.id = WORD(item.id);
        entry.windowClass.id = item.windowClass;
        t.items.push_back(entry);
    }
    std::vector<BYTE> bytes = kavo::kernel::encodeDialogTemplate(t);
    HWND dialog = CreateDialogIndirectParamA(
        instance(), reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), owner, dialogProc, 0);
    ASSERT_TRUE(dialog);
    for (const Item& item : items) {
        HWND control = GetDlgItem(dialog, item.id);
        ASSERT_TRUE(control) << item.id;
        // The items are given no size in the template; this fixed one in pixels makes the client
        // sizes independent of the dialog's font.
        MoveWindow(control, 10, 10, 30, 16, FALSE);
        EXPECT_EQ(DWORD(GetWindowLongPtr(control, GWL_STYLE)), item.expectedStyle) << item.id;
        // WS_EX_NOPARENTNOTIFY is expected on each of the items, so it is added here instead of in
        // the table.
        EXPECT_EQ(DWORD(GetWindowLongPtr(control, GWL_EXSTYLE)),
                  item.expectedExStyle | WS_EX_NOPARENTNOTIFY)
            << item.id;
        RECT client{};
        GetClientRect(control, &client);
        EXPECT_EQ(client.right, item.client.cx) << item.id;
        EXPECT_EQ(client.bottom, item.client.cy) << item.id;
    }
    DestroyWindow(dialog);
}

TEST_F(DialogTest, TemplateInMemory) {
    kavo::kernel::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | DS_SETFONT | DS_MODALFRAME;
    t.cx = 100;
    t.cy = 40;
    t.caption = u"memory";
    t.pointSize = 8;
    t.faceName = u"MS Sans Serif";
    kavo::kernel::DialogItemTemplate ok;
    // The button lacks the BS_DEFPUSHBUTTON style; as the dialog's one item and tab stop it must
    // still answer Enter with IDOK.
    ok.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    ok.x = 30, ok.y = 20, ok.cx = 40, ok.cy = 14;
    ok.id = IDOK;
    ok.windowClass.id = kavo::kernel::kClassButton;
    ok.text.name = u"OK";
    t.items.push_back(ok);
    std::vector<BYTE> bytes = kavo::kernel::encodeDialogTemplate(t);
    // Points into bytes, which therefore must neither change nor go away before the modal call
    // returns.
    auto* header = reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data());
    desktop.whenIdle([&] { desktop.key(VK_RETURN); });
    EXPECT_EQ(DialogBoxIndirectParamA(instance(), header, owner, dialogProc, 0), IDOK);
    EXPECT_EQ(desktop.modalEvents().back().caption, "memory");
    // A template from memory has no resource number, so the event reports 0.
    EXPECT_EQ(desktop.modalEvents().back().resourceId, 0);
}
