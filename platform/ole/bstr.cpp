/*
 * Builds, replaces, measures and frees BSTRs on the C heap, and converts them to and from UTF-16
 * views and code page 949 text. The creating functions all end in allocate, which stores the byte
 * length in front of the text and returns a pointer just past it. The length and free functions
 * step back by the same prefix, so they need a pointer made here.
 */
#include "platform/ole/bstr.h"

#include "platform/base/codepage.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Layout of one allocation: [DWORD byte length][units...][NUL unit].
constexpr size_t kPrefix = sizeof(DWORD);

BSTR allocate(const void* data, size_t bytes) {
    // Prefix, text and NUL unit together must fit in 32 bits; a larger request gives null before
    // memory is taken.
    if (bytes > std::numeric_limits<DWORD>::max() - kPrefix - sizeof(WCHAR))
        return nullptr;
    auto* block = static_cast<char*>(std::malloc(kPrefix + bytes + sizeof(WCHAR) + 1));
    if (!block)
        return nullptr;
    DWORD length = DWORD(bytes);
    std::memcpy(block, &length, kPrefix);
    if (data)
        std::memcpy(block + kPrefix, data, bytes);
    else
        std::memset(block + kPrefix, 0, bytes);
    // Two NUL bytes (three for odd byte lengths) end the text.
    std::memset(block + kPrefix + bytes, 0, sizeof(WCHAR) + 1);
    return reinterpret_cast<BSTR>(block + kPrefix);
}

size_t unitCount(const WCHAR* text) {
    size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

} // namespace

BSTR SysAllocString(const WCHAR* text) {
    if (!text)
        return nullptr;
    return allocate(text, unitCount(text) * sizeof(WCHAR));
}

BSTR SysAllocStringLen(const WCHAR* text, UINT length) {
    // Null text gives zeroed units for the caller to fill: length 3 stores a byte length of 6.
    return allocate(text, size_t(length) * sizeof(WCHAR));
}

BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length) {
    return allocate(bytes, length);
}

INT SysReAllocStringLen(BSTR* target, const WCHAR* text, UINT length) {
    if (!target)
        return FALSE;
    // The new string is built before the old one is freed, so text may point into *target, and a
    // failed allocation leaves *target as it was.
    BSTR fresh = SysAllocStringLen(text, length);
    if (!fresh)
        return FALSE;
    SysFreeString(*target);
    *target = fresh;
    return TRUE;
}

INT SysReAllocString(BSTR* target, const WCHAR* text) {
    return text ? SysReAllocStringLen(target, text, UINT(unitCount(text))) : FALSE;
}

void SysFreeString(BSTR text) {
    if (text)
        std::free(reinterpret_cast<char*>(text) - kPrefix);
}

UINT SysStringByteLen(BSTR text) {
    if (!text)
        return 0;
    DWORD length;
    std::memcpy(&length, reinterpret_cast<char*>(text) - kPrefix, kPrefix);
    return length;
}

UINT SysStringLen(BSTR text) {
    return SysStringByteLen(text) / sizeof(WCHAR);
}

namespace kavo::ole {

std::u16string_view bstrView(BSTR text) {
    // The length comes from the prefix, not from a scan, so NUL units inside the text stay in the
    // view.
    return text ? std::u16string_view(text, SysStringLen(text)) : std::u16string_view();
}

BSTR bstrFromUtf16(std::u16string_view text) {
    return SysAllocStringLen(text.data(), UINT(text.size()));
}

BSTR bstrFromAnsi(std::string_view ansi) {
    return bstrFromUtf16(cp949ToUtf16(ansi));
}

std::string bstrToAnsi(BSTR text) {
    return utf16ToCp949(bstrView(text));
}

std::string oleToAnsi(const WCHAR* text) {
    return text ? utf16ToCp949(std::u16string_view(text, unitCount(text))) : std::string();
}

} // namespace kavo::ole
