// Line formation of DrawText, with every byte 10 pixels wide.

#include "canvas.h"

#include "platform/gdi/text/textlayout.h"

#include <gtest/gtest.h>

using namespace kavo::gdi;

namespace {

constexpr int kByteWidth = 10;

// Control characters such as tabs and line ends measure nothing. A Hangul character has two bytes
// in code page 949 and so is 20 wide.
int tenPerByte(const TextChar& c) {
    return c.code < 0x20 ? 0 : c.bytes * kByteWidth;
}

// Converts to code page 949 first, because widths count its bytes and not those of UTF-8. Only the
// character codes are kept; tests that check positions, widths or underlines call layOutText
// themselves.
std::vector<std::u32string> linesOf(const std::string& utf8, LayoutOptions options) {
    std::vector<std::u32string> out;
    for (const TextLine& line : layOutText(kavo::gdi::testing::cp949(utf8), options, tenPerByte)) {
        std::u32string text;
        for (const PlacedChar& c : line.chars)
            text += c.ch.code;
        out.push_back(text);
    }
    return out;
}

LayoutOptions wrapping(int width, bool fullWidthBreaks = true) {
    LayoutOptions o;
    o.wordBreak = true;
    o.maxWidth = width;
    o.fullWidthBreaks = fullWidthBreaks;
    return o;
}

using Lines = std::vector<std::u32string>;

} // namespace

// "\r\n" counts as one break, and a lone "\r" or "\n" as one each. A break ends a line but does
// not open another, so "a\n" is one line and "\n\n" is two empty ones.
TEST(Layout, LinesBreakAtLineEnds) {
    struct Case {
        const char* text;
        Lines lines;
    } const cases[] = {
        {"", {}},
        {"a", {U"a"}},
        {"a\r\nb\nc\rd", {U"a", U"b", U"c", U"d"}},
        {"a\n", {U"a"}},
        {"\n\n", {U"", U""}},
        {"a\n\nb", {U"a", U"", U"b"}},
        {"a\n\r\nb", {U"a", U"", U"b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linesOf(c.text, {}), c.lines) << c.text;
    LayoutOptions single;
    single.singleLine = true;
    // In single-line mode the line-end characters stay in the line as ordinary characters.
    EXPECT_EQ(linesOf("a\r\nb", single), (Lines{U"a\r\nb"}));
}

// The limit is inclusive: "aaa bbb" is 7 bytes, so it fits in 70 but not in 69. In "ab가나" at 40,
// "ab가" fills the line exactly and the last character wraps. "제3강" is 50 wide and still stays
// whole at 40, since a digit next to a full-width character gives no place to break. A width of 0
// puts each word on its own line.
TEST(Layout, WordBreakingWrapsAtBlanksAndBetweenFullWidthCharacters) {
    struct Case {
        const char* text;
        LayoutOptions options;
        Lines lines;
    } const cases[] = {
        {"aaa bbb ccc", wrapping(70), {U"aaa bbb", U"ccc"}},
        {"aaa bbb ccc", wrapping(69), {U"aaa", U"bbb", U"ccc"}},
        {"aaa   bbb", wrapping(50), {U"aaa", U"bbb"}},
        {"aaaaaaaaaa bb", wrapping(30), {U"aaaaaaaaaa", U"bb"}}, // a long word is never split
        {"가나다라", wrapping(40), {U"가나", U"다라"}},
        {"가나다라", wrapping(40, false), {U"가나다라"}},
        {"강의 목록입니다", wrapping(100, false), {U"강의", U"목록입니다"}},
        {"ab가나", wrapping(40), {U"ab가", U"나"}},
        {"제3강 끝.", wrapping(40), {U"제3강", U"끝."}}, // only two full-width characters part
        {"끝.끝", wrapping(40), {U"끝.끝"}},
        {"aaa bbb", wrapping(0), {U"aaa", U"bbb"}},
        {"aaa bbb\nccc ddd", wrapping(30), {U"aaa", U"bbb", U"ccc", U"ddd"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linesOf(c.text, c.options), c.lines) << c.text;

    // Blanks where a line wraps are not counted in its width.
    auto lines = layOutText("aaa   bbb", wrapping(50), tenPerByte);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].width, 30);
    // The blanks are not carried over to the next line either, so its first word starts at the
    // left edge.
    EXPECT_EQ(lines[1].chars.front().x, 0);
}

// The ampersand is taken out of the text and marks the character after it: five bytes become four
// characters, 40 wide.
TEST(Layout, PrefixesUnderlineTheNextCharacter) {
    auto lines = layOutText("&File", {}, tenPerByte);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].chars.size(), 4u);
    EXPECT_EQ(lines[0].chars[0].ch.code, U'F');
    EXPECT_TRUE(lines[0].chars[0].underlined);
    EXPECT_FALSE(lines[0].chars[1].underlined);
    EXPECT_EQ(lines[0].width, 40);

    EXPECT_EQ(linesOf("A&&B", {}), (Lines{U"A&B"}));
    EXPECT_EQ(linesOf("x&", {}), (Lines{U"x"}));
    // The first two ampersands make a literal one and the third marks the x. An ampersand with
    // nothing after it, as in "x&", just disappears.
    EXPECT_EQ(linesOf("&&&x", {}), (Lines{U"&x"}));
    EXPECT_EQ(linesOf("&가", {}), (Lines{U"가"}));
    LayoutOptions none;
    none.prefixes = false;
    EXPECT_EQ(linesOf("&File", none), (Lines{U"&File"}));
    LayoutOptions hidden;
    hidden.showPrefixUnderline = false;
    EXPECT_FALSE(layOutText("&File", hidden, tenPerByte)[0].chars[0].underlined);
}

TEST(Layout, TabsExpandToTabStops) {
    LayoutOptions tabs;
    tabs.expandTabs = true;
    tabs.tabWidth = 80;
    auto lines = layOutText("a\tb\tc", tabs, tenPerByte);
    // Tabs keep their place in the character list, so indexes 2 and 4 are b and c. The first tab
    // moves from 10 to the stop at 80, the second from 90 to the one at 160.
    ASSERT_EQ(lines[0].chars.size(), 5u);
    EXPECT_EQ(lines[0].chars[2].x, 80);
    EXPECT_EQ(lines[0].chars[4].x, 160);
    // Without expansion a tab takes no room.
    EXPECT_EQ(layOutText("a\tb", {}, tenPerByte)[0].width, 20);
}
