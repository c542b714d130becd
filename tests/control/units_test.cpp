// The control's arithmetic: clock texts, bookmark texts, the volume scale, whole seconds,
// the version table, the display-size rectangles and the
// identity record's fields.

#include "control/clock_text.h"
#include "control/display_layout.h"
#include "control/play_info.h"
#include "control/transport_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace kavo::control;

// Checks free functions that take plain values and return plain results, so no control, window or
// player is created. Most tests are tables of input and expected output, chosen at the limits:
// empty text, zero, negative, too large, not a number. The tenth-slot and field tests instead
// reuse one array or record over several calls, so there the order of the calls matters. In the
// first table, zero and below give no text, while 0.5 gives a clock of zeros: the sign is judged
// before the fraction is dropped.
TEST(ClockText, WholeSecondsAsHoursMinutesSeconds) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{3725.9, "01:02:05"}, {59, "00:00:59"},      {0, ""},         {-3, ""},
                 {0.5, "00:00:00"},    {360000, "100:00:00"}, {65, "00:01:05"}};
    for (const Case& c : cases)
        EXPECT_EQ(clockText(c.seconds), c.text) << c.seconds;
}

// The length alone decides: five characters get "00:" in front, while the four of "1:05" stay as
// they are.
TEST(ClockText, FiveCharacterPlayerTextsGetTheHours) {
    EXPECT_EQ(withHours("01:05"), "00:01:05");
    EXPECT_EQ(withHours("01:02:05"), "01:02:05");
    EXPECT_EQ(withHours(""), "");
    EXPECT_EQ(withHours("1:05"), "1:05");
}

// Spaces are dropped before reading, so " 3 600 " is 3600. A lone "0" gives no text but "00" gives
// a clock, so that choice rests on the text, not the number. Reading stops at the first non-digit,
// and values too large stop at 2147483647, which is 596523:14:07.
TEST(BookmarkClock, TextsOfSeconds) {
    struct Case {
        const char* seconds;
        const char* clock;
    } cases[] = {{"120", "00:02:00"},
                 {"", ""},
                 {"0", ""},
                 {" 3 600 ", "01:00:00"},
                 {"00", "00:00:00"},
                 {"abc", "00:00:00"},
                 {"3725", "01:02:05"},
                 {" 90 ", "00:01:30"},
                 {"   ", ""},
                 {"12ab", "00:00:12"},
                 {"99999999999", "596523:14:07"}};
    for (const Case& c : cases)
        EXPECT_EQ(bookmarkClockText(c.seconds), c.clock) << '"' << c.seconds << '"';
}

TEST(BookmarkClock, BackToSeconds) {
    EXPECT_EQ(bookmarkSeconds("00:02:00"), 120);
    EXPECT_EQ(bookmarkSeconds("01:02:05"), 3725);
    EXPECT_EQ(bookmarkSeconds("00:0"), 0) << "a short text reads what it has";
    EXPECT_EQ(bookmarkSeconds("100:00:05"), 360005) << "three hour digits are read whole";
    EXPECT_EQ(bookmarkSeconds("596523:14:07"), 2147483647);
    EXPECT_EQ(bookmarkSeconds("99999999999999999999:00:00"), 2147483647)
        << "limited, never wrapped";
    EXPECT_EQ(bookmarkSeconds(""), 0);
}

TEST(VolumeScale, LevelsToPlayerVolume) {
    EXPECT_EQ(playerVolume(-3000), 0);
    EXPECT_EQ(playerVolume(-1500), 50);
    // The 3000 steps map to 100, truncated: (-1 + 3000) / 30 is 99.97, giving 99. Only level 0
    // reaches 100.
    EXPECT_EQ(playerVolume(-1), 99);
    EXPECT_EQ(playerVolume(0), 100);
    EXPECT_FALSE(playerVolume(1));
    EXPECT_FALSE(playerVolume(-3001));
}

TEST(SecondsAs32Bits, TruncatedTowardZeroToTheir32Bits) {
    EXPECT_EQ(secondsAs32Bits(12.9), 12u);
    EXPECT_EQ(secondsAs32Bits(0), 0u);
    EXPECT_EQ(secondsAs32Bits(-1), 4294967295u) << "the 32-bit pattern";
    EXPECT_EQ(static_cast<std::int32_t>(secondsAs32Bits(-1)), -1) << "read as signed";
    EXPECT_EQ(secondsAs32Bits(1e30), 0u) << "beyond 64 bits";
    EXPECT_EQ(secondsAs32Bits(std::nan("")), 0u);
}

