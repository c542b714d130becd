#pragma once
// The date of a cookie's Expires attribute, read as browsers read it (the cookie-date
// algorithm of RFC 6265, 5.1.1): "Thu, 01 Jan 2037 00:00:00 GMT", "Thursday, 01-Jan-37
// 00:00:00 GMT", "Thu Jan  1 00:00:00 2037" and their variants. Always UTC.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kavo::host {

// Milliseconds since 1970, or nothing when the text is not such a date.
std::optional<std::int64_t> parseCookieDate(std::string_view text);

} // namespace kavo::host
