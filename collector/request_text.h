#pragma once
// Texts of a request as the collector keeps them: made printable, bounded, never interpreted.

#include <string>
#include <string_view>

namespace kavo::collector {

class RequestText {
public:
    // The path with every byte outside printable ASCII (and "%" kept as it is) written %XX.
    static std::string printablePath(std::string_view path);
    // A header value reduced to printable ASCII without blanks, at most `limit` bytes.
    static std::string headerValue(std::string_view value, std::size_t limit);
    // Now, as ISO 8601 UTC with milliseconds.
    static std::string timestampNow();
};

} // namespace kavo::collector
