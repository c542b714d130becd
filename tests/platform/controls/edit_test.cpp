/*
 * Types, clicks, drags and pastes into edit controls on a test desktop, then checks the text, the
 * selection, the parent's notifications and the pixels. Offsets in the expectations are byte
 * offsets, so a Korean character counts as two. Two window procedures stand in for subclasses that
 * filter messages; each keeps the edit's own procedure in a global and passes on what it does not
 * drop. Positions inside the text are asked of the edit itself, which keeps the tests free of
 * assumptions about font widths. The last group compares the painting of a very long line with
 * that of a short one.
 */
#include "tests/platform/controls/control_fixture.h"
#include "tests/support/address_space.h"

#include <string>
#include <vector>

namespace kavo::controls::testing {
namespace {

// Helpers for a single edit: one to make it, one to read its selection and one to feed it raw
// bytes.
class EditTest : public ControlTest {
protected:
    // A style passed in replaces the default altogether, so a caller that still wants scrolling or
    // a border must name it again, as the password test does with ES_AUTOHSCROLL.
    HWND makeEdit(DWORD style = ES_AUTOHSCROLL | WS_BORDER) {
        return create(WC_EDIT, "", style | WS_TABSTOP, 20, 20, 200, 20, 207);
    }
    // Reads the selection through the two pointers, which give full 32-bit offsets; the message's
    // return value has just 16 bits for each end.
    std::pair<DWORD, DWORD> selection(HWND edit) {
        DWORD start = 0, end = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                    reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    // Sends the bytes straight to the edit, so a two-byte character arrives as two WM_CHAR
    // messages. Without the cast a byte such as 0xB0 would be sign-extended where char is signed,
    // and would arrive as a huge value.
    void typeBytes(HWND edit, const std::string& bytes) {
        for (char c : bytes) {
            SendMessage(edit, WM_CHAR, static_cast<unsigned char>(c), 0);
        }
    }
};

// A subclass that drops the messages given and passes on the rest.
WNDPROC g_original = nullptr;
// The messages to drop. They are filled in before the procedure below is installed.
UINT g_dropped[2] = {0, 0};

// A dropped message is answered with 0 and the edit never learns of it; the rest go through
// CallWindowProc to the procedure that was there before.
LRESULT CALLBACK droppingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_dropped[0] || message == g_dropped[1]) {
        return 0;
    }
    return CallWindowProc(g_original, hwnd, message, wParam, lParam);
}

TEST_F(EditTest, TypingSelectionAndCaretMovement) {
    HWND edit = makeEdit();
    m_desktop.click(centreOf(edit));
    ASSERT_EQ(GetFocus(), edit);
    EXPECT_EQ(s_log.count(EN_SETFOCUS), 1);

    m_desktop.type("hello");
    EXPECT_EQ(textOf(edit), "hello");
    EXPECT_EQ(s_log.count(EN_CHANGE), 5);
    // From the start, two steps with Shift select "he", and the J replaces both letters, which
    // turns "hello" into "Jllo".
    m_desktop.key(VK_HOME);
    m_desktop.chord(VK_SHIFT, VK_RIGHT);
    m_desktop.chord(VK_SHIFT, VK_RIGHT);
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(0), DWORD(2)));
    m_desktop.type("J");
    EXPECT_EQ(textOf(edit), "Jllo");
    // Backspace at the end leaves "Jll"; one step left puts the caret at 2, and Delete removes the
    // l after it. The caret stays at 2, now the end of "Jl".
    m_desktop.key(VK_END);
    m_desktop.key(VK_BACK);
    m_desktop.key(VK_LEFT);
    m_desktop.key(VK_DELETE);
    EXPECT_EQ(textOf(edit), "Jl");
    // With no pointers given, the answer comes packed in the result: start in the low word, end in
    // the high word.
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), LRESULT(MAKELONG(2, 2)));

    // An end of -1 stands for the end of the text, so this selects everything.
    SendMessage(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(0), DWORD(2)));
}

