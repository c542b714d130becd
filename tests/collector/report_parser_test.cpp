/*
 * Checks how a query string becomes a report and with which words a bad one is refused. Each case
 * starts from the valid sampleQuery and changes one spot with replaced, so a refusal can be traced
 * to that change. A report has 28 fields in a fixed order: eight about the viewing, then B1 to B10
 * and T1 to T10. The result holds either a report or a reason.
 */
#include "collector/report_parser.h"
#include "tests/collector/report_samples.h"

#include <gtest/gtest.h>

namespace kavo::collector {
namespace {

using kavo::test::sampleQuery;

// Changes only the first match and returns the text as it was when there is none, so a case with a
// misspelt `from` would test the valid report.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(ReportParser, ReadsEveryFieldOfAReport) {
    // "가" is B0 A1 in code page 949 and EA B0 80 in UTF-8.
    const ParsedReport parsed = ReportParser::parse(
        replaced(sampleQuery("kim%B0%A1", "U2"), "TM=2026-12-18", "TM=2026-12-18+10%3A00"));
    ASSERT_TRUE(parsed.report) << parsed.reason;
    const Report& r = *parsed.report;
    EXPECT_EQ(r.userId, "kim\xEA\xB0\x80");
    EXPECT_EQ(r.lectureReqNum, "R7");
    EXPECT_EQ(r.historyFlag, 0);
    EXPECT_EQ(r.serverIp, "10.0.0.1");
    EXPECT_EQ(r.lectureCode, "L1");
    EXPECT_EQ(r.unitCode, "U2");
    // In a query a plus sign stands for a space and %3A for a colon.
    EXPECT_EQ(r.timeText, "2026-12-18 10:00");
    EXPECT_EQ(r.endPosition, 59);
    // The sample has seen nine tenths, reached at 6, 12 and so on up to 54 seconds; the tenth one
    // is unseen, with 0 as its time.
    for (int n = 0; n < kTenths; ++n) {
        EXPECT_EQ(r.seen[std::size_t(n)], n < 9 ? 1 : 0);
        EXPECT_EQ(r.reachedAt[std::size_t(n)], n < 9 ? (n + 1) * 6 : 0);
    }
}

// The same syllable as above, this time sent as UTF-8, must give the same user name.
TEST(ReportParser, TakesUtf8TextAsItIs) {
    const ParsedReport parsed = ReportParser::parse(sampleQuery("kim%EA%B0%80"));
    ASSERT_TRUE(parsed.report) << parsed.reason;
    EXPECT_EQ(parsed.report->userId, "kim\xEA\xB0\x80");
}

// -1 is accepted as an end position, and 2147483647 is the largest value of a 32-bit int; one more
// is refused in the test below.
TEST(ReportParser, ReadsTheNumbersAtTheirBounds) {
    const ParsedReport parsed = ReportParser::parse(
        replaced(replaced(sampleQuery(), "ET=59", "ET=-1"), "T1=6", "T1=2147483647"));
    ASSERT_TRUE(parsed.report) << parsed.reason;
    EXPECT_EQ(parsed.report->endPosition, -1);
    EXPECT_EQ(parsed.report->reachedAt[0], 2147483647);
}

TEST(ReportParser, RefusesWhatIsNotAReport) {
    const std::string good = sampleQuery();
    // Count, order and names are checked as well as values. B10 is field 18 because eight fields
    // and B1 to B9 come before it. T2=1%32 would decode to 12 but is refused, so numbers must be
    // written in plain digits. %B0 alone is the first half of a two-byte character, and %C2%9B is
    // U+009B, a control character beyond the ASCII ones.
    const struct {
        std::string query;
        std::string reason;
    } cases[] = {
        {"", "no query: a viewing report is expected"},
        {"a=b", "28 fields expected, 1 found"},
        {good + "&X=1", "28 fields expected, 29 found"},
        {replaced(good, "&LRN=R7", ""), "28 fields expected, 27 found"},
        {replaced(good, "LRN=R7", "LRX=R7"), "field 2 should be LRN"},
        {replaced(good, "ID=kim01&LRN=R7", "LRN=R7&ID=kim01"), "field 1 should be ID"},
        {replaced(good, "&B10=0", "&B9=0"), "field 18 should be B10"},
        {replaced(good, "LHF=0", "LHF"), "field 3 should be LHF"},
        {replaced(good, "LHF=0", "LHF=007"), "LHF is not a plain decimal number"},
        {replaced(good, "LHF=0", "LHF=-0"), "LHF is not a plain decimal number"},
        {replaced(good, "ET=59", "ET=+59"), "ET is not a plain decimal number"},
        {replaced(good, "ET=59", "ET=5.9"), "ET is not a plain decimal number"},
        {replaced(good, "ET=59", "ET="), "ET is not a plain decimal number"},
        {replaced(good, "ET=59", "ET=2147483648"), "ET is not a plain decimal number"},
        {replaced(good, "B3=1", "B3=2"), "B3 is neither 0 nor 1"},
        {replaced(good, "T2=12", "T2=1%32"), "T2 is not a plain decimal number"},
        {replaced(good, "ID=kim01", "ID=kim%B0"),
         "ID holds text that is neither code page 949 nor UTF-8"},
        {replaced(good, "ID=kim01", "ID=%FF%FF"),
         "ID holds text that is neither code page 949 nor UTF-8"},
        {replaced(good, "UCD=U1", "UCD=U%4"), "UCD holds a broken percent escape"},
        {replaced(good, "UCD=U1", "UCD=U%zz"), "UCD holds a broken percent escape"},
        {replaced(good, "TM=2026-12-18", "TM=%00"), "TM holds a control character"},
        {replaced(good, "TM=2026-12-18", "TM=a%0Db"), "TM holds a control character"},
        {replaced(good, "TM=2026-12-18", "TM=%C2%9B"), "TM holds a control character"},
    };
    for (const auto& c : cases) {
        const ParsedReport parsed = ReportParser::parse(c.query);
        EXPECT_FALSE(parsed.report) << c.query;
        // The exact wording is compared, so a changed message in the parser has to be changed here
        // too.
        EXPECT_EQ(parsed.reason, c.reason) << c.query;
    }
}

} // namespace
} // namespace kavo::collector
