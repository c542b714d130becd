/*
 * Converts text between code page 949 or UTF-8 and UTF-16. Both public calls check their
 * arguments, settle the input length, convert the whole text into a temporary string and hand it
 * to `deliver`, which either reports the size or copies. Code page 949 goes through the `kavo`
 * conversion functions, while UTF-8 is decoded and encoded here. No state is kept between calls,
 * so a size query followed by the real call converts twice.
 */
#include "platform/ole/textconv.h"

#include "platform/base/codepage.h"
#include "platform/kernel/system.h"
#include "platform/ole/hresult.h"

#include <cstring>
#include <string>

namespace {

bool isAnsi(UINT codePage) {
    return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP ||
           codePage == kavo::ole::kAnsiCodePage;
}

// Copies `text` (of units T) into the caller's buffer as the two calls promise.
template <typename T> int deliver(const std::basic_string<T>& text, T* out, int outUnits) {
    if (outUnits == 0)
        return int(text.size());
    if (int(text.size()) > outUnits) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, text.data(), text.size() * sizeof(T));
    return int(text.size());
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    std::u32string wide;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = text[i];
        // The top bits of the first byte give the number of continuation bytes: 0xE2 >> 4 is 14,
        // so two follow. A stray continuation byte, or 0xF8 and above, gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        // False also for a sequence cut off by the end of the text, so the loop below stays within
        // it.
        bool ok = extra >= 0 && i + size_t(extra) < text.size();
        // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and ends as
        // 0x20AC.
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char d = text[i + k];
            if ((d & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (d & 0x3F);
        }
        // Also refuses surrogates and forms longer than needed. Only one byte is skipped, so
        // decoding resumes at the next: C0 80 gives two U+FFFD.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || (extra == 1 && cp < 0x80) ||
            (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)) {
            out.push_back(u'\xFFFD');
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // Splits the 20 bits left after the subtraction: U+1F600 becomes 0xF600, giving D83D
            // and DE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += extra + 1;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high surrogate joins only with a low one right after it, and `++i` consumes that
        // second unit. A surrogate on its own is encoded as U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace

UINT GetACP() {
    return kavo::ole::kAnsiCodePage;
}

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR text, int length, LPWSTR out, int outUnits) {
    // A zero length is an error, not an empty result, because a return of 0 means failure.
    if (!text || length < -1 || length == 0 || outUnits < 0 || (outUnits > 0 && !out) ||
        !(isAnsi(codePage) || codePage == CP_UTF8)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With -1 the NUL is converted and counted too: "ab" gives 3 units.
    std::string_view in(text, length == -1 ? std::strlen(text) + 1 : size_t(length));
    std::u16string wide = isAnsi(codePage) ? kavo::cp949ToUtf16(in) : utf8ToUtf16(in);
    return deliver(wide, out, outUnits);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR text, int length, LPSTR out, int outBytes,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar) {
    if (!text || length < -1 || length == 0 || outBytes < 0 || (outBytes > 0 && !out) ||
        !(isAnsi(codePage) || codePage == CP_UTF8)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t units = 0;
    if (length == -1) {
        while (text[units])
            ++units;
        // Counts the NUL, as in the other direction.
        ++units;
    } else {
        units = size_t(length);
    }
    std::u16string_view in(text, units);
    std::string bytes;
    bool usedDefault = false;
    if (codePage == CP_UTF8) {
        bytes = utf16ToUtf8(in);
    } else {
        // Unit by unit where the replacement matters, so that it can be reported and chosen.
        bytes = kavo::utf16ToCp949(in);
        // Converting back shows whether anything was lost: if the result differs from the input,
        // some unit had no exact form.
        std::u16string back = kavo::cp949ToUtf16(bytes);
        if (back != in) {
            usedDefault = true;
            if (defaultChar && *defaultChar && *defaultChar != '?') {
                bytes.clear();
                // Redone only for a default character other than '?'. A unit that turns into "?"
                // without being one gets the caller's character, of which only the first byte is
                // used; a real '?' in the input stays.
                for (size_t i = 0; i < in.size(); ++i) {
                    std::string one = kavo::utf16ToCp949(in.substr(i, 1));
                    bytes += (one == "?" && in[i] != u'?') ? std::string(1, *defaultChar) : one;
                }
            }
        }
    }
    // Set before `deliver`, so a size query or a buffer that is too small reports it too. For
    // UTF-8 it is FALSE.
    if (usedDefaultChar)
        *usedDefaultChar = usedDefault ? TRUE : FALSE;
    return deliver(bytes, out, outBytes);
}
