/*
 * Encodes in one pass over the bytes; a '%' already in the text passes through unchanged.
 */
#include "platform/base/percent_encoding.h"

namespace kavo {

std::string percentEncodeUnsafe(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, so that bytes from 0x80 up compare as large values: 0xB0 becomes %B0.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace kavo
