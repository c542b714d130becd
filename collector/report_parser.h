#pragma once
// Reads a viewing report from the raw query of its request: every key present once and in
// order, numbers plain decimals (no leading zeros, 32-bit signed), B values 0 or 1, ten B and
// ten T values, texts percent-decoded to UTF-8 (TextDecoding). Anything else is refused with
// a reason a person can read. Stateless and thread-safe.

#include "collector/report.h"

#include <optional>
#include <string>
#include <string_view>

namespace kavo::collector {

struct ParsedReport {
    std::optional<Report> report; // empty when refused
    std::string reason;
};

class ReportParser {
public:
    static ParsedReport parse(std::string_view rawQuery);
    // A plain signed decimal as the control writes it, within 32 bits.
    static std::optional<std::int32_t> plainDecimal(std::string_view text);
};

} // namespace kavo::collector
