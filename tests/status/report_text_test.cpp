// The report text byte for byte, its form in a request's query, and the report address.
#include "status/query_encoding.h"
#include "status/report_address.h"
#include "status/report_text.h"

#include "platform/base/codepage.h"

#include <gtest/gtest.h>

#include <array>

using namespace kavo::status;

namespace {

using Times = std::array<std::int32_t, kTenths>;

// The braces fill the fields by position, in the order in which the report writes them from ID to
// TM, so a value moved here shows up under another key. Tests that need a different viewer change
// a copy.
const ReportIdentity kViewer{"kim01", "R000123", 1, "10.0.0.7", "LC0042", "U03", "20261218"};

TEST(ReportText, FieldsInTheirOrderWithRecordedAndOpenTenths) {
    // The fourth time is 0, so the text below has B4=0 beside T4=0, while every nonzero time gives
    // a B of 1. The flags are derived from the times, since build takes no separate argument for
    // them.
    const Times times{10, 20, 31, 0, 52, 60, 70, 80, 90, 99};
    EXPECT_EQ(report_text::build(kViewer, 57, times),
              "ID=kim01&LRN=R000123&LHF=1&IP=10.0.0.7&LCD=LC0042&UCD=U03&TM=20261218"
              "&ET=57&B1=1&B2=1&B3=1&B4=0&B5=1&B6=1&B7=1&B8=1&B9=1&B10=1"
              "&T1=10&T2=20&T3=31&T4=0&T5=52&T6=60&T7=70&T8=80&T9=90&T10=99");
}

TEST(ReportText, NegativeFlagNoPlayerAndEmptyIdentity) {
    ReportIdentity viewer = kViewer;
    viewer.lecHisFlag = -2;
    // Minus signs go through unchanged: LHF=-2 and ET=-1 are written as numbers, not clamped to 0.
    EXPECT_EQ(report_text::build(viewer, -1, Times{}),
              "ID=kim01&LRN=R000123&LHF=-2&IP=10.0.0.7&LCD=LC0042&UCD=U03&TM=20261218"
              "&ET=-1&B1=0&B2=0&B3=0&B4=0&B5=0&B6=0&B7=0&B8=0&B9=0&B10=0"
              "&T1=0&T2=0&T3=0&T4=0&T5=0&T6=0&T7=0&T8=0&T9=0&T10=0");
    // Keys with no value are still written, so the text has the same 27 fields whatever the
    // identity holds.
    EXPECT_EQ(report_text::build(ReportIdentity{}, 0, Times{}),
              "ID=&LRN=&LHF=0&IP=&LCD=&UCD=&TM="
              "&ET=0&B1=0&B2=0&B3=0&B4=0&B5=0&B6=0&B7=0&B8=0&B9=0&B10=0"
              "&T1=0&T2=0&T3=0&T4=0&T5=0&T6=0&T7=0&T8=0&T9=0&T10=0");
}

TEST(ReportText, QueryFormEncodesOnlyTheValuesUnsafeBytes) {
    const std::string hangul = kavo::utf8ToCp949("김"); // B1 E8 in code page 949
    // An assertion that ends the test, because the expectations below spell these two bytes out
    // and would only fail confusingly if the conversion gave others.
    ASSERT_EQ(hangul, "\xB1\xE8");
    const std::string userId = "a&b c";
    const std::string time = "x\r\ny#%+";
    ReportIdentity viewer = kViewer;
    viewer.userId = userId;
    viewer.lecCode = hangul;
    viewer.time = time;
    const Times times{1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::string tail = "&ET=5&B1=1&B2=0&B3=0&B4=0&B5=0&B6=0&B7=0&B8=0&B9=0&B10=0"
                             "&T1=1&T2=0&T3=0&T4=0&T5=0&T6=0&T7=0&T8=0&T9=0&T10=0";
    EXPECT_EQ(report_text::build(viewer, 5, times),
              "ID=a&b c&LRN=R000123&LHF=1&IP=10.0.0.7&LCD=\xB1\xE8&UCD=U03&TM=x\r\ny#%+" + tail);
    // Only values are encoded, never the "&" and "=" that build the text. The "&" inside the user
    // ID becomes %26; left raw, it would end the ID field after "a".
    EXPECT_EQ(report_text::build(viewer, 5, times, ReportValues::QueryEncoded),
              "ID=a%26b%20c&LRN=R000123&LHF=1&IP=10.0.0.7&LCD=%B1%E8&UCD=U03&TM=x%0D%0Ay%23%25%2B" +
                  tail);
    // Plain values go out byte for byte as stored.
    EXPECT_EQ(report_text::build(kViewer, 5, times, ReportValues::QueryEncoded),
              report_text::build(kViewer, 5, times));
}

TEST(QueryEncoding, ExactlyTheUnsafeBytesAreEncoded) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never reach 256.
    for (int byte = 0; byte < 256; ++byte) {
        // "=" is not in the set, so a value keeps its own. Everything from 0x7F up is, which
        // covers both bytes of the Hangul syllable above.
        const bool unsafe = byte <= 0x20 || byte >= 0x7F || byte == '&' || byte == '#' ||
                            byte == '%' || byte == '+';
        EXPECT_EQ(query_encoding::needsEncoding((unsigned char)byte), unsafe) << byte;
    }
    EXPECT_EQ(query_encoding::encodeValue("Az09-._~=/?:@!$'()*,;"), "Az09-._~=/?:@!$'()*,;");
    // The length is passed because the text starts with a zero byte, at which the constructor
    // without a length would stop.
    EXPECT_EQ(query_encoding::encodeValue(std::string("\0\x1F\x7F\xFF", 4)), "%00%1F%7F%FF");
    EXPECT_EQ(query_encoding::encodeValue(""), "");
}

TEST(ReportAddress, SplitsAtTheFirstSlash) {
    struct Case {
        const char* address;
        const char* host;
        const char* object;
    };
    // The last three cases show that the part from "#" on goes before the slash is looked for:
    // "host#x/r" becomes "host", which has no slash left and so is all object, with an empty host.
    const Case cases[] = {
        {"lecture.example/report/view.asp", "lecture.example", "/report/view.asp"},
        {"127.0.0.1:8080/r", "127.0.0.1:8080", "/r"},
        {"host/", "host", "/"},
        {"/path/only", "", "/path/only"},
        {"nohost", "", "nohost"},
        {"", "", ""},
        {"lecture.example/report/view.asp#top", "lecture.example", "/report/view.asp"},
        {"lecture.example/#/r", "lecture.example", "/"},
        {"host#x/r", "", "host"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const ReportAddress address = ReportAddress::split(c.address);
        EXPECT_EQ(address.host, c.host);
        EXPECT_EQ(address.object, c.object);
    }
    EXPECT_EQ(ReportAddress::split("h/a/b.asp").requestObject("ID=x"), "/a/b.asp?ID=x");
    EXPECT_EQ(ReportAddress::split("h/a/b.asp#part").requestObject("ID=x"), "/a/b.asp?ID=x");
}

} // namespace
