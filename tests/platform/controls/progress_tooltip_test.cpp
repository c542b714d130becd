/*
 * Drives the progress bar and the tracking tooltip through window messages, then checks message
 * results, window rectangles and painted pixels. A pump comes between a change and the pixel check
 * that depends on it, so the control has painted by then.
 */
#include "tests/platform/controls/control_fixture.h"

#include <cstring>

namespace kavo::controls::testing {
namespace {

class ProgressTest : public ControlTest {};

TEST_F(ProgressTest, RangePositionAndColours) {
    HWND bar = create(PROGRESS_CLASS, "", PBS_SMOOTH, 20, 20, 77, 7, 226);
    // The new range is packed with the minimum 0 in the low word and 0x64 = 100 in the high word;
    // the result packs the previous range the same way.
    EXPECT_EQ(SendMessage(bar, PBM_SETRANGE, 0, 0x640000), LRESULT(MAKELONG(0, 100)));
    EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 0, 0), 0);
    EXPECT_EQ(SendMessage(bar, PBM_SETBARCOLOR, 0, 0x003A3E3F), LRESULT(CLR_DEFAULT));
    EXPECT_EQ(SendMessage(bar, PBM_SETBKCOLOR, 0, 0x00ACC1BF), LRESULT(CLR_DEFAULT));
    m_desktop.pump();
    EXPECT_EQ(m_desktop.color(20, 23), 0x00ACC1BFu) << "empty: only the background";

    EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 150, 0), 0);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 100);
    m_desktop.pump();
    EXPECT_EQ(m_desktop.color(20, 23), 0x003A3E3Fu);
    // The bar starts at x 20 and is 77 wide, so 96 is its last column.
    EXPECT_EQ(m_desktop.color(96, 23), 0x003A3E3Fu) << "100 fills the whole width";

    SendMessage(bar, PBM_SETPOS, 50, 0);
    m_desktop.pump();
    // Half of 77 rounds down to 38 filled pixels, x 20 to 57. So 57 still has the bar colour and
    // 59 already has the background.
    EXPECT_EQ(m_desktop.color(20 + 37, 23), 0x003A3E3Fu);
    EXPECT_EQ(m_desktop.color(20 + 39, 23), 0x00ACC1BFu);

    // The position was 50, so the new range of 10 to 20 pulls it down to 20.
    SendMessage(bar, PBM_SETRANGE32, 10, 20);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 20);
    PBRANGE range{};
    // With TRUE the result is the low limit; the structure receives both limits.
    EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 10);
    EXPECT_EQ(range.iHigh, 20);
}

class TooltipTest : public ControlTest {};

TEST_F(TooltipTest, TrackingTipShowsAtTheTrackedPoint) {
    HWND tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(IsWindowVisible(tip));
    char text[16] = "5000";
    TOOLINFOA info{};
    info.cbSize = 44; // as a 32-bit caller fills it in
    info.uFlags = TTF_TRACK;
    info.lpszText = text;
    EXPECT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
    // This only stores the point, x in the low word and y in the high word; the tip appears with
    // the activation that follows.
    SendMessage(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(100, 200));
    SendMessage(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    m_desktop.pump();
    ASSERT_TRUE(IsWindowVisible(tip));
    RECT r{};
    GetWindowRect(tip, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 200);
    const LONG narrow = r.right - r.left;

    // The new text fits the 16 byte buffer that info already points to. Changing the buffer alone
    // is not enough: TTM_UPDATETIPTEXT makes the tip take the text and measure itself again.
    std::strcpy(text, "10000");
    SendMessage(tip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
    SendMessage(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(150, 210));
    m_desktop.pump();
    GetWindowRect(tip, &r);
    EXPECT_EQ(r.left, 150);
    EXPECT_GT(r.right - r.left, narrow) << "the tip fits its new text";
    // One pixel in from the corner steps past the tip's border onto its background.
    EXPECT_EQ(m_desktop.color(r.left + 1, r.top + 1), GetSysColor(COLOR_INFOBK));

    SendMessage(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
    EXPECT_FALSE(IsWindowVisible(tip));
    DestroyWindow(tip);
}

} // namespace
} // namespace kavo::controls::testing