TEST_F(EditTest, TwoByteCharactersMoveAndDeleteWhole) {
    HWND edit = makeEdit();
    SetFocus(edit);
    typeBytes(edit, "a\xB0\xA1\xB3\xAA"); // a, 가, 나
    EXPECT_EQ(textOf(edit), "a\xB0\xA1\xB3\xAA");
    // The text is five bytes: a at 0, the first Korean character at 1 and 2, the second at 3 and
    // 4. One step left from 5 must therefore land on 3, and the next on 1.
    m_desktop.key(VK_LEFT);
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(3), DWORD(3)));
    m_desktop.chord(VK_SHIFT, VK_LEFT);
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(1), DWORD(3)));
    m_desktop.key(VK_DELETE);
    EXPECT_EQ(textOf(edit), "a\xB3\xAA");
    // Offset 2 now falls between the two bytes of the remaining character, so the edit moves it
    // back to 1.
    SendMessage(edit, EM_SETSEL, 2, 2);
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(1), DWORD(1))) << "never inside a character";
}

TEST_F(EditTest, LimitTextHoldsBackTypingAndPaste) {
    HWND edit = makeEdit();
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 30000);
    SendMessage(edit, EM_LIMITTEXT, 4, 0);
    SetFocus(edit);
    // The fifth and sixth characters are refused, and each refusal is reported to the parent:
    // hence the two EN_MAXTEXT.
    m_desktop.type("123456");
    EXPECT_EQ(textOf(edit), "1234");
    EXPECT_EQ(s_log.count(EN_MAXTEXT), 2);
    // With a limit of 4 and three characters staying outside the selection there is room for one,
    // so just the 9 of "9876" goes in.
    SendMessage(edit, EM_SETSEL, 0, 1);
    setClipboardText("9876");
    m_desktop.chord(VK_CONTROL, 'V');
    EXPECT_EQ(textOf(edit), "9234") << "a paste fills only the room the selection leaves";
    SetWindowText(edit, "longer than four");
    EXPECT_EQ(textOf(edit), "longer than four") << "WM_SETTEXT is not limited";
    // A limit of 0 does not forbid text; it asks for the largest limit there is.
    SendMessage(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

// WS_BORDER alone: the edit keeps the whole window as its client area and draws the frame
// there itself, one pixel in the window-frame colour, with the text inside it. With a client
// edge both are the window's own frame, outside the client area (1 + 2 pixels a side).
TEST_F(EditTest, ABorderedEditDrawsItsFrameInsideItsClientArea) {
    struct Case {
        DWORD exStyle;
        SIZE client;
        int frameOffset; // where the edit's own frame is drawn, on the screen from the window
    };
    // With a client edge the frame takes 1 + 2 pixels on each side: 60 - 6 = 54 and 20 - 6 = 14.
    const Case cases[] = {{0, {60, 20}, 0}, {WS_EX_CLIENTEDGE, {54, 14}, -1}};
    int id = 300;
    int top = 20;
    for (const Case& c : cases) {
        // Created directly because the fixture's helper takes no extended style.
        HWND edit =
            CreateWindowEx(c.exStyle, WC_EDIT, "Text", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, top,
                           60, 20, m_parent, HMENU(INT_PTR(id++)), nullptr, nullptr);
        ASSERT_TRUE(edit);
        RECT client{};
        GetClientRect(edit, &client);
        EXPECT_EQ(client.right, c.client.cx) << c.exStyle;
        EXPECT_EQ(client.bottom, c.client.cy) << c.exStyle;
        EXPECT_EQ((GetWindowLongPtr(edit, GWL_STYLE) & WS_BORDER) != 0, c.exStyle != 0)
            << "without a client edge the window has no border of its own";
        m_desktop.pump();
        POINT origin{0, 0};
        ClientToScreen(edit, &origin);
        // The pixels are examined for the plain border alone. With a client edge the frame lies
        // outside the client area, and the -1 keeps that case out of this check.
        if (c.frameOffset == 0) {
            EXPECT_EQ(m_desktop.color(origin.x, origin.y), GetSysColor(COLOR_WINDOWFRAME));
            // The opposite corner: the last pixel of a 60 by 20 client area is at 59, 19.
            EXPECT_EQ(m_desktop.color(origin.x + 59, origin.y + 19),
                      GetSysColor(COLOR_WINDOWFRAME));
            EXPECT_EQ(m_desktop.color(origin.x + 1, origin.y + 1), GetSysColor(COLOR_WINDOW))
                << "the text area starts inside the frame";
        }
        // The next edit goes 40 pixels lower so that the two, each 20 high, stand apart in the
        // saved picture.
        top += 40;
    }
    m_desktop.savePng("controls_edit_borders");
}

TEST_F(EditTest, ReplaceSelHonoursTheLimit) {
    HWND edit = makeEdit();
    SendMessage(edit, EM_LIMITTEXT, 5, 0);
    SetWindowText(edit, "abc");
    SendMessage(edit, EM_SETSEL, 3, 3);
    // Three of five places are taken, so two characters fit and the rest is cut off, with one
    // EN_MAXTEXT for the whole replacement.
    SendMessage(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("12345"));
    EXPECT_EQ(textOf(edit), "abc12") << "only what fits goes in";
    EXPECT_EQ(s_log.count(EN_MAXTEXT), 1);
    SendMessage(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("z"));
    EXPECT_EQ(textOf(edit), "abc12") << "a full edit takes nothing more";
    EXPECT_EQ(s_log.count(EN_MAXTEXT), 2);
    // Replacing three of the five characters leaves two, so three of the four new ones fit.
    SendMessage(edit, EM_SETSEL, 0, 3);
    SendMessage(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("xyzw"));
    EXPECT_EQ(textOf(edit), "xyz12") << "the replaced selection makes room";
    SendMessage(edit, EM_SETSEL, 0, 3);
    SendMessage(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
    EXPECT_EQ(textOf(edit), "12") << "an empty text removes the selection";
}

// A password edit copies nothing: cutting would lose the text it refused to copy.
TEST_F(EditTest, APasswordEditNeitherCopiesNorCuts) {
    HWND edit = makeEdit(ES_AUTOHSCROLL | ES_PASSWORD);
    SetWindowText(edit, "secret");
    SetFocus(edit);
    // A marker: if any of the steps below copied something, this text would be gone from the
    // clipboard.
    setClipboardText("before");
    SendMessage(edit, EM_SETSEL, 0, -1);
    m_desktop.chord(VK_CONTROL, 'C');
    m_desktop.chord(VK_CONTROL, 'X');
    // Sent directly as well, so that the refusal is tested apart from the keyboard handling.
    SendMessage(edit, WM_CUT, 0, 0);
    EXPECT_EQ(textOf(edit), "secret");
    EXPECT_EQ(clipboardText(), "before");
}

TEST_F(EditTest, PasteComesThroughWmCharAndASubclassCanBlockIt) {
    HWND edit = makeEdit();
    SetFocus(edit);
    setClipboardText("45");
    m_desktop.chord(VK_CONTROL, 'V');
    EXPECT_EQ(textOf(edit), "45");
    // Copies the edit's own "45" back to the clipboard. End then drops the selection, so the paste
    // adds to the text and does not replace it.
    SendMessage(edit, EM_SETSEL, 0, -1);
    m_desktop.chord(VK_CONTROL, 'C');
    m_desktop.key(VK_END);
    m_desktop.chord(VK_CONTROL, 'V');
    EXPECT_EQ(textOf(edit), "4545");

    g_dropped[0] = WM_CHAR;
    g_dropped[1] = WM_RBUTTONUP;
    // The call returns the procedure it replaces, which droppingProc needs for every message it
    // passes on.
    g_original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(droppingProc)));
    m_desktop.chord(VK_CONTROL, 'V');
    m_desktop.type("7");
    EXPECT_EQ(textOf(edit), "4545") << "no WM_CHAR, no paste and no typing";
    m_desktop.key(VK_BACK);
    EXPECT_EQ(textOf(edit), "4545") << "backspace also arrives as WM_CHAR";

    // Would choose Paste from any menu that opens, so a menu that got through would show both in
    // the recorded events and in the text.
    m_desktop.setResponder([](const win::ModalEvent&) { return std::optional<INT_PTR>(WM_PASTE); });
    m_desktop.rightClick(centreOf(edit));
    EXPECT_TRUE(m_desktop.modalEvents().empty()) << "dropping WM_RBUTTONUP keeps the menu shut";
    // With the edit's own procedure back, the same right click opens the menu and the responder
    // still in place picks Paste. The caret is set to 0 first, so "45" goes in front of "4545".
    SetWindowLongPtr(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(g_original));
    SendMessage(edit, EM_SETSEL, 0, 0);
    m_desktop.rightClick(centreOf(edit));
    ASSERT_EQ(m_desktop.modalEvents().size(), 1u);
    EXPECT_EQ(m_desktop.modalEvents()[0].kind, win::ModalEvent::Kind::PopupMenu);
    EXPECT_EQ(textOf(edit), "454545") << "the menu's Paste pastes";
}

