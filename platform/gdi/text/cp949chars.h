#pragma once
// Splits code-page-949 bytes into characters: one byte (ASCII or an invalid byte) or a lead
// byte with its trail byte. A lead byte without a valid trail byte is one invalid character,
// so the byte after it keeps its own meaning.

#include <string_view>
#include <vector>

namespace kavo::gdi {

struct TextChar {
    char32_t code; // Unicode; U+FFFD for an invalid byte
    int offset;    // of its first byte in the text
    int bytes;     // 1 or 2
};

std::vector<TextChar> splitCp949(std::string_view text);

} // namespace kavo::gdi
