/*
 * Decodes UTF-8 strictly, one code point at a time, and writes it as one or two UTF-16 units.
 */
#include "tools/respack/source_line.h"
#include "tools/respack/sources.h"

namespace kavo::respack {

std::u16string utf8ToUtf16(const std::string& text, const std::string& where) {
    std::u16string out;
    std::size_t i = 0;
    auto fail = [&] { throw SourceError(where + ": the text is not valid UTF-8"); };
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80             ? 0
                    : (c & 0xE0) == 0xC0 ? 1
                    : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 ? 3
                                         : -1;
        if (extra < 0 || i + extra + 1 > text.size())
            fail();
        // Keeps the payload bits of the lead byte: five, four or three of them for one, two or
        // three further bytes.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80)
                fail();
            cp = (cp << 6) | (d & 0x3F);
        }
        // The smallest code point for each length; anything lower is an overlong form and is
        // refused, as are surrogates.
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            fail();
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here and becomes 0xD83D 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += extra + 1;
    }
    return out;
}

} // namespace kavo::respack
