#pragma once
// Writes every stored report once, oldest first: one row (CSV) or object (JSON) per report with
// the report's keys ID … T10 (texts in UTF-8), then "received" (ISO 8601 UTC) and "resent" (how
// often it arrived again after it was stored).

#include "collector/report_store.h"

#include <cstdio>
#include <string>

namespace kavo::collector {

enum class ExportFormat { Csv, Json };

class ReportExport {
public:
    static bool write(ReportStore& store, ExportFormat format, std::FILE* out, std::string& error);
    // One CSV field: quoted (inner quotes doubled) when it holds a comma, a quote or a line end.
    static std::string csvField(const std::string& text);
    // A JSON string literal.
    static std::string jsonString(const std::string& text);
};

} // namespace kavo::collector
