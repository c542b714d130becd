// Status codes of both players, the word shown for each code and the status line.
#include "status/play_status.h"

#include "platform/base/codepage.h"

#include <gtest/gtest.h>

using namespace kavo::status;
using kavo::utf8ToCp949;

namespace {

// Checks by table how a player's state becomes a status code, a code becomes a Korean word in
// CP949, and two clocks with that word become the status line. Expected texts are written in UTF-8
// and converted before comparing.
TEST(PlayStatus, Player64StatesMapOntoTheControlsCodes) {
    struct Case {
        long state;
        int status;
    };
    const Case cases[] = {
        {0, 1}, {1, 2}, {2, 3}, {3, 7}, {8, 10}, // renumbered
        {4, 4}, {5, 5}, {6, 6}, {7, 7}, {9, 9},  {10, 10}, {11, 11}, {12, 12}, {-1, -1},
    };
    // The mapping cannot be reversed: states 3 and 7 both give 7, and 8 and 10 both give 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(statusOfPlayer64(c.state), c.status);
    }
}

TEST(PlayStatus, EachCodeHasItsWord) {
    struct Case {
        int status;
        const char* word;
    };
    const Case cases[] = {
        {1, "정지"},         {2, "일시정지"}, {3, "재생중"}, {4, "앞으로 감기"}, {5, "뒤로 감기"},
        {6, "버퍼링중 42%"}, {7, "대기"},     {9, "접속중"}, {10, "준비"},       {11, "재접속중"},
        {0, "오류"},         {8, "오류"},     {12, "오류"},  {-3, "오류"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Each case passes 42 percent, but only the buffering word shows it. Codes without a word
        // of their own, negative ones included, give the error word.
        EXPECT_EQ(statusWord(c.status, 42), utf8ToCp949(c.word));
    }
    EXPECT_EQ(statusWord(kStatusBuffering, 100), utf8ToCp949("버퍼링중 100%"));
}

TEST(PlayStatus, RunningMeansPlayingOrScanning) {
    for (int status = 0; status <= 12; ++status)
        EXPECT_EQ(isRunning(status), status >= 3 && status <= 5) << status;
}

TEST(PlayStatus, StatusLineCarriesBothClocksAndTheWord) {
    EXPECT_EQ(statusLine("00:01:05", "00:10:00", statusWord(kStatusPlaying, 0)),
              utf8ToCp949("[재생시간 : 00:01:05/00:10:00] 재생중"));
    // Empty clocks leave the brackets and the slash in place.
    EXPECT_EQ(statusLine("", "", statusWord(kStatusConnecting, 0)),
              utf8ToCp949("[재생시간 : /] 접속중"));
    // A clock holding a format directive is shown as it is.
    EXPECT_EQ(statusLine("%s%n", "1", "x"), utf8ToCp949("[재생시간 : %s%n/1] x"));
}

} // namespace
