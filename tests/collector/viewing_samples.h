#pragma once
// Hand-made viewing reports for the figures' tests: a report is written as the control would
// write it, from its fields.

#include "collector/arrival.h"
#include "collector/report_parser.h"
#include "collector/web_text.h"

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace kavo::test {

struct Viewing {
    std::string user;
    std::string unit = "U1";
    int endPosition = 0;
    // The second after opening at which each tenth was reached, 0 = never.
    std::array<int, 10> reachedAt{};
    std::string lecture = "L1";
};

inline std::string queryOf(const Viewing& viewing) {
    std::string query =
        "ID=" + collector::WebText::queryValue(viewing.user) +
        "&LRN=R1&LHF=0&IP=10.0.0.1&LCD=" + collector::WebText::queryValue(viewing.lecture) +
        "&UCD=" + collector::WebText::queryValue(viewing.unit) +
        "&TM=2027-01-04&ET=" + std::to_string(viewing.endPosition);
    for (int n = 1; n <= 10; ++n)
        query += "&B" + std::to_string(n) + "=" + (viewing.reachedAt[n - 1] ? "1" : "0");
    for (int n = 1; n <= 10; ++n)
        query += "&T" + std::to_string(n) + "=" + std::to_string(viewing.reachedAt[n - 1]);
    return query;
}

inline collector::Arrival arrivalOf(const Viewing& viewing, int second = 0) {
    const std::string query = queryOf(viewing);
    char at[32];
    std::snprintf(at, sizeof at, "2027-01-04T10:%02d:%02d.000Z", second / 60 % 60, second % 60);
    collector::ParsedReport parsed = collector::ReportParser::parse(query);
    return {at, "/rep.asp", query, std::nullopt, parsed.report.value_or(collector::Report{})};
}

} // namespace kavo::test
