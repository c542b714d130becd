/*
 * Exercises CString as a string of bytes in code page 949, where a character takes one or two
 * bytes. Lengths and positions count bytes, yet searching, replacing, trimming and changing case
 * must treat a two-byte character as one unit. Much of the rest pins down what happens at the
 * edges: null pointers, negative or oversized arguments and empty strings give a defined result.
 * Each test builds its own strings, so the tests can run in any order.
 */
#include "platform/afx.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// 가 is B0 A1 in code page 949. Some two-byte characters have trail bytes that look like ASCII
// letters on their own: 81 41 ends in 'A', 81 61 in 'a'.
const char* const kGa = "\xB0\xA1";
const char* const kTrailA = "\x81\x41"; // a two-byte character whose trail byte is 'A'
// Differs from kTrailA just in bit 0x20 of the trail byte, so folding case byte by byte would
// wrongly turn one character into the other.
const char* const kTrailLowerA = "\x81\x61";

// A null pointer, a negative length and a repeat count of zero all give an empty string.
TEST(CStringBasics, ConstructionForms) {
    EXPECT_EQ(CString().GetLength(), 0);
    EXPECT_TRUE(CString(static_cast<LPCSTR>(nullptr)).IsEmpty());
    EXPECT_EQ(CString("abcdef", 3), "abc");
    EXPECT_EQ(CString("abc", -1), "");
    EXPECT_EQ(CString('x', 3), "xxx");
    EXPECT_EQ(CString('x', 0), "");
    // Two UTF-16 units become four bytes, so the wide constructor converts to code page 949.
    EXPECT_EQ(CString(u"재생"), "\xC0\xE7\xBB\xFD");
    CString s("abc");
    s = 'z';
    EXPECT_EQ(s, "z");
    s = static_cast<LPCSTR>(nullptr);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_STREQ(static_cast<LPCSTR>(CString("q")), "q");
}

TEST(CStringBasics, LengthCountsBytes) {
    CString s = CString(kGa) + "a";
    EXPECT_EQ(s.GetLength(), 3);
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
}

// Reading at the length or at a negative index gives a zero, and writing there changes nothing: of
// the three SetAt calls only the one at index 0 shows in the result.
TEST(CStringBasics, ElementAccessStaysInside) {
    CString s("abc");
    EXPECT_EQ(s.GetAt(1), 'b');
    EXPECT_EQ(s[2], 'c');
    EXPECT_EQ(s.GetAt(3), '\0');
    EXPECT_EQ(s.GetAt(-1), '\0');
    s.SetAt(0, 'X');
    s.SetAt(3, 'Y');
    s.SetAt(-1, 'Y');
    EXPECT_EQ(s, "Xbc");
}

TEST(CStringBasics, ComparisonAndConcatenation) {
    CString a("apple"), b("Banana");
    EXPECT_TRUE(a == "apple");
    EXPECT_TRUE("apple" == a);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(b < a); // 'B' sorts before 'a'
    EXPECT_EQ(a.Compare("apple"), 0);
    EXPECT_LT(a.Compare("b"), 0);
    EXPECT_GT(a.Compare(""), 0);
    EXPECT_EQ(CString("HeLLo").CompareNoCase("hello"), 0);
    EXPECT_NE(CString(kTrailA).CompareNoCase("\x81\x61"), 0); // trail bytes are not letters
    CString c = a + "-" + b + '!';
    c += CString("?");
    c += '#';
    // Appending a null pointer adds nothing, so the expected text ends with the '#' before it.
    c += static_cast<LPCSTR>(nullptr);
    EXPECT_EQ(c, "apple-Banana!?#");
    EXPECT_EQ('<' + a, "<apple");
    EXPECT_EQ("x" + a, "xapple");
}

