// The idle screen: the toolbox picture stretched over the video area and the two title lines
// in their colours and rectangles.

#include "tests/support/control_fixture.h"

using namespace kavo::test;

namespace {

// Paints the idle screen through the control's script calls, pumps the desktop so that the paint
// is handled, then judges the result by counting pixels of one exact colour. Each title line has
// its own band of rows around the middle of the video area. A count inside the band shows that the
// line was drawn; one outside it shows that it strayed.
struct Counts {
    int inside = 0;
    int outside = 0;
};

// Pixels of `color` inside and outside the rows [top, bottom) of the video area.
Counts countColor(Desktop& desktop, COLORREF color, int top, int bottom, int width, int height) {
    Counts counts;
    // Only exact matches count, so blended pixels at the edges of letters fall out of both
    // numbers. The tests therefore ask for a minimum inside, not an exact figure.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (desktop.color(x, y) == color)
                (y >= top && y < bottom ? counts.inside : counts.outside)++;
    return counts;
}

} // namespace

TEST_F(ControlTest, IdleScreenShowsThePictureAndBothLinesInTheirColours) {
    registerPlayers(Players::Both);
    auto control = create();
    EXPECT_TRUE(isTrue(control->call("InitPlayInfo", {"", "user", "1", "L1", "1.1.1.1", 0})));
    EXPECT_TRUE(isTrue(
        control->call("SetMainTitle", {"강의 제목 Lecture", 2, 28, "둘째 줄 second line", 3, 16})));
    desktop().pump();
    std::string png = desktop().savePng("idle_screen");
    EXPECT_FALSE(png.empty());

    const int videoHeight = kHeight - 163;
    // Whole-number division: for a height of 317, half is 158 and 2 * half is 316, so the blue
    // band ends one row above the bottom and that last row counts as outside.
    const int half = videoHeight / 2;
    EXPECT_EQ(desktop().color(5, 5), RGB(192, 192, 192)) << "the picture fills the area";
    // Together with the pixel near the top left corner, this one near the bottom right shows that
    // the picture is stretched, not drawn at one corner.
    EXPECT_EQ(desktop().color(635, videoHeight - 2), RGB(192, 192, 192));
    Counts red = countColor(desktop(), RGB(255, 0, 0), half - 50, half, kWidth, videoHeight);
    Counts blue = countColor(desktop(), RGB(0, 0, 255), half + 10, 2 * half, kWidth, videoHeight);
    EXPECT_GT(red.inside, 50) << png;
    EXPECT_EQ(red.outside, 0);
    EXPECT_GT(blue.inside, 30) << png;
    EXPECT_EQ(blue.outside, 0);
}

TEST_F(ControlTest, IdleScreenOfOtherKindsAndUnknownColoursKeepTheContexts) {
    registerPlayers(Players::Both);
    auto control = create();
    EXPECT_TRUE(isTrue(control->call("InitPlayInfo", {"", "user", "1", "L1", "1.1.1.1", 2})));
    EXPECT_TRUE(isTrue(control->call("SetMainTitle", {"Title", 7, 28, "Line", 4, 16})));
    desktop().pump();
    desktop().savePng("idle_screen_kind2");
    const int videoHeight = kHeight - 163;
    const int half = videoHeight / 2;
    Counts black = countColor(desktop(), RGB(0, 0, 0), half - 50, half, kWidth, videoHeight);
    EXPECT_GT(black.inside, 10) << "colour 7 keeps the context's black";
    Counts cyan = countColor(desktop(), RGB(0, 255, 255), half + 10, 2 * half, kWidth, videoHeight);
    EXPECT_GT(cyan.inside, 10);
}

TEST_F(ControlTest, NewTitlesShowOnTheIdleScreenAtOnceButNotOverAShownVideo) {
    registerPlayers(Players::Both);
    auto control = create();
    EXPECT_TRUE(isTrue(control->call("InitPlayInfo", {"", "user", "1", "L1", "1.1.1.1", 2})));
    desktop().pump();
    const int videoHeight = kHeight - 163;
    const int half = videoHeight / 2;
    auto red = [&] {
        return countColor(desktop(), RGB(255, 0, 0), half - 50, half, kWidth, videoHeight).inside;
    };
    // The baseline: without a title these rows hold no red, so red found later can only come from
    // SetMainTitle.
    EXPECT_EQ(red(), 0);
    EXPECT_TRUE(isTrue(control->call("SetMainTitle", {"Title", 2, 28, "", 0, 16})));
    desktop().pump();
    EXPECT_GT(red(), 50) << "the idle screen on view shows the new title";

    // The video must be on view before the second title is set. The zero below then means both
    // that the first title is covered and that the new one is not painted.
    openSim(*control, "duration=600", 3000);
    EXPECT_TRUE(isTrue(control->call("SetMainTitle", {"Other", 2, 40, "", 0, 16})));
    desktop().pump();
    EXPECT_EQ(red(), 0) << "over the shown video nothing changes";
}
