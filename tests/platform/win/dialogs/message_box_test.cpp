// Message boxes: recorded with caption and text, the default caption, closed by Enter, Esc
// and a click on the button, modal over their owner, beeping for icon boxes, and how they
// look.
#include "tests/platform/win/dialogs/dialog_fixture.h"

#include "platform/base/codepage.h"

using kavo::test::DialogTest;
using kavo::win::ModalEvent;

namespace {

// Returns the window of the latest modal event, or null when none was recorded. The event keeps
// the handle after the box closes, so callers can also use it to check that the window is gone.
HWND shownBox(const kavo::test::Desktop& desktop) {
    const auto& events = desktop.modalEvents();
    return events.empty() ? nullptr : events.back().window;
}

} // namespace

TEST_F(DialogTest, MessageBoxIsRecordedWithCaptionAndText) {
    // Answers both boxes with IDOK, so no key or click is needed to make MessageBoxA return.
    desktop.setResponder([](const ModalEvent&) { return std::optional<INT_PTR>(IDOK); });
    EXPECT_EQ(MessageBoxA(owner, "Send Error\n", nullptr, MB_OK), IDOK);
    EXPECT_EQ(MessageBoxA(owner, "two\r\nlines", "NORVELLE - Player", MB_OK | MB_ICONEXCLAMATION),
              IDOK);
    const auto& events = desktop.modalEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, ModalEvent::Kind::MessageBox);
    EXPECT_EQ(events[0].caption, kavo::win::kDefaultMessageBoxCaption);
    // The literal pins the caption itself; the line above would still pass if the constant
    // changed.
    EXPECT_EQ(events[0].caption, "Error");
    EXPECT_EQ(events[0].text, "Send Error\n");
    EXPECT_EQ(events[0].owner, owner);
    EXPECT_EQ(events[1].caption, "NORVELLE - Player");
    EXPECT_EQ(events[1].style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(desktop.messageBoxTexts(),
              (std::vector<std::string>{"Send Error\n", "two\r\nlines"}));
    // Only the box with an icon beeps, with its icon's sound.
    EXPECT_EQ(desktop.beeps(), std::vector<UINT>{MB_ICONEXCLAMATION});
    EXPECT_TRUE(IsWindowEnabled(owner));
    // No dialog-class window may be left over once both boxes have been answered.
    EXPECT_EQ(FindWindow("#32770", nullptr), nullptr);
}

TEST_F(DialogTest, MessageBoxClosesByEnterEscapeAndClick) {
    struct Case {
        const char* what;
        std::function<void(HWND)> answer;
    };
    // Esc is expected to give IDOK like the others, because a box with MB_OK has no Cancel button
    // to report.
    const Case cases[] = {
        {"Enter", [this](HWND) { desktop.key(VK_RETURN); }},
        {"Esc", [this](HWND) { desktop.key(VK_ESCAPE); }},
        {"click on the button",
         [this](HWND box) { desktop.click(centreOf(GetDlgItem(box, IDOK))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool ownerDisabled = false, centred = false;
        // Runs while MessageBoxA is blocked in its loop, so the owner's state and the box's
        // position are noted here and checked after the call returns.
        desktop.whenIdle([&] {
            HWND box = shownBox(desktop);
            ownerDisabled = !IsWindowEnabled(owner);
            POINT centre = centreOf(box);
            // Allows one pixel because centreOf halves with integer division: a box from 219 to
            // 420 has its centre at 319, not 320.
            centred = std::abs(centre.x - 320) <= 1 && std::abs(centre.y - 240) <= 1;
            c.answer(box);
        });
        EXPECT_EQ(MessageBoxA(owner, "text", "caption", MB_OK), IDOK);
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(centred) << "centred on the 640 x 480 screen";
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_FALSE(IsWindow(shownBox(desktop)));
    }
}

TEST_F(DialogTest, MessageBoxClickBesideTheButtonDoesNothing) {
    int clicks = 0;
    desktop.whenIdle([&] {
        HWND box = shownBox(desktop);
        RECT r;
        GetWindowRect(GetDlgItem(box, IDOK), &r);
        // Four pixels left of the button and level with it, so the point misses the button
        // narrowly.
        desktop.click({r.left - 4, r.top + 2});
        // Counts 1 only when the box still exists after the click. The Enter that follows then
        // closes it, as MessageBoxA would otherwise keep waiting.
        clicks += IsWindow(box) ? 1 : 0;
        desktop.key(VK_RETURN);
    });
    EXPECT_EQ(MessageBoxA(nullptr, "text", nullptr, MB_OK), IDOK);
    EXPECT_EQ(clicks, 1) << "the box stays open after a click beside its button";
}

TEST_F(DialogTest, MessageBoxLooksLikeTheClassicBox) {
    struct Case {
        const char* name;
        UINT type;
    };
    // The A function takes code page bytes, so the UTF-8 literal is converted first. The \r\n
    // makes a second line, which the height check at the end relies on.
    const std::string text = kavo::utf8ToCp949("플레이어 생성 중 에러가 발생했습니다.\r\n본 "
                                               "서비스는 Windows Media Player가 설치되어 있어야 "
                                               "이용가능합니다 0");
    for (const Case& c :
         {Case{"message_box", MB_OK}, Case{"message_box_icon", MB_OK | MB_ICONERROR}}) {
        SCOPED_TRACE(c.name);
        RECT boxRect{}, buttonRect{};
        COLORREF face = 0;
        desktop.whenIdle([&] {
            HWND box = shownBox(desktop);
            GetWindowRect(box, &boxRect);
            GetWindowRect(GetDlgItem(box, IDOK), &buttonRect);
            // Samples the background near the lower left corner, just inside the frame.
            face = desktop.color(boxRect.left + 6, boxRect.bottom - 6);
            // Both the picture and the measurements have to be taken before Enter, which destroys
            // the box.
            desktop.savePng(c.name);
            desktop.key(VK_RETURN);
        });
        MessageBoxA(owner, text.c_str(), "NORVELLE - Player", c.type);
        EXPECT_EQ(face, GetSysColor(COLOR_BTNFACE));
        // Compares the parts of the box with each other instead of fixing exact pixel sizes, so
        // the same checks serve the box with and without an icon.
        EXPECT_GT(boxRect.right - boxRect.left, buttonRect.right - buttonRect.left);
        EXPECT_LT(buttonRect.bottom, boxRect.bottom);
        EXPECT_GT(buttonRect.top, boxRect.top + 40) << "two lines of text above the button";
    }
}