TEST(CStringFormat, PrintfSemanticsWithWidths) {
    struct Case {
        CString result;
        const char* expected;
    };
    // Takes its arguments by value, so string literals arrive as plain character pointers, as %s
    // needs.
    auto format = [](auto... args) {
        CString s;
        s.Format(args...);
        return s;
    };
    // 1.25 is exact in binary, so "%.1f" meets a true tie and rounds to the even digit, giving
    // 1.2. "%05.1f" pads 3.1 with zeros to five characters, 003.1.
    const Case cases[] = {
        {format("%2d:%2d:%2d", 1, 2, 33), " 1: 2:33"},
        {format("%d", -42), "-42"},
        {format("%ld", 1234567L), "1234567"},
        {format("%s : ", "name"), "name : "},
        {format("%.1f", 1.25), "1.2"},
        {format("%f", 0.5), "0.500000"},
        {format("%05.1f|%-4d|%x", 3.14159, 7, 255), "003.1|7   |ff"},
        {format("%s", "\xC0\xE7\xBB\xFD"), "\xC0\xE7\xBB\xFD"},
        {format("100%%"), "100%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected);

    // The clock text: "%2d:%2d:%2d" with every blank replaced by "0".
    CString clock;
    clock.Format("%2d:%2d:%2d", 0, 5, 9);
    // The text is " 0: 5: 9" at this point; the result 3 is the number of blanks replaced.
    EXPECT_EQ(clock.Replace(" ", "0"), 3);
    EXPECT_EQ(clock, "00:05:09");

    CString longText;
    // Long enough to show that the result is not cut to a small fixed buffer: 3000 + 3 = 3003
    // bytes.
    longText.Format("%s%s", std::string(3000, 'a').c_str(), "end");
    EXPECT_EQ(longText.GetLength(), 3003);
    EXPECT_EQ(longText.Right(3), "end");
}

TEST(CStringSubstrings, OutOfRangeArgumentsAreClamped) {
    CString s("abcdef");
    struct Case {
        CString result;
        const char* expected;
    };
    // A negative start becomes 0 without shortening the count, so Mid(-3, 2) is "ab". A count past
    // the end stops at the end, so Mid(4, 100) is "ef", and a negative count gives an empty
    // string.
    const Case cases[] = {
        {s.Mid(2), "cdef"},        {s.Mid(2, 2), "cd"},      {s.Mid(-3, 2), "ab"},
        {s.Mid(4, 100), "ef"},     {s.Mid(6), ""},           {s.Mid(100), ""},
        {s.Mid(100, 5), ""},       {s.Mid(1, -5), ""},       {s.Mid(-1), "abcdef"},
        {s.Left(2), "ab"},         {s.Left(-1), ""},         {s.Left(100), "abcdef"},
        {s.Right(2), "ef"},        {s.Right(-4), ""},        {s.Right(100), "abcdef"},
        {CString().Mid(0, 1), ""}, {CString().Right(1), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected);
}

TEST(CStringSearch, FindAndReverseFind) {
    // The commas stand at 1, 3 and 4 and the length is 6. Unlike Mid, Find does not clamp its
    // start: 6 and -1 both report no match.
    CString s("a,b,,c");
    EXPECT_EQ(s.Find(','), 1);
    EXPECT_EQ(s.Find(',', 2), 3);
    EXPECT_EQ(s.Find(',', 5), -1);
    EXPECT_EQ(s.Find(',', 6), -1);
    EXPECT_EQ(s.Find(',', -1), -1);
    EXPECT_EQ(s.Find(",,"), 3);
    EXPECT_EQ(s.Find("b,", 2), 2);
    EXPECT_EQ(s.Find("b,", 3), -1);
    EXPECT_EQ(s.Find("zz"), -1);
    EXPECT_EQ(s.Find(""), 0);
    EXPECT_EQ(s.ReverseFind(','), 4);
    EXPECT_EQ(s.ReverseFind('z'), -1);
    // The result is the earliest position in the text, not that of the first character in the set:
    // 'b' at 2 comes before 'c' at 5.
    EXPECT_EQ(s.FindOneOf("cb"), 2);
    EXPECT_EQ(CString("00:10:30").ReverseFind(':'), 5);
}

TEST(CStringSearch, TrailBytesAreNeverMatched) {
    // The bytes are 81 41 41. Offset 1 is the trail byte of the first character, so the letter 'A'
    // is found at 2.
    CString s = CString(kTrailA) + "A";
    EXPECT_EQ(s.Find('A'), 2);
    EXPECT_EQ(s.ReverseFind('A'), 2);
    EXPECT_EQ(s.Find("A"), 2);
    EXPECT_EQ(s.Find('A', 1), 2); // a start inside a character moves to the next one
    CString korean = CString(kGa) + "," + kGa;
    // The first 가 takes bytes 0 and 1 and the comma byte 2. A search from 1 therefore skips to 2
    // and finds the second 가 at 3.
    EXPECT_EQ(korean.Find(kGa, 1), 3);
    EXPECT_EQ(korean.Find(','), 2);
}

TEST(CStringReplace, StringAndCharacterForms) {
    CString s("one two one");
    EXPECT_EQ(s.Replace("one", "1"), 2);
    EXPECT_EQ(s, "1 two 1");
    // An empty pattern matches nothing, while a null replacement, as in the next call, deletes
    // each match.
    EXPECT_EQ(s.Replace("", "x"), 0);
    EXPECT_EQ(s.Replace(" ", static_cast<LPCSTR>(nullptr)), 2);
    EXPECT_EQ(s, "1two1");
    EXPECT_EQ(s.Replace('1', '!'), 2);
    EXPECT_EQ(s, "!two!");
    // The replacement contains the pattern. A count of 2 shows that inserted text is not searched
    // again.
    EXPECT_EQ(s.Replace("!", "!!"), 2);
    EXPECT_EQ(s, "!!two!!");

    CString mixed = CString(kTrailA) + "A";
    EXPECT_EQ(mixed.Replace('A', 'B'), 1);
    EXPECT_EQ(mixed, CString(kTrailA) + "B");
    // The bytes are now 81 41 42: the 41 left is a trail byte, so there is nothing to replace.
    EXPECT_EQ(mixed.Replace("A", "C"), 0);
    EXPECT_EQ(mixed.Remove('B'), 1);
    EXPECT_EQ(mixed, kTrailA);
}

TEST(CStringCase, AsciiOnlyAndTwoByteCharactersKeptWhole) {
    CString s = CString("abc") + kTrailLowerA + "XyZ";
    s.MakeUpper();
    EXPECT_EQ(s, CString("ABC") + kTrailLowerA + "XYZ");
    s.MakeLower();
    EXPECT_EQ(s, CString("abc") + kTrailLowerA + "xyz");
    CString t(kTrailA);
    t.MakeLower();
    EXPECT_EQ(t, kTrailA);
    // The pair B0 A1 moves to the front in its own order. Reversing single bytes would give A1 B0,
    // a different character.
    CString r = CString("ab") + kGa;
    r.MakeReverse();
    EXPECT_EQ(r, CString(kGa) + "ba");
}

TEST(CStringTrim, BlanksAndTargets) {
    CString s(" \t x y \r\n");
    s.TrimLeft();
    EXPECT_EQ(s, "x y \r\n");
    s.TrimRight();
    EXPECT_EQ(s, "x y");
    CString t("xxhixx");
    t.TrimLeft('x');
    t.TrimRight('x');
    EXPECT_EQ(t, "hi");
    CString u("-+a+-");
    // A string argument is a set of characters, not a prefix: both '-' and '+' go, in whatever
    // order they occur.
    u.TrimLeft("+-");
    u.TrimRight("+-");
    EXPECT_EQ(u, "a");
    // A trailing two-byte character whose trail byte looks like a target stays whole.
    CString v = CString("a") + kTrailA;
    v.TrimRight('A');
    EXPECT_EQ(v, CString("a") + kTrailA);
    CString w = CString(kGa) + "  ";
    w.TrimRight();
    EXPECT_EQ(w, kGa);
}

// Writing through the pointer does not update the length; ReleaseBuffer does, either by looking
// for the zero or from the length it is given. It has to follow the writes before the string is
// used again.
TEST(CStringBuffer, GetBufferAndReleaseBuffer) {
    CString s("abc");
    char* p = s.GetBuffer(10);
    EXPECT_STREQ(p, "abc");
    std::strcpy(p, "hello");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "hello");
    EXPECT_EQ(s.GetLength(), 5);

    p = s.GetBuffer(0); // at least the current text
    p[0] = 'J';
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, "Jel");

    p = s.GetBufferSetLength(5);
    // Copies no terminating zero, so the length must come from the buffer's size and not from a
    // search.
    std::memcpy(p, "12345", 5);
    s.ReleaseBuffer(100); // more than the buffer holds: the buffer's length
    EXPECT_EQ(s, "12345");

    // A buffer filled to its end without a zero: ReleaseBuffer(-1) stops at the buffer's end.
    CString full;
    p = full.GetBuffer(4);
    std::memset(p, 'z', 4);
    full.ReleaseBuffer();
    EXPECT_EQ(full, "zzzz");
}

TEST(CStringBstr, ConvertsToUtf16AndBack) {
    CString text = CString("\xC0\xE7\xBB\xFD") + " 1"; // 재생 1
    BSTR b = text.AllocSysString();
    ASSERT_NE(b, nullptr);
    // Six bytes in code page 949 become four UTF-16 units: two Hangul characters, the blank and
    // the digit.
    EXPECT_EQ(SysStringLen(b), 4u);
    EXPECT_EQ(std::u16string(b, SysStringLen(b)), u"재생 1");
    EXPECT_EQ(CString(static_cast<LPCWSTR>(b)), text);
    // Replaces the string behind b and updates the pointer, so the single SysFreeString below
    // releases the new one.
    CString("x").SetSysString(&b);
    EXPECT_EQ(std::u16string(b, SysStringLen(b)), u"x");
    SysFreeString(b);
    // An empty string still yields an allocated BSTR of length 0 and not null, and it must be
    // freed too.
    BSTR empty = CString().AllocSysString();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);
}

TEST(CStringEdit, InsertAndDelete) {
    // Insert returns the new length and clamps its index: 100 appends and -3 puts the text in
    // front. In ">abcef", Delete(4, 1) takes the 'e', and Delete(3, 100) then takes "cf", leaving
    // ">ab".
    CString s("ace");
    EXPECT_EQ(s.Insert(1, 'b'), 4);
    EXPECT_EQ(s.Insert(100, "f"), 5);
    EXPECT_EQ(s.Insert(-3, ">"), 6);
    EXPECT_EQ(s, ">abcef");
    EXPECT_EQ(s.Delete(4, 1), 5);
    EXPECT_EQ(s.Delete(3, 100), 3);
    EXPECT_EQ(s.Delete(-1, 1), 2); // a negative index counts from the start
    EXPECT_EQ(s, "ab");
    EXPECT_EQ(CString("abc").SpanIncluding("ab"), "ab");
    EXPECT_EQ(CString("abc").SpanExcluding("c"), "ab");
}

} // namespace
