#pragma once
// Viewing reports as the control writes them, for the collector's tests.

#include <string>

namespace kavo::test {

// A report of user `user` for unit `unit`, texts as given (already percent-encoded), the
// first `seen` tenths reached at six-second steps.
inline std::string sampleQuery(const std::string& user = "kim01", const std::string& unit = "U1",
                               int seen = 9, const std::string& lectureReq = "R7") {
    std::string query = "ID=" + user + "&LRN=" + lectureReq +
                        "&LHF=0&IP=10.0.0.1&LCD=L1&UCD=" + unit + "&TM=2026-12-18&ET=59";
    for (int n = 1; n <= 10; ++n)
        query += "&B" + std::to_string(n) + "=" + (n <= seen ? "1" : "0");
    for (int n = 1; n <= 10; ++n)
        query += "&T" + std::to_string(n) + "=" + std::to_string(n <= seen ? n * 6 : 0);
    return query;
}

} // namespace kavo::test
