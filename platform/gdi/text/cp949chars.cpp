/*
 * Walks a code-page-949 string from front to back and gives each character its code point, byte
 * offset and byte count, so that copyName() and the layout code can work on whole characters.
 * ASCII bytes pass through unchanged, and valid pairs go through a memo shared by the whole
 * process.
 */
#include "platform/gdi/text/cp949chars.h"

#include "platform/base/codepage.h"

#include <array>
#include <atomic>

namespace kavo::gdi {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kUnknown = 0; // not converted yet

bool isLeadByte(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}

bool isTrailByte(unsigned char b) {
    return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE);
}

// Two-byte characters are converted through iconv once each and remembered for the life of
// the process; concurrent first conversions of one code store the same value.
char32_t decodePair(unsigned char lead, unsigned char trail) {
    // The index is the whole two-byte code: lead 0xB0 with trail 0xA1 uses slot 0xB0A1. Relaxed
    // ordering is enough because a slot publishes nothing but its own value.
    static std::array<std::atomic<char32_t>, 0x10000> memo{};
    auto& slot = memo[(lead << 8) | trail];
    char32_t code = slot.load(std::memory_order_relaxed);
    if (code != kUnknown)
        return code;
    const char pair[2] = {char(lead), char(trail)};
    std::u32string converted = cp949ToUtf32({pair, 2});
    // A pair that does not convert to exactly one code point is stored as U+FFFD, which differs
    // from kUnknown, so it is not converted again.
    code = converted.size() == 1 ? converted[0] : kReplacement;
    slot.store(code, std::memory_order_relaxed);
    return code;
}

} // namespace

std::vector<TextChar> splitCp949(std::string_view text) {
    std::vector<TextChar> chars;
    chars.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        int offset = static_cast<int>(i);
        if (b < 0x80) {
            chars.push_back({char32_t(b), offset, 1});
            ++i;
        } else if (isLeadByte(b) && i + 1 < text.size() &&
                   isTrailByte(static_cast<unsigned char>(text[i + 1]))) {
            chars.push_back({decodePair(b, static_cast<unsigned char>(text[i + 1])), offset, 2});
            i += 2;
        } else {
            chars.push_back({kReplacement, offset, 1});
            ++i;
        }
    }
    return chars;
}

} // namespace kavo::gdi
