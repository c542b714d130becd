#pragma once
// Text conversion between the platform's ANSI code page (949, Korean) and Unicode.
// Bytes or units that do not convert become a replacement (U+FFFD towards Unicode, '?'
// towards code page 949); conversion never fails and never reads past its input.
// Thread-safe: each thread keeps its own converters.

#include <string>
#include <string_view>

namespace kavo {

std::u16string cp949ToUtf16(std::string_view text);
std::string utf16ToCp949(std::u16string_view text);
std::string cp949ToUtf8(std::string_view text);
std::string utf8ToCp949(std::string_view text);
std::u32string cp949ToUtf32(std::string_view text);

} // namespace kavo
