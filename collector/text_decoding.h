#pragma once
// The text of one query value: percent-decoded ("+" is a blank, as in form-encoded text), then
// taken as UTF-8 when it is valid UTF-8 and converted from code page 949 otherwise. A value
// that is neither, holds a control character or has a broken "%" escape is refused with the
// reason. Thread-safe.

#include <optional>
#include <string>
#include <string_view>

namespace kavo::collector {

struct DecodedText {
    std::optional<std::string> utf8; // empty when refused
    std::string reason;
};

class TextDecoding {
public:
    // The bytes of a percent-encoded value, or nothing when an escape is broken.
    static std::optional<std::string> percentDecode(std::string_view encoded);
    static bool isUtf8(std::string_view bytes);
    // Code page 949 to UTF-8, or nothing when `bytes` is not code page 949.
    static std::optional<std::string> cp949ToUtf8(std::string_view bytes);
    static DecodedText decodeValue(std::string_view encoded);
};

} // namespace kavo::collector
