#pragma once
// The viewing report: one line of form-encoded text, "ID=..&LRN=..&LHF=..&IP=..&LCD=..&UCD=..
// &TM=.." followed by "&ET=..&B1=..&B10=..&T1=..&T10=..". ResultData hands the page the text
// with the values exactly as stored; the request sends it with each value's unsafe bytes
// percent-encoded (QueryEncoding), so the fields arrive whole.

#include "status/tenth_rule.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kavo::status {

// Who watched which unit, as the record holds it (code-page-949 bytes).
struct ReportIdentity {
    std::string_view userId;
    std::string_view lecReqNum;
    std::int32_t lecHisFlag = 0;
    std::string_view serverIp;
    std::string_view lecCode;
    std::string_view unitCode;
    std::string_view time;
};

enum class ReportValues { AsStored, QueryEncoded };

namespace report_text {

// `endTime` is the position in whole seconds (-1 without a player); `segTime` the ten
// slot times.
std::string build(const ReportIdentity& identity, std::int32_t endTime,
                  std::span<const std::int32_t, kTenths> segTime,
                  ReportValues values = ReportValues::AsStored);

} // namespace report_text

} // namespace kavo::status
