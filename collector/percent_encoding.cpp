/*
 * Builds the encoded text byte by byte, asking the caller's function about each.
 */
#include "collector/percent_encoding.h"

namespace kavo::collector {

std::string percentEncoded(std::string_view text, bool (*keep)(unsigned char)) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (keep(byte)) {
            out += c;
        } else {
            out += '%';
            // High half first: '/' is 0x2F and becomes "%2F".
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

} // namespace kavo::collector
