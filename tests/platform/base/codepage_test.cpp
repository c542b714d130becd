#include "platform/base/codepage.h"

#include <gtest/gtest.h>

namespace {

// "강의" in code page 949 and in UTF-16.
const std::string kLectureCp949 = "\xB0\xAD\xC0\xC7";
const std::u16string kLectureUtf16 = u"\uAC15\uC758";

} // namespace

TEST(Codepage, HangulRoundTrips) {
    EXPECT_EQ(kavo::cp949ToUtf16(kLectureCp949), kLectureUtf16);
    EXPECT_EQ(kavo::utf16ToCp949(kLectureUtf16), kLectureCp949);
    EXPECT_EQ(kavo::utf8ToCp949("강의"), kLectureCp949);
    EXPECT_EQ(kavo::cp949ToUtf8(kLectureCp949), "강의");
    EXPECT_EQ(kavo::cp949ToUtf32("A" + kLectureCp949), U"A\uAC15\uC758");
}

TEST(Codepage, InvalidInputBecomesReplacement) {
    using namespace std::string_literals;
    struct Case {
        std::string in;
        std::u16string out;
    } const cases[] = {
        {"\xFF", u"\uFFFD"},        // not a lead byte
        {"A\xB0", u"A\uFFFD"},      // lead byte cut off at the end
        {"\xB0\x20Z", u"\uFFFD Z"}, // lead byte followed by a space
        {"a\0b"s, u"a\0b"s},        // an embedded NUL survives
    };
    for (const auto& c : cases)
        EXPECT_EQ(kavo::cp949ToUtf16(c.in), c.out) << c.in;
    // A lone surrogate has no code-page-949 form.
    EXPECT_EQ(kavo::utf16ToCp949(u"x\xD800y"s), "x?y");
}

TEST(Codepage, AsciiPassesUnchangedAndMixedTextStillConverts) {
    using namespace std::string_literals;
    for (const std::string& ascii : {""s, "00:05"s, "[12:34/45:00] 7 %"s, "a\0b\x7F"s}) {
        SCOPED_TRACE(ascii);
        const std::u16string wide(ascii.begin(), ascii.end());
        EXPECT_EQ(kavo::cp949ToUtf16(ascii), wide);
        EXPECT_EQ(kavo::utf16ToCp949(wide), ascii);
        EXPECT_EQ(kavo::cp949ToUtf32(ascii), std::u32string(ascii.begin(), ascii.end()));
        EXPECT_EQ(kavo::cp949ToUtf8(ascii), ascii);
        EXPECT_EQ(kavo::utf8ToCp949(ascii), ascii);
    }
    // One byte past ASCII anywhere sends the whole text through the converter.
    EXPECT_EQ(kavo::cp949ToUtf16("12 " + kLectureCp949), u"12 " + kLectureUtf16);
    EXPECT_EQ(kavo::utf16ToCp949(u"12 " + kLectureUtf16), "12 " + kLectureCp949);
    EXPECT_EQ(kavo::cp949ToUtf16("1\x80"), u"1\uFFFD");
}