TEST_F(EditTest, TheContextMenuOffersWhatTheEditCanDo) {
    HWND edit = makeEdit();
    SetWindowText(edit, "menu");
    SendMessage(edit, EM_SETSEL, 0, 2);
    setClipboardText("");
    // Queued before the right click, because the menu runs its own message loop and the click does
    // not return until the menu has closed.
    m_desktop.whenIdle([&] {
        // The menu is open: Copy works on the selection, Paste has nothing to paste.
        m_desktop.savePng("controls_edit_menu");
        m_desktop.key('C');
    });
    m_desktop.rightClick(centreOf(edit));
    EXPECT_EQ(clipboardText(), "me");
    // The menu needs an answer each time it opens, so the second visit queues its own key. All
    // four characters of "menu" are then selected.
    m_desktop.whenIdle([&] { m_desktop.key('A'); });
    m_desktop.rightClick(centreOf(edit));
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), LRESULT(MAKELONG(0, 4))) << "Select All";
}

TEST_F(EditTest, FocusNotificationsAndColours) {
    HWND edit = makeEdit();
    HWND button = create(WC_BUTTON, "x", BS_PUSHBUTTON, 300, 20, 40, 20, 5);
    s_log.answerBrush = CreateSolidBrush(RGB(178, 180, 165));
    SetWindowText(edit, "30");
    m_desktop.click(centreOf(edit));
    m_desktop.click(centreOf(button));
    EXPECT_EQ(s_log.count(EN_SETFOCUS), 1);
    EXPECT_EQ(s_log.count(EN_KILLFOCUS), 1);
    ASSERT_FALSE(s_log.colorRequests.empty());
    EXPECT_EQ(s_log.colorRequests[0], WM_CTLCOLOREDIT);
    // 150 pixels in is well to the right of the short text, so the point shows plain background.
    const POINT p = screenPoint(edit, 150, 10);
    EXPECT_EQ(m_desktop.color(p.x, p.y), RGB(178, 180, 165)) << "the parent's brush fills the edit";

    SendMessage(edit, EM_SETREADONLY, TRUE, 0);
    // Requests come from painting, so the list is emptied and a repaint forced; entry 0 then
    // belongs to the read-only state.
    s_log.colorRequests.clear();
    InvalidateRect(edit, nullptr, FALSE);
    m_desktop.pump();
    ASSERT_FALSE(s_log.colorRequests.empty());
    EXPECT_EQ(s_log.colorRequests[0], WM_CTLCOLORSTATIC) << "a read-only edit asks as a static";
    m_desktop.click(centreOf(edit));
    m_desktop.type("1");
    EXPECT_EQ(textOf(edit), "30");
}

