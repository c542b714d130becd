/*
 * Measures the longest prefix of whole characters that fits before copying anything, then clears
 * the rest of the field.
 */
#include "control/play_info.h"

#include <cstring>

namespace kavo::control {

namespace {

bool isLeadByte(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

} // namespace

void copyField(char* field, std::size_t capacity, std::string_view text) {
    if (capacity == 0)
        return;
    std::size_t room = capacity - 1;
    std::size_t used = 0;
    while (used < text.size()) {
        std::size_t length =
            isLeadByte(static_cast<unsigned char>(text[used])) && used + 1 < text.size() ? 2 : 1;
        // With a capacity of 4, a text of two two-byte characters stops at 2 bytes, not 3.
        if (used + length > room)
            break;
        used += length;
    }
    std::memcpy(field, text.data(), used);
    std::memset(field + used, 0, capacity - used);
}

} // namespace kavo::control
