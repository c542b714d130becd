/*
 * Checks the progress bar that ConfigureBufferingBar sets up, through its own state and through
 * the pixels it shows. SetUp attaches the wrapper to a fresh control; the tests configure it, pump
 * the desktop so that painting is done, and only then let barPixels count colours along the middle
 * row.
 */
#include "skin/buffering_bar.h"
#include "tests/skin/skin_fixture.h"

namespace kavo::skin::testing {
namespace {

constexpr int kBarWidth = 77;
constexpr int kBarHeight = 7;

class BufferingBarTest : public SkinTest {
protected:
    void SetUp() override {
        HWND hwnd = CreateWindowEx(0, PROGRESS_CLASS, "", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 30, 7,
                                   kBarWidth, kBarHeight, m_parent, nullptr, nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        ASSERT_TRUE(m_bar.Attach(hwnd));
    }
    void TearDown() override { m_bar.Detach(); }

    // How many pixels of the middle row show the bar colour, and whether the rest shows the
    // background colour.
    int barPixels() const {
        int bar = 0;
        for (int x = 0; x < kBarWidth; ++x) {
            const COLORREF c = colorAt(m_bar, x, kBarHeight / 2);
            if (c == kBufferingBarColor) {
                ++bar;
            } else {
                EXPECT_EQ(c, kBufferingBackColor) << "x = " << x;
            }
        }
        return bar;
    }

    CProgressCtrl m_bar;
};

TEST_F(BufferingBarTest, StartsEmptyInTheSkinColours) {
    // A position other than 0 beforehand shows that the configuring call itself resets it.
    m_bar.SetPos(40);
    ConfigureBufferingBar(m_bar);
    m_desktop.pump();
    int low = -1;
    int high = -1;
    m_bar.GetRange(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);
    EXPECT_EQ(m_bar.GetPos(), 0);
    EXPECT_EQ(barPixels(), 0) << "only the background before the first tick";
    // Setting a colour returns the previous one, so these two calls read the configured colours
    // and must follow the pixel count.
    EXPECT_EQ(m_bar.SetBarColor(CLR_DEFAULT), RGB(63, 62, 58));
    EXPECT_EQ(m_bar.SetBkColor(CLR_DEFAULT), RGB(191, 193, 172));
}

TEST_F(BufferingBarTest, FillsInProportionToThePercentage) {
    ConfigureBufferingBar(m_bar);
    struct Case {
        int percent;
        int pixels;
    };
    // Part pixels are dropped: 25 % of 77 is 19.25, giving 19, and 50 % is 38.5, giving 38.
    for (const Case c : {Case{25, 19}, Case{50, 38}, Case{100, kBarWidth}, Case{0, 0}}) {
        m_bar.SendMessage(PBM_SETPOS, WPARAM(c.percent));
        m_desktop.pump();
        EXPECT_EQ(barPixels(), c.pixels) << c.percent << " %";
    }
}

} // namespace
} // namespace kavo::skin::testing
