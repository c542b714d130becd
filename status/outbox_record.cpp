#include "status/outbox_record.h"

#include <charconv>
#include <cstdio>

namespace kavo::status {

namespace {

constexpr std::string_view kHeader = "kavo-report 1\n";
constexpr std::string_view kFailed = "failed ";
constexpr std::string_view kAddress = "address ";
constexpr std::string_view kQuery = "query ";
constexpr std::string_view kCheck = "check ";
constexpr std::size_t kCheckDigits = 8;

// FNV-1a over the bytes before the check line.
std::uint32_t checksum(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 16777619u;
    }
    return hash;
}

// The zero padding matters, as read() compares the check as text: 255 gives "000000ff".
std::string hex(std::uint32_t value) {
    char digits[kCheckDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", value);
    return digits;
}

// Takes the line that starts with `key` off the front of `text`; its value, or nothing.
std::optional<std::string_view> takeLine(std::string_view& text, std::string_view key) {
    if (text.substr(0, key.size()) != key)
        return std::nullopt;
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos)
        return std::nullopt;
    // For "failed 17\n" the key is 7 long and the break is at 9, so the value is "17" and 10
    // characters are removed.
    std::string_view value = text.substr(key.size(), end - key.size());
    text.remove_prefix(end + 1);
    return value;
}

bool holdsLineBreak(std::string_view value) {
    return value.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

std::optional<std::string> outbox_record_text::write(const OutboxRecord& record) {
    if (holdsLineBreak(record.address) || holdsLineBreak(record.query))
        return std::nullopt;
    std::string text(kHeader);
    text += std::string(kFailed) + std::to_string(record.failedAt) + "\n";
    text += std::string(kAddress) + record.address + "\n";
    text += std::string(kQuery) + record.query + "\n";
    text += std::string(kCheck) + hex(checksum(text)) + "\n";
    return text;
}

std::optional<OutboxRecord> outbox_record_text::read(std::string_view text) {
    // The check line is the last line: it follows the line break of the query's line.
    std::size_t checkAt = text.rfind("\n" + std::string(kCheck));
    if (checkAt == std::string_view::npos || text.substr(0, kHeader.size()) != kHeader)
        return std::nullopt;
    ++checkAt;
    std::string_view trailer = text.substr(checkAt);
    const auto check = takeLine(trailer, kCheck);
    if (!check || !trailer.empty() || *check != hex(checksum(text.substr(0, checkAt))))
        return std::nullopt;

    std::string_view body = text.substr(kHeader.size(), checkAt - kHeader.size());
    const auto failed = takeLine(body, kFailed);
    const auto address = takeLine(body, kAddress);
    const auto query = takeLine(body, kQuery);
    if (!failed || !address || !query || !body.empty() || holdsLineBreak(*address) ||
        holdsLineBreak(*query))
        return std::nullopt;
    OutboxRecord record{std::string(*address), std::string(*query), 0};
    const auto [end, error] =
        std::from_chars(failed->data(), failed->data() + failed->size(), record.failedAt);
    // Only the number as write() gives it: "-0" or "007" is not what any record holds.
    if (error != std::errc() || end != failed->data() + failed->size() ||
        std::to_string(record.failedAt) != *failed)
        return std::nullopt;
    return record;
}

} // namespace kavo::status
