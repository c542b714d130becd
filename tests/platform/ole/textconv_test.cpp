/*
 * Converts short texts between bytes and UTF-16 through MultiByteToWideChar and
 * WideCharToMultiByte and compares units, bytes, counts and error codes. The CP_ACP cases expect
 * code page 949 results, so they depend on that being the platform's ANSI code page. Sizes are
 * asked for first and then used for the real conversion, as callers of these functions do.
 */
#include "platform/kernel/system.h"
#include "platform/ole/hresult.h"
#include "platform/ole/textconv.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// "강의 1" in code page 949.
const std::string kCp949 = "\xB0\xAD\xC0\xC7 1";
const std::u16string kUtf16 = u"\uAC15\uC758 1";
} // namespace

TEST(TextConversion, HangulRoundTripsThroughTheAnsiCodePage) {
    // An output size of 0 asks only for the length needed: four units and the NUL, so 5.
    int units = MultiByteToWideChar(CP_ACP, 0, kCp949.c_str(), -1, nullptr, 0);
    ASSERT_EQ(units, int(kUtf16.size()) + 1) << "the NUL is counted with length -1";
    std::u16string wide(units, u'x');
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, kCp949.c_str(), -1, wide.data(), units), units);
    EXPECT_EQ(wide, kUtf16 + u'\0');

    int bytes = WideCharToMultiByte(CP_ACP, 0, kUtf16.c_str(), int(kUtf16.size()), nullptr, 0,
                                    nullptr, nullptr);
    ASSERT_EQ(bytes, int(kCp949.size()));
    std::string narrow(bytes, 'x');
    // Starts as TRUE so that the check below proves the call cleared it.
    BOOL usedDefault = TRUE;
    WideCharToMultiByte(CP_ACP, 0, kUtf16.c_str(), int(kUtf16.size()), narrow.data(), bytes,
                        nullptr, &usedDefault);
    EXPECT_EQ(narrow, kCp949);
    EXPECT_FALSE(usedDefault);

    std::u16string fromUtf8(16, u'x');
    int n = MultiByteToWideChar(CP_UTF8, 0, "\xEA\xB0\x95", 3, fromUtf8.data(), 16);
    EXPECT_EQ(fromUtf8.substr(0, n), u"\uAC15");
}

TEST(TextConversion, InvalidInputBecomesReplacementBothWays) {
    const std::string broken = "\xFF\xB0"; // not a lead byte, then a lead byte cut off
    WCHAR wide[8] = {};
    int n = MultiByteToWideChar(CP_ACP, 0, broken.data(), int(broken.size()), wide, 8);
    EXPECT_EQ(std::u16string(wide, n), u"\uFFFD\uFFFD");

    // Four units: `a`, the two halves of a surrogate pair and a lone surrogate. The checks below
    // fix that `*` appears, not how many times.
    const std::u16string unmappable = u"a\U0001F600\xD800"; // no code-page-949 forms
    char narrow[8] = {};
    BOOL usedDefault = FALSE;
    n = WideCharToMultiByte(CP_ACP, 0, unmappable.data(), int(unmappable.size()), narrow, 8, "*",
                            &usedDefault);
    EXPECT_EQ(std::string(narrow, n).substr(0, 1), "a");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(std::string(narrow, n).find('*') != std::string::npos, true);

    // Invalid UTF-8 (a stray continuation byte and an overlong form).
    n = MultiByteToWideChar(CP_UTF8, 0, "\x80\xC0\xAFz", 4, wide, 8);
    // 0x80, 0xC0 and 0xAF each give their own U+FFFD and the `z` after them survives, so n is 4.
    EXPECT_EQ(std::u16string(wide, n), u"\uFFFD\uFFFD\uFFFDz");
}

TEST(TextConversion, BuffersAndArgumentsAreChecked) {
    WCHAR small[2];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, small, 2), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // The buffer is still too small here, so the expected error also shows that the code page is
    // judged before the space.
    EXPECT_EQ(MultiByteToWideChar(1252 + 1, 0, "abc", 3, small, 2), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, nullptr, 3, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}
