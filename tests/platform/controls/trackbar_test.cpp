/*
 * Drives the trackbar as a program and a user would: window messages set and read its state, while
 * m_desktop supplies keys, mouse input and the passing of time. The notifications that result are
 * collected in s_log.scrolls, which the tests clear before an action whose codes they compare.
 * Messages from the program change the bar silently; only input produces scroll codes, and a
 * finished key press or mouse action closes with TB_ENDTRACK.
 */
#include "tests/platform/controls/control_fixture.h"

namespace kavo::controls::testing {
namespace {

// RECT has neither a comparison operator nor a printed form, so rectangles are compared as
// strings, and a failure shows all four edges.
std::string text(const RECT& r) {
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + "}";
}

class TrackbarTest : public ControlTest {
protected:
    // At 212 by 20 the channel runs from 6 to 206 and the 7-pixel thumb travels 193 pixels,
    // numbers the drag test relies on.
    HWND makeTrackbar() {
        return create(TRACKBAR_CLASS, "", TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 20, 20, 212, 20,
                      227);
    }
    std::vector<WORD> scrollCodes() const {
        std::vector<WORD> codes;
        for (const Scroll& s : s_log.scrolls) {
            codes.push_back(s.code);
        }
        return codes;
    }
};

TEST_F(TrackbarTest, RangeAndPositionAreClamped) {
    HWND bar = makeTrackbar();
    // MAKELPARAM packs the minimum and maximum into 16 bits each, so a limit passed this way must
    // fit in a word.
    SendMessage(bar, TBM_SETRANGE, FALSE, MAKELPARAM(0, 10000));
    EXPECT_EQ(SendMessage(bar, TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(SendMessage(bar, TBM_GETRANGEMAX, 0, 0), 10000);
    SendMessage(bar, TBM_SETPOS, TRUE, 10103);
    EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), 10000);
    SendMessage(bar, TBM_SETPOS, TRUE, -129);
    EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), 0);
    SendMessage(bar, TBM_SETPOS, TRUE, 700);
    // Lowering the maximum below the position, 700, pulls the position down to 500. The default
    // page asked for next comes from this new range: 500 / 5 = 100.
    SendMessage(bar, TBM_SETRANGEMAX, TRUE, 500);
    EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), 500);
    EXPECT_EQ(SendMessage(bar, TBM_SETPAGESIZE, 0, 10), 100)
        << "the previous page: a fifth of the range";
    EXPECT_EQ(SendMessage(bar, TBM_GETPAGESIZE, 0, 0), 10);
    EXPECT_TRUE(s_log.scrolls.empty()) << "the program's changes are not notified";

    RECT thumb{}, channel{};
    // The rectangle is written through the pointer in lParam, in the trackbar's client
    // coordinates.
    SendMessage(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessage(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    EXPECT_EQ(channel.left, 6);
    EXPECT_EQ(channel.right, 206);
    EXPECT_EQ(thumb.right - thumb.left, 7);
    EXPECT_EQ(thumb.right, 206) << "at the maximum the thumb ends with the channel";
}

// TBS_BOTH | TBS_NOTICKS without TBS_FIXEDLENGTH: the thumb is a rectangle centred across
// the height, five pixels shorter than it (15 of a 20-pixel trackbar, from y 2, as Windows
// has it; at most the standard 21 pixels) and half as wide, odd; the channel is inset from
// either edge by half the thumb's width and a margin, and the thumb moves inside it, from its
// left end at the minimum to its right end at the maximum. Resizing re-derives both.
TEST_F(TrackbarTest, ThumbAndChannelFollowTheControlsSize) {
    struct Case {
        int width;
        int height;
        RECT thumbAtMin;
        RECT thumbAtMax;
        RECT channel;
    };
    // The thumb is centred by whole-number halves: (30 - 21) / 2 puts its top at 4. The channel is
    // four pixels high around the middle, 13 to 17 there. At a height of 8 the thumb is 4 long
    // rather than 8 - 5 = 3, and 3 wide.
    const Case cases[] = {
        {406, 20, {6, 2, 13, 17}, {393, 2, 400, 17}, {6, 8, 400, 12}}, // the seek slider
        {83, 20, {6, 2, 13, 17}, {70, 2, 77, 17}, {6, 8, 77, 12}},     // the volume slider
        {150,
         30,
         {8, 4, 19, 25},
         {131, 4, 142, 25},
         {8, 13, 142, 17}}, // room for the standard thumb
        {150, 40, {8, 9, 19, 30}, {131, 9, 142, 30}, {8, 18, 142, 22}}, // no longer than standard
        {100, 8, {4, 2, 7, 6}, {93, 2, 96, 6}, {4, 2, 96, 6}},          // the shortest thumb
    };
    for (const Case& c : cases) {
        HWND bar =
            create(TRACKBAR_CLASS, "", TBS_BOTH | TBS_NOTICKS, 10, 10, c.width, c.height, 227);
        SendMessage(bar, TBM_SETRANGE, FALSE, MAKELPARAM(0, 1000));
        RECT thumb{}, channel{};
        SendMessage(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
        SendMessage(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_EQ(text(channel), text(c.channel)) << size;
        EXPECT_EQ(text(thumb), text(c.thumbAtMin)) << size;
        EXPECT_EQ(SendMessage(bar, TBM_GETTHUMBLENGTH, 0, 0),
                  c.thumbAtMin.bottom - c.thumbAtMin.top)
            << size;
        SendMessage(bar, TBM_SETPOS, TRUE, 1000);
        SendMessage(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        EXPECT_EQ(text(thumb), text(c.thumbAtMax)) << size;
        // Each round's window goes before the next is created with the same id, 227.
        DestroyWindow(bar);
    }

    HWND bar = create(TRACKBAR_CLASS, "", TBS_BOTH | TBS_NOTICKS, 10, 10, 406, 20, 227);
    // The flags make the call ignore the zero coordinates and the null window, so only the size
    // changes. The 11-pixel thumb then insets the channel by 8, to 8 and 406 - 8 = 398.
    SetWindowPos(bar, nullptr, 0, 0, 406, 30, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(SendMessage(bar, TBM_GETTHUMBLENGTH, 0, 0), 21) << "the thumb follows the new height";
    RECT channel{};
    SendMessage(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    EXPECT_EQ(channel.left, 8);
    EXPECT_EQ(channel.right, 398);
}

TEST_F(TrackbarTest, KeysMoveByLineAndPageAndNotify) {
    HWND bar = makeTrackbar();
    SendMessage(bar, TBM_SETRANGE, FALSE, MAKELPARAM(0, 1000));
    SendMessage(bar, TBM_SETPAGESIZE, 0, 100);
    SendMessage(bar, TBM_SETLINESIZE, 0, 7);
    SendMessage(bar, TBM_SETPOS, TRUE, 500);
    // Keys go to the window with the focus, so without this the bar would not receive them.
    SetFocus(bar);
    struct Case {
        int key;
        int expected;
        WORD code;
    };
    // The rows share one bar and run in order, each starting where the last ended: 500, 507, 500
    // and so on. Right and Down both raise the position, Left and Up lower it.
    const Case cases[] = {
        {VK_RIGHT, 507, TB_LINEDOWN}, {VK_LEFT, 500, TB_LINEUP},   {VK_DOWN, 507, TB_LINEDOWN},
        {VK_UP, 500, TB_LINEUP},      {VK_NEXT, 600, TB_PAGEDOWN}, {VK_PRIOR, 500, TB_PAGEUP},
        {VK_END, 1000, TB_BOTTOM},    {VK_HOME, 0, TB_TOP},
    };
    for (const Case& c : cases) {
        s_log.scrolls.clear();
        m_desktop.key(c.key);
        EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), c.expected) << "key " << c.key;
        // Must stop the test on failure, because the lines below index both entries.
        ASSERT_EQ(s_log.scrolls.size(), 2u) << "key " << c.key;
        EXPECT_EQ(s_log.scrolls[0].code, c.code);
        EXPECT_EQ(s_log.scrolls[0].from, bar) << "lParam carries the trackbar";
        EXPECT_EQ(s_log.scrolls[1].code, TB_ENDTRACK) << "the key's release ends the track";
    }
    s_log.scrolls.clear();
    m_desktop.key(VK_HOME);
    // The bar is already at 0 from the last row, so Home sends no TB_TOP, yet releasing the key
    // still sends the end code.
    EXPECT_EQ(scrollCodes(), std::vector<WORD>{TB_ENDTRACK}) << "no movement at the start";
}

TEST_F(TrackbarTest, DraggingTheThumbAndPagingOnTheChannel) {
    HWND bar = makeTrackbar();
    SendMessage(bar, TBM_SETRANGE, FALSE, MAKELPARAM(0, 193)); // one position per pixel
    SendMessage(bar, TBM_SETPOS, TRUE, 50);
    RECT thumb{};
    SendMessage(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // Pressed at its middle: from the first move on, the mouse places the thumb's left edge.
    const POINT grab = screenPoint(bar, thumb.left + 3, 10);

    // The press takes the capture and the focus but sends no code, which is why only four are
    // counted below.
    m_desktop.press(grab);
    EXPECT_EQ(GetCapture(), bar);
    EXPECT_EQ(GetFocus(), bar);
    // The thumb's left edge starts at 56 and the grab is at 59 in client coordinates. Thirty
    // pixels on is 89, less the channel's start at 6, giving 83; the next move gives 93.
    m_desktop.moveTo({grab.x + 30, grab.y});
    m_desktop.moveTo({grab.x + 40, grab.y + 15}); // leaving the bar vertically keeps dragging
    m_desktop.release({grab.x + 40, grab.y + 15});
    EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), 93);
    ASSERT_EQ(s_log.scrolls.size(), 4u);
    EXPECT_EQ(s_log.scrolls[0].code, TB_THUMBTRACK);
    EXPECT_EQ(s_log.scrolls[0].position, 83);
    EXPECT_EQ(s_log.scrolls[1].code, TB_THUMBTRACK);
    EXPECT_EQ(s_log.scrolls[1].position, 93);
    // The release repeats the final position as TB_THUMBPOSITION before the end code, so a program
    // can act on the final value alone.
    EXPECT_EQ(s_log.scrolls[2].code, TB_THUMBPOSITION);
    EXPECT_EQ(s_log.scrolls[2].position, 93);
    EXPECT_EQ(s_log.scrolls[3].code, TB_ENDTRACK);
    EXPECT_EQ(GetCapture(), nullptr);

    // Replaces the default page, 193 / 5 = 38, so that the click adds exactly 20.
    SendMessage(bar, TBM_SETPAGESIZE, 0, 20);
    s_log.scrolls.clear();
    // At position 93 the thumb covers 99 to 106, so x 180 is channel to its right and pages down
    // once, to 113.
    m_desktop.click(screenPoint(bar, 180, 10));
    EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), 113);
    EXPECT_EQ(scrollCodes(), (std::vector<WORD>{TB_PAGEDOWN, TB_ENDTRACK}));

    s_log.scrolls.clear();
    m_desktop.press(screenPoint(bar, 200, 10));
    m_desktop.advance(2000); // holding the button pages on until the thumb reaches it
    m_desktop.release(screenPoint(bar, 200, 10));
    // Pages of 20 from 113 reach 133, 153, 173 and 193. At 173 the thumb ends at 186, short of the
    // mouse at 200; at 193 it covers 199 to 206 and paging stops.
    EXPECT_GE(SendMessage(bar, TBM_GETPOS, 0, 0), 190);
    EXPECT_EQ(s_log.scrolls.back().code, TB_ENDTRACK);
}

} // namespace
} // namespace kavo::controls::testing