TEST_F(EditTest, MouseAndAutoScroll) {
    HWND edit = create(WC_EDIT, "", ES_AUTOHSCROLL, 20, 20, 40, 16, 9);
    SetFocus(edit);
    m_desktop.type("0123456789012345");
    EXPECT_EQ(textOf(edit), "0123456789012345") << "autoscroll lets text run past the edge";
    // Index 16 is the position after the last of the sixteen digits. Coordinates are read as
    // signed shorts because text scrolled out to the left has negative ones.
    const LRESULT endX = SendMessage(edit, EM_POSFROMCHAR, 16, 0);
    EXPECT_LE(SHORT(LOWORD(endX)), 40) << "the caret end is in view";
    m_desktop.key(VK_HOME);
    EXPECT_EQ(SHORT(LOWORD(SendMessage(edit, EM_POSFROMCHAR, 0, 0))), 1) << "scrolled back";
    // A click at the right edge puts the caret a few digits in. The exact digit depends on the
    // font, so a range is checked.
    m_desktop.click(screenPoint(edit, 39, 8));
    const DWORD at = LOWORD(SendMessage(edit, EM_GETSEL, 0, 0));
    EXPECT_GT(at, 3u);
    EXPECT_LT(at, 10u);

    HWND centred = create(WC_EDIT, "30", ES_CENTER, 20, 100, 40, 16, 11);
    // Index 0 gives the left end of "30" and index 2 its right end; the room on the right is the
    // width of 40 less that end. An odd remainder can make the two differ by one pixel.
    const int left = SHORT(LOWORD(SendMessage(centred, EM_POSFROMCHAR, 0, 0)));
    const int right = SHORT(LOWORD(SendMessage(centred, EM_POSFROMCHAR, 2, 0)));
    EXPECT_NEAR(left, 40 - right, 1) << "centred text leaves as much room left as right";

    HWND fixed = create(WC_EDIT, "", 0, 20, 60, 40, 16, 10);
    SetFocus(fixed);
    m_desktop.type("0123456789012345");
    EXPECT_LT(textOf(fixed).size(), 16u) << "without autoscroll typing stops at the edge";
}

} // namespace
} // namespace kavo::controls::testing