TEST(WinVersion, Table) {
    struct Case {
        DWORD platform, major, minor;
        const char* servicePack;
        int code;
    } cases[] = {
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, "", 1},  {VER_PLATFORM_WIN32_WINDOWS, 3, 10, "", 1},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 90, "", 4}, {VER_PLATFORM_WIN32_WINDOWS, 4, 10, " A", 3},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, "", 2}, {VER_PLATFORM_WIN32_WINDOWS, 4, 10, " B", 2},
        {VER_PLATFORM_WIN32_NT, 4, 0, "", 5},       {VER_PLATFORM_WIN32_NT, 3, 51, "", 5},
        {VER_PLATFORM_WIN32_NT, 5, 1, "", 7},       {VER_PLATFORM_WIN32_NT, 5, 0, "", 6},
        {VER_PLATFORM_WIN32_NT, 10, 0, "", 6},      {VER_PLATFORM_WIN32s, 3, 1, "", 0},
    };
    // In the table, 3.10 gives 1 although 4.10 gives 2, so the major number counts too. Only the
    // service pack " A" turns 2 into 3; " B" does not.
    for (const Case& c : cases) {
        OSVERSIONINFOA info{};
        info.dwPlatformId = c.platform;
        info.dwMajorVersion = c.major;
        info.dwMinorVersion = c.minor;
        std::strcpy(info.szCSDVersion, c.servicePack);
        EXPECT_EQ(winVersionCode(info), c.code) << c.platform << ' ' << c.major << '.' << c.minor;
    }
}

TEST(DisplayLayout, RectanglesOfTheModes) {
    SIZE area{640, 317};
    SIZE picture{320, 240};
    // Mode 0 centres the picture at its own size: (640 - 320) / 2 = 160 and (317 - 240) / 2 = 38,
    // truncated.
    EXPECT_EQ(playerRect(0, area, picture), CRect(160, 38, 480, 278));
    EXPECT_EQ(playerRect(2, area, picture), CRect(0, 0, 640, 317)) << "640 x 480 does not fit";
    EXPECT_EQ(playerRect(4, area, picture), CRect(0, 0, 640, 317));
    // Mode 2 centres a fixed 640 x 480: (800 - 640) / 2 = 80 and (600 - 480) / 2 = 60.
    EXPECT_EQ(playerRect(2, SIZE{800, 600}, picture), CRect(80, 60, 720, 540));
    EXPECT_EQ(playerRect(0, area, SIZE{640, 200}), CRect(0, 0, 640, 317))
        << "as wide as the area: filled";
    EXPECT_FALSE(playerRect(1, area, picture));
    EXPECT_FALSE(playerRect(0, area, SIZE{0, 240}));
    // Mode 2 wants a known picture size even though its rectangle does not depend on it; mode 4
    // below does without one.
    EXPECT_FALSE(playerRect(2, area, SIZE{320, 0}));
    EXPECT_EQ(playerRect(4, area, SIZE{0, 0}), CRect(0, 0, 640, 317));
}

TEST(PlayInfoFields, CutToCapacityWithoutSplittingACharacter) {
    PlayInfo info;
    std::memset(static_cast<void*>(&info), 'x', sizeof info);
    copyField(info.szLecCode, "ABCDEFGHIJ");
    EXPECT_STREQ(info.szLecCode, "ABCDEF");
    EXPECT_EQ(info.szUnitCode[0], 'x') << "the next field is untouched";

    // Three two-byte characters (6 bytes) do not fit in 6 bytes after "A": two of them do.
    const char korean[] = "A\xB0\xA1\xB0\xA2\xB0\xA3";
    copyField(info.szLecCode, korean);
    EXPECT_STREQ(info.szLecCode, "A\xB0\xA1\xB0\xA2");

    copyField(info.szUserId, "");
    EXPECT_STREQ(info.szUserId, "");
    copyField(info.szTime, "2026-12-18 10:00:00");
    EXPECT_STREQ(info.szTime, "2026-12-18 10:00:00");
    copyField(info.szServerIp, "A\xB0");
    EXPECT_STREQ(info.szServerIp, "A\xB0") << "a lone lead byte at the end is kept as one byte";
}
