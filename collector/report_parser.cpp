/*
 * Turns a raw query into a Report by position: the query is cut at each '&', and piece i must
 * carry key i of kReportKeys. Decoded texts and checked numbers are gathered in two lists in key
 * order, and the Report is filled from fixed places in them at the end. The first field that fails
 * ends the parse with its reason, so no partly filled report is returned.
 */
#include "collector/report_parser.h"

#include "collector/text_decoding.h"

#include <charconv>
#include <vector>

namespace kavo::collector {

namespace {

// Places in kReportKeys, to be changed together with it. The number LHF, at index 2, lies among
// the texts before kFirstNumber, so parse() excepts it by its index.
constexpr int kFirstNumber = 7;   // ET
constexpr int kFirstSeen = 8;     // B1
constexpr int kFirstReached = 18; // T1

std::vector<std::string_view> split(std::string_view query) {
    std::vector<std::string_view> pairs;
    std::size_t start = 0;
    // Empty pieces are kept: "a&&b" gives three and a trailing '&' adds one, so stray separators
    // show in the caller's count. The views point into the query, which must outlive them.
    for (;;) {
        const std::size_t end = query.find('&', start);
        pairs.push_back(query.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return pairs;
        start = end + 1;
    }
}

ParsedReport refused(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

} // namespace

std::optional<std::int32_t> ReportParser::plainDecimal(std::string_view text) {
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    // Refuses "", "-", "007" and "-0", so that a number has just one accepted spelling.
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0') || text == "-0")
        return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    std::int32_t value = 0;
    // Reads the sign as well, and reports as an error what 32 bits cannot hold, such as
    // 2147483648.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

ParsedReport ReportParser::parse(std::string_view rawQuery) {
    if (rawQuery.empty())
        return refused("no query: a viewing report is expected");
    const std::vector<std::string_view> pairs = split(rawQuery);
    if (pairs.size() != kReportKeys.size())
        return refused(std::to_string(kReportKeys.size()) + " fields expected, " +
                       std::to_string(pairs.size()) + " found");
    std::vector<std::string> texts;
    std::vector<std::int32_t> numbers;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const std::string_view key = kReportKeys[i];
        // The first '=' ends the key, so a value may hold further ones.
        const std::size_t equals = pairs[i].find('=');
        if (equals == std::string_view::npos || pairs[i].substr(0, equals) != key)
            return refused("field " + std::to_string(i + 1) + " should be " + std::string(key));
        const std::string_view value = pairs[i].substr(equals + 1);
        const bool isText = i < std::size_t(kFirstNumber) && i != 2;
        if (isText) {
            DecodedText text = TextDecoding::decodeValue(value);
            if (!text.utf8)
                return refused(std::string(key) + " holds " + text.reason);
            texts.push_back(std::move(*text.utf8));
            continue;
        }
        const std::optional<std::int32_t> number = plainDecimal(value);
        if (!number)
            return refused(std::string(key) + " is not a plain decimal number");
        if (i >= std::size_t(kFirstSeen) && i < std::size_t(kFirstReached) && *number != 0 &&
            *number != 1)
            return refused(std::string(key) + " is neither 0 nor 1");
        numbers.push_back(*number);
    }
    Report report;
    report.userId = std::move(texts[0]);
    report.lectureReqNum = std::move(texts[1]);
    report.serverIp = std::move(texts[2]);
    report.lectureCode = std::move(texts[3]);
    report.unitCode = std::move(texts[4]);
    report.timeText = std::move(texts[5]);
    report.historyFlag = numbers[0];
    report.endPosition = numbers[1];
    // numbers holds LHF, ET, ten B, then ten T: n = 0 reads places 2 and 12, n = 9 reads 11 and
    // 21.
    for (int n = 0; n < kTenths; ++n) {
        report.seen[std::size_t(n)] = numbers[std::size_t(2 + n)];
        report.reachedAt[std::size_t(n)] = numbers[std::size_t(2 + kTenths + n)];
    }
    return {std::move(report), {}};
}

} // namespace kavo::collector