namespace kavo::controls::testing {
namespace {

// A digits-only subclass as the player's jump-step field has: digits and backspace reach
// the edit, every other character is dropped with a beep, and the right button's release
// never reaches it.
WNDPROC g_digitsOriginal = nullptr;

// Ctrl+V also arrives here as a WM_CHAR, with a control character that is neither a digit nor a
// backspace. This one test therefore stops a keyboard paste too, while pasted digits would have
// passed it one by one.
LRESULT CALLBACK digitsOnlyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR && !((wParam >= '0' && wParam <= '9') || wParam == '\b')) {
        MessageBeep(0xFFFFFFFF);
        return 0;
    }
    if (message == WM_RBUTTONUP) {
        return 0;
    }
    return CallWindowProc(g_digitsOriginal, hwnd, message, wParam, lParam);
}

class DigitsEditTest : public ControlTest {};

TEST_F(DigitsEditTest, TheJumpStepFieldTakesFourDigitsAndNoPaste) {
    HWND edit = create(WC_EDIT, "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 20, 20, 30, 16, 207);
    g_digitsOriginal = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(digitsOnlyProc)));
    SendMessage(edit, EM_LIMITTEXT, 4, 0);
    m_desktop.click(centreOf(edit));
    // The a is dropped with a beep, leaving "12"; the backspace is let through and removes the 2.
    m_desktop.type("12a");
    m_desktop.key(VK_BACK);
    EXPECT_EQ(textOf(edit), "1");
    EXPECT_EQ(m_desktop.beeps().size(), 1u) << "one beep, for the a";

    setClipboardText("99");
    m_desktop.chord(VK_CONTROL, 'V');
    EXPECT_EQ(textOf(edit), "1") << "Ctrl+V is a character the subclass drops";
    EXPECT_EQ(m_desktop.beeps().size(), 2u);

    // The subclass lets all five digits pass. The edit's own limit of 4 then admits 2, 3 and 4
    // after the 1 and refuses the last two.
    m_desktop.type("23456");
    EXPECT_EQ(textOf(edit), "1234") << "at most four characters";

    // Gives any menu that did open an answer, so that the test would fail on the recorded event.
    m_desktop.setResponder([](const win::ModalEvent&) { return std::optional<INT_PTR>(0); });
    m_desktop.rightClick(centreOf(edit));
    EXPECT_TRUE(m_desktop.modalEvents().empty()) << "no menu opens";
}

TEST_F(DigitsEditTest, TheCaretShowsWhereTheTextEnds) {
    HWND edit = create(WC_EDIT, "", ES_AUTOHSCROLL, 20, 20, 120, 16, 208);
    m_desktop.click(centreOf(edit));
    m_desktop.type("1234");
    const std::optional<RECT> caret = m_desktop.litCaret();
    ASSERT_TRUE(caret.has_value()) << "a focused edit shows its caret";
    // Index 4 is the position after the last digit, where typing has left the caret. The edit
    // answers in client coordinates, so they are converted before the comparison with the caret's
    // place on the screen.
    const LRESULT end = SendMessage(edit, EM_POSFROMCHAR, 4, 0);
    EXPECT_EQ(caret->left, screenPoint(edit, SHORT(LOWORD(end)), 0).x);
    EXPECT_EQ(caret->top, screenPoint(edit, 0, 0).y);
    EXPECT_GT(caret->bottom - caret->top, 8);
}

} // namespace
} // namespace kavo::controls::testing

