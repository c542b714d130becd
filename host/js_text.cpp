/*
 * Converts numbers and strings between the forms script uses and the forms printed or handed on.
 * jsNumber takes the digits and exponent from to_chars and lays them out again by JavaScript's
 * rules, while jsQuoted escapes byte by byte. The two Unicode converters decode one code point at
 * a time and encode it again. They report no failure: a sequence they reject yields U+FFFD and the
 * scan goes on.
 */
#include "host/js_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kavo::host {

std::string jsNumber(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal to 0, so it loses its sign here.
    if (value == 0)
        return "0";
    std::string sign = value < 0 ? "-" : "";
    // The shortest round-trip digits and the decimal exponent, as the language defines them.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::scientific);
    std::string text(buffer, end);
    std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.')
            digits += c;
    // 1234.5 is written as 1.2345e+03, which gives digits "12345", k = 5 and n = 4: the point
    // belongs after the fourth digit.
    int n = std::atoi(text.c_str() + e + 1) + 1; // position of the decimal point
    int k = int(digits.size());
    std::string out;
    // Whole numbers: 100 has the digit "1" and n = 3, so two zeros are added. 1e21 has n = 22 and
    // falls through to the exponent form.
    if (k <= n && n <= 21) {
        out = digits + std::string(std::size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        out = digits.substr(0, std::size_t(n)) + "." + digits.substr(std::size_t(n));
    } else if (-6 < n && n <= 0) {
        // Small fractions: 0.000001 has n = -5 and gets five zeros after the point, while 1e-7 has
        // n = -6 and takes the exponent form.
        out = "0." + std::string(std::size_t(-n), '0') + digits;
    } else {
        int exponent = n - 1;
        std::string mantissa = k == 1 ? digits : digits.substr(0, 1) + "." + digits.substr(1);
        out = mantissa + "e" + (exponent < 0 ? "-" : "+") + std::to_string(std::abs(exponent));
    }
    return sign + out;
}

std::string jsQuoted(std::string_view utf8) {
    std::string out = "\"";
    // The bytes of a multi-byte character are 0x80 or more and are copied as they are. Read as
    // signed chars they would be negative and pass the c < 0x20 test.
    for (unsigned char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        unsigned char c = utf8[i];
        // The high bits of the lead byte tell how many continuation bytes follow: 0xEA >> 4 is 14,
        // so two. A stray continuation byte gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + std::size_t(extra) >= utf8.size()) {
            if (extra != 0) {
                out += u'\uFFFD';
                ++i;
                continue;
            }
        }
        char32_t cp = extra == 0   ? c
                      : extra == 1 ? (c & 0x1F)
                      : extra == 2 ? (c & 0x0F)
                                   : (c & 0x07);
        bool good = true;
        for (int j = 1; j <= extra; ++j) {
            unsigned char t = utf8[i + std::size_t(j)];
            if ((t & 0xC0) != 0x80) {
                good = false;
                break;
            }
            cp = (cp << 6) | (t & 0x3F);
        }
        // Only the lead byte is given up, so a good character after it survives: C3 41 becomes
        // U+FFFD and "A".
        if (!good || cp > 0x10FFFF) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        i += std::size_t(extra) + 1;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and whose lower ten bits
            // 0x200 give DE00.
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp); // lone surrogates of CESU-8 stay as they are
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            // A surrogate without its partner has no valid UTF-8 form, so one that utf8ToUtf16 let
            // through does not survive the way back.
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // U+AC00 becomes EA B0 80: four bits in the lead byte, then six in each of the other
            // two.
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

} // namespace kavo::host
