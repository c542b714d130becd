// Draws one window with every standard control and writes it as controls_gallery.png.
#include "tests/platform/controls/control_fixture.h"

#include "platform/base/codepage.h"

namespace kavo::controls::testing {
namespace {

class GalleryTest : public ControlTest {};

// The fixed assertions check only that a file was written, so how the controls look has to be
// judged from the picture itself. State is set before the final pump, because that is what gets
// painted and saved.
TEST_F(GalleryTest, EveryControlInTheClassicLook) {
    create(WC_BUTTON, "Frame", BS_GROUPBOX, 10, 10, 300, 130, 100);
    create(WC_BUTTON, "Push", BS_PUSHBUTTON, 20, 30, 75, 23, 101);
    HWND def = create(WC_BUTTON, "Default", BS_DEFPUSHBUTTON, 105, 30, 75, 23, 102);
    create(WC_BUTTON, "", BS_OWNERDRAW, 190, 30, 40, 23, 103);
    HWND check = create(WC_BUTTON, "Check box", BS_AUTOCHECKBOX, 20, 60, 100, 20, 104);
    // Sets the mark directly rather than by a click, so the result does not depend on the box's
    // earlier state.
    SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
    create(WC_STATIC, "Static text, left", SS_LEFT, 20, 90, 140, 16, 105);
    create(WC_STATIC, "centred", SS_CENTER, 160, 90, 140, 16, 106);
    create(WC_STATIC, "right", SS_RIGHT, 20, 110, 280, 16, 107);

    HWND edit =
        create(WC_EDIT, "Edit with a selection", ES_AUTOHSCROLL | WS_BORDER, 330, 20, 200, 20, 108);
    HWND centred = create(WC_EDIT, "30", ES_CENTER | WS_BORDER, 330, 50, 40, 18, 109);
    (void)centred;
    // The height of a drop-down combo box takes in its opened list, so 100 leaves room for the
    // three names below the closed face.
    HWND combo = create(WC_COMBOBOX, "", CBS_DROPDOWNLIST | WS_VSCROLL, 330, 80, 200, 100, 110);
    for (const char* name : {"First unit", "Second unit", "Third unit"}) {
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    // The index counts from zero, so 1 picks "Second unit".
    SendMessage(combo, CB_SETCURSEL, 1, 0);

    HWND track = create(TRACKBAR_CLASS, "", TBS_BOTH | TBS_NOTICKS, 10, 160, 300, 24, 111);
    // The low word is the minimum and the high word the maximum. The range comes before the
    // position, since a position is clamped into the range in force.
    SendMessage(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    SendMessage(track, TBM_SETPOS, TRUE, 30);
    HWND progress = create(PROGRESS_CLASS, "", PBS_SMOOTH, 10, 200, 140, 12, 112);
    // No range is set, so the default 0 to 100 applies and 60 fills 84 of the 140 pixels.
    SendMessage(progress, PBM_SETPOS, 60, 0);
    HWND blocks = create(PROGRESS_CLASS, "", 0, 170, 200, 140, 12, 113);
    SendMessage(blocks, PBM_SETPOS, 45, 0);

    // The tip stays hidden until it has a tool, a point and then TTM_TRACKACTIVATE, in that order
    // below.
    HWND tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                              nullptr, nullptr);
    // lpszText is a plain char pointer, so the text sits in a writable array instead of a literal.
    char tipText[] = "3000";
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_TRACK;
    info.lpszText = tipText;
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
    // The point is in screen coordinates. It lies two pixels under the trackbar, whose bottom edge
    // is at 160 + 24 = 184.
    SendMessage(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(100, 186));
    SendMessage(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));

    SetFocus(def);
    SetFocus(edit);
    // The end is exclusive: 10 to 20 covers "a selectio" and leaves the last letter outside the
    // selection.
    SendMessage(edit, EM_SETSEL, 10, 11 + 9);
    m_desktop.pump();
    // The click drops the list down, and the pump after it lets the list paint before the picture
    // is taken.
    m_desktop.click(centreOf(combo));
    m_desktop.pump();
    const std::string path = m_desktop.savePng("controls_gallery");
    EXPECT_FALSE(path.empty());
    // The tip was created without a parent or owner, so destroying another window would not take
    // it along.
    DestroyWindow(tip);
}

// The controls as the player's panel sets them up: every edit and the list on the panel
// colour with black text, the buffering bar in the skin's tones, two trackbars.
TEST_F(GalleryTest, PanelColours) {
    // The parent answers the controls' colour requests with these two values, so they are set
    // before the first control is created and can ask.
    s_log.answerBrush = CreateSolidBrush(RGB(178, 180, 165));
    s_log.answerText = RGB(0, 0, 0);
    // A negative height asks for 12 pixel characters rather than a 12 pixel line cell. The face
    // name goes through an ANSI call, hence the conversion to code page 949.
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, HANGUL_CHARSET, 0, 0, 0, FIXED_PITCH,
                             utf8ToCp949("굴림체").c_str());
    // Returns the handle it was given, so it can wrap create() in one expression. WM_SETFONT does
    // not hand over ownership of the font; the test deletes it at the end.
    auto withFont = [&](HWND hwnd) {
        SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        return hwnd;
    };
    HWND status = withFont(create(WC_EDIT, "", ES_AUTOHSCROLL, 10, 10, 400, 14, 235));
    SetWindowText(status, utf8ToCp949("[재생시간 00:00:00/00:00:00] ").c_str());
    HWND label = withFont(create(WC_EDIT, "BookMark", ES_CENTER, 10, 30, 60, 14, 251));
    (void)label;
    HWND jump = withFont(create(WC_EDIT, "30", ES_AUTOHSCROLL | WS_BORDER, 80, 30, 30, 16, 207));
    SendMessage(jump, EM_LIMITTEXT, 4, 0);
    HWND units =
        withFont(create(WC_COMBOBOX, "", CBS_DROPDOWNLIST | WS_VSCROLL, 120, 30, 200, 11, 239));
    // The converted string is a temporary that lives to the end of this statement, which is long
    // enough for the call to read it.
    SendMessage(units, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(utf8ToCp949("1강 소개").c_str()));
    SendMessage(units, CB_SETCURSEL, 0, 0);
    HWND progress = create(PROGRESS_CLASS, "", PBS_SMOOTH, 10, 60, 77, 7, 226);
    // A COLORREF holds blue, green and red from the high byte down, so this is red 3F, green 3E,
    // blue 3A.
    SendMessage(progress, PBM_SETBARCOLOR, 0, 0x003A3E3F);
    SendMessage(progress, PBM_SETBKCOLOR, 0, 0x00ACC1BF);
    SendMessage(progress, PBM_SETPOS, 40, 0);
    HWND seek = create(TRACKBAR_CLASS, "", TBS_BOTH | TBS_NOTICKS, 10, 80, 406, 20, 227);
    SendMessage(seek, TBM_SETRANGE, FALSE, MAKELPARAM(0, 10000));
    SendMessage(seek, TBM_SETPOS, TRUE, 5000);
    HWND volume = create(TRACKBAR_CLASS, "", TBS_BOTH | TBS_NOTICKS, 430, 80, 83, 20, 228);
    SendMessage(volume, TBM_SETRANGE, FALSE, MAKELPARAM(0, 1000));
    SendMessage(volume, TBM_SETPOS, TRUE, 1000);
    m_desktop.pump();

    // The pixel is inside the status edit, which spans x 10 to 409, and well to the right of where
    // its short text ends.
    EXPECT_EQ(m_desktop.color(405, 12), RGB(178, 180, 165)) << "the edit shows the panel colour";
    RECT face{};
    GetWindowRect(units, &face);
    EXPECT_GT(face.bottom - face.top, 11) << "the face keeps the height its font needs";
    EXPECT_FALSE(m_desktop.savePng("controls_panel_colours").empty());
    DestroyWindow(status);
    DeleteObject(font);
}

} // namespace
} // namespace kavo::controls::testing
