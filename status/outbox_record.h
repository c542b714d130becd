#pragma once
// One report waiting in the outbox: the exact request it was (the report address and the
// query with its values already encoded) and the time its delivery failed. On disk it is a
// small text file whose last line is a checksum of the lines before it, so that a file cut
// short or overwritten with anything else reads as damaged instead of as a different report:
//
//   kavo-report 1
//   failed 1766098215
//   address lms.example/report.asp
//   query ID=kim01&LRN=...&T10=0
//   check 6c1f02ad

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavo::status {

struct OutboxRecord {
    std::string address;
    std::string query;
    std::int64_t failedAt = 0; // seconds since 1970, UTC

    bool operator==(const OutboxRecord&) const = default;
};

namespace outbox_record_text {

// The file's text; nothing when a value holds a line break (such a request is never
// sendable, so it never waits).
std::optional<std::string> write(const OutboxRecord& record);
// The record of a file's text; nothing when the text is not a whole, sound record.
std::optional<OutboxRecord> read(std::string_view text);

} // namespace outbox_record_text

} // namespace kavo::status
