// Draws one window with every standard control and writes it as controls_gallery.png.
#include "tests/platform/controls/control_fixture.h"

namespace kavo::controls::testing {
namespace {

class GalleryTest : public ControlTest {};

TEST_F(GalleryTest, EveryControlInTheClassicLook)
{
    create(WC_BUTTON, "Frame", BS_GROUPBOX, 10, 10, 300, 130, 100);
    create(WC_BUTTON, "Push", BS_PUSHBUTTON, 20, 30, 75, 23, 101);
    HWND def = create(WC_BUTTON, "Default", BS_DEFPUSHBUTTON, 105, 30, 75, 23, 102);
    create(WC_BUTTON, "", BS_OWNERDRAW, 190, 30, 40, 23, 103);
    HWND check = create(WC_BUTTON, "Check box", BS_AUTOCHECKBOX, 20, 60, 100, 20, 104);
    SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
    create(WC_STATIC, "Static text, left", SS_LEFT, 20, 90, 140, 16, 105);
    create(WC_STATIC, "centred", SS_CENTER, 160, 90, 140, 16, 106);
    create(WC_STATIC, "right", SS_RIGHT, 20, 110, 280, 16, 107);

    HWND edit = create(WC_EDIT, "Edit with a selection", ES_AUTOHSCROLL | WS_BORDER, 330, 20, 200, 20, 108);
    HWND centred = create(WC_EDIT, "30", ES_CENTER | WS_BORDER, 330, 50, 40, 18, 109);
    (void)centred;
    HWND combo = create(WC_COMBOBOX, "", CBS_DROPDOWNLIST | WS_VSCROLL, 330, 80, 200, 100, 110);
    for (const char* name : {"First unit", "Second unit", "Third unit"}) {
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    SendMessage(combo, CB_SETCURSEL, 1, 0);

    HWND track = create(TRACKBAR_CLASS, "", TBS_BOTH | TBS_NOTICKS, 10, 160, 300, 24, 111);
    SendMessage(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    SendMessage(track, TBM_SETPOS, TRUE, 30);
    HWND progress = create(PROGRESS_CLASS, "", PBS_SMOOTH, 10, 200, 140, 12, 112);
    SendMessage(progress, PBM_SETPOS, 60, 0);
    HWND blocks = create(PROGRESS_CLASS, "", 0, 170, 200, 140, 12, 113);
    SendMessage(blocks, PBM_SETPOS, 45, 0);

    HWND tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    char tipText[] = "3000";
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_TRACK;
    info.lpszText = tipText;
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
    SendMessage(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(100, 186));
    SendMessage(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));

    SetFocus(def);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 10, 11 + 9);
    m_desktop.pump();
    m_desktop.click(centreOf(combo));
    m_desktop.pump();
    const std::string path = m_desktop.savePng("controls_gallery");
    EXPECT_FALSE(path.empty());
    DestroyWindow(tip);
}

} // namespace
} // namespace kavo::controls::testing
