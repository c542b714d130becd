#pragma once
// One viewing report as the control sends it: the query "ID=…&LRN=…&LHF=…&IP=…&LCD=…&UCD=…&TM=…
// &ET=…&B1=…&…&B10=…&T1=…&…&T10=…", its texts in UTF-8 and its numbers read.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kavo::collector {

constexpr int kTenths = 10;

// The keys in the order the report carries them.
constexpr std::array<std::string_view, 28> kReportKeys = {
    "ID", "LRN", "LHF", "IP",  "LCD", "UCD", "TM", "ET", "B1", "B2", "B3", "B4", "B5", "B6",
    "B7", "B8",  "B9",  "B10", "T1",  "T2",  "T3", "T4", "T5", "T6", "T7", "T8", "T9", "T10"};

struct Report {
    std::string userId;              // ID
    std::string lectureReqNum;       // LRN
    std::int32_t historyFlag = 0;    // LHF
    std::string serverIp;            // IP
    std::string lectureCode;         // LCD
    std::string unitCode;            // UCD
    std::string timeText;            // TM
    std::int32_t endPosition = 0;    // ET, whole seconds; -1 when the control had no player
    std::array<int, kTenths> seen{}; // B1..B10, 0 or 1
    std::array<std::int32_t, kTenths> reachedAt{}; // T1..T10, seconds; 0 = never
};

} // namespace kavo::collector