namespace kavo::controls::testing {
namespace {

class EditDragTest : public ControlTest {};

TEST_F(EditDragTest, DraggingSelects) {
    HWND edit = create(WC_EDIT, "drag across", ES_AUTOHSCROLL, 20, 20, 150, 16, 210);
    // The drag runs between two positions the edit reports for its own text, from before character
    // 0 to before character 5, so "drag " is selected whatever the font.
    const LRESULT start = SendMessage(edit, EM_POSFROMCHAR, 0, 0);
    const LRESULT fifth = SendMessage(edit, EM_POSFROMCHAR, 5, 0);
    m_desktop.press(screenPoint(edit, SHORT(LOWORD(start)), 8));
    m_desktop.moveTo(screenPoint(edit, SHORT(LOWORD(fifth)), 8));
    m_desktop.release(screenPoint(edit, SHORT(LOWORD(fifth)), 8));
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), LRESULT(MAKELONG(0, 5)));
    EXPECT_EQ(GetCapture(), nullptr);
    // The release gave up the mouse capture, so a later move must leave the selection as it was.
    m_desktop.moveTo(screenPoint(edit, 140, 8));
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), LRESULT(MAKELONG(0, 5)))
        << "moving after the release";

    const LRESULT seventh = SendMessage(edit, EM_POSFROMCHAR, 7, 0);
    // Character 7 is the r of "across"; one pixel further right lands inside it and not on its
    // boundary. The word runs from 5 to 11, the end of the text.
    m_desktop.doubleClick(screenPoint(edit, SHORT(LOWORD(seventh)) + 1, 8));
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), LRESULT(MAKELONG(5, 11)))
        << "a double click selects the word";
}

} // namespace
} // namespace kavo::controls::testing

namespace kavo::controls::testing {
namespace {

class LongEditTest : public ControlTest {
protected:
    // Paints a single-line edit holding `text` and gives back its pixels.
    std::vector<gdi::Pixel> painted(const std::string& text) {
        // Every call uses the same place, size and style and destroys its edit at the end, so the
        // pixels of two calls can be compared one for one.
        HWND edit = create(WC_EDIT, "", ES_AUTOHSCROLL, 20, 20, 120, 16, 12);
        SetWindowTextA(edit, text.c_str());
        UpdateWindow(edit);
        m_desktop.pump();
        std::vector<gdi::Pixel> pixels;
        // Reads the area row by row, 120 by 16 pixels, as they stand on the screen.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 120; ++x) {
                const POINT at = screenPoint(edit, x, y);
                pixels.push_back(m_desktop.pixel(at.x, at.y));
            }
        DestroyWindow(edit);
        return pixels;
    }
};

// An edit draws the part of its text that is in view: a line of 16 MB paints as its first
// characters do, without laying out the rest.
TEST_F(LongEditTest, AVeryLongLinePaintsAsItsVisiblePart) {
    const std::string start = "\xB0\xA1 lecture one, part 2 of 7: linked lists";
    std::string text = start;
    // Filled up with x to 16 << 20 bytes in all. The short text below has the same start and then
    // 200 x, enough to run past the 120 pixels in view, so both must look alike.
    text.resize(16 << 20, 'x');
    const std::vector<gdi::Pixel> visible = painted(start + std::string(200, 'x'));
    // Guards the comparison that follows: two blank edits would match as well.
    ASSERT_NE(visible, painted("")) << "the text shows";
    EXPECT_EQ(painted(text), visible);
}

// Painting it needs no memory in proportion to the text: under an address-space limit only
// a little above what the text itself takes, in a child process (the address sanitizer
// cannot run with limited address space).
TEST_F(LongEditTest, AVeryLongLinePaintsWithLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer cannot run with limited address space";
#endif
    // The body runs in a child process, so the limit does not touch the other tests. The test's
    // own copy of the text is released before the limit of 96 MB is set, which leaves the edit's
    // copy as the large one. Exit code 2 means that the limit could not be set; a crash while
    // painting also fails the test, since 0 is returned only after UpdateWindow.
    EXPECT_EXIT(
        {
            HWND edit = create(WC_EDIT, "", ES_AUTOHSCROLL, 20, 20, 120, 16, 12);
            std::string text(16 << 20, 'x');
            SetWindowTextA(edit, text.c_str());
            text.clear();
            text.shrink_to_fit();
            if (!kavo::test::limitAddressSpace(std::size_t(96) << 20))
                _exit(2);
            InvalidateRect(edit, nullptr, TRUE);
            UpdateWindow(edit);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace kavo::controls::testing
