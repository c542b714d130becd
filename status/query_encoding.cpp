#include "status/query_encoding.h"

namespace kavo::status {

namespace {
constexpr unsigned char kFirstPrintable = 0x21; // the blank and the control bytes lie below
constexpr unsigned char kDelete = 0x7F;
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::string_view kSeparators = "&#%+";
} // namespace

bool query_encoding::needsEncoding(unsigned char byte) {
    return byte < kFirstPrintable || byte >= kDelete ||
           kSeparators.find(char(byte)) != std::string_view::npos;
}

std::string query_encoding::encodeValue(std::string_view value) {
    std::string encoded;
    encoded.reserve(value.size());
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (!needsEncoding(byte)) {
            encoded += c;
            continue;
        }
        encoded += '%';
        encoded += kHexDigits[byte >> 4];
        encoded += kHexDigits[byte & 0x0F];
    }
    return encoded;
}

} // namespace kavo::status
