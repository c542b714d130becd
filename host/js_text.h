#pragma once
// Text as script shows it: numbers in the notation JavaScript prints them in, strings quoted
// with escapes, and the UTF-8 / UTF-16 conversions between script strings and BSTRs.

#include <string>
#include <string_view>

namespace kavo::host {

// The number as JavaScript's String(n) writes it: 65, 0.5, 1e+21, -0 as "0", NaN, Infinity.
std::string jsNumber(double value);
// The text in double quotes with \" \\ and control characters escaped (UTF-8 kept).
std::string jsQuoted(std::string_view utf8);

// UTF-8 (also Duktape's CESU-8 for surrogates) to UTF-16 and back; bad bytes become U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

} // namespace kavo::host
