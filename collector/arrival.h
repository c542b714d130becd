#pragma once
// What a store keeps: a report that arrived (with the request's raw query, verbatim), a request
// that was refused, and a stored report as it is read back.

#include "collector/report.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kavo::collector {

struct Arrival {
    std::string receivedAt; // ISO 8601, UTC, milliseconds
    std::string path;       // the request's path, printable ASCII (RequestText::printablePath)
    std::string rawQuery;   // exactly the bytes after "?" in the request line
    // The "X-Kavo-Resent" value (the time the first delivery failed): this is a report the
    // sender kept and sends again, counted once when its raw query is already stored.
    std::optional<std::string> resentSince;
    Report report;
};

enum class Stored {
    Added,          // a new report row
    ResendRecorded, // a report sent again that was already stored: only the resend is kept
};

struct Rejection {
    std::string receivedAt;
    std::string path;
    std::string rawQuery;
    std::string reason;
    std::optional<std::string> resentSince;
};

struct StoredReport {
    std::int64_t id = 0;
    std::string receivedAt;
    std::string path;
    std::string rawQuery;
    std::optional<std::string> firstFailedAt;
    int resentCount = 0;
    Report report;
};

} // namespace kavo::collector
