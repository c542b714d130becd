#include "platform/base/codepage.h"
#include "platform/kernel/byte_stream.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/system.h"

#include <cstring>
#include <optional>
#include <string>

namespace {

// String uID of its block: the count and units of the (uID % 16)th counted string.
std::optional<std::u16string> findString(HINSTANCE module, UINT id) {
    if (id > 0xFFFF)
        return std::nullopt;
    HRSRC block = FindResourceA(module, MAKEINTRESOURCE((id >> 4) + 1), RT_STRING);
    if (!block)
        return std::nullopt;
    auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, block)));
    kavo::kernel::ByteReader in({data, SizeofResource(module, block)});
    for (UINT i = 0;; ++i) {
        auto count = in.word();
        if (!count)
            return std::nullopt;
        if (i == (id & 15)) {
            if (*count == 0)
                return std::nullopt;
            auto units = in.bytes(*count * 2u);
            if (!units)
                return std::nullopt;
            std::u16string text(*count, u'\0');
            std::memcpy(text.data(), units->data(), units->size());
            return text;
        }
        if (!in.bytes(*count * 2u))
            return std::nullopt;
    }
}

// The length of the longest prefix of `text` within `limit` bytes that ends on a character
// boundary of code page 949 (a lead byte 0x81..0xFE takes the next byte with it).
std::size_t wholeCharacters(const std::string& text, std::size_t limit) {
    std::size_t n = 0;
    while (n < text.size()) {
        auto c = static_cast<unsigned char>(text[n]);
        std::size_t width = (c >= 0x81 && c <= 0xFE && n + 1 < text.size()) ? 2 : 1;
        if (n + width > limit)
            break;
        n += width;
    }
    return n;
}

} // namespace

int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
    if (!lpBuffer || cchBufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::optional<std::u16string> text = findString(hInstance, uID);
    if (!text) {
        lpBuffer[0] = '\0';
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    std::string ansi = kavo::utf16ToCp949(*text);
    std::size_t n = wholeCharacters(ansi, static_cast<std::size_t>(cchBufferMax) - 1);
    std::memcpy(lpBuffer, ansi.data(), n);
    lpBuffer[n] = '\0';
    return static_cast<int>(n);
}
