#pragma once
// BSTR: a length-prefixed UTF-16 string that may hold NUL units. The pointer points at the
// first unit; the 32-bit byte length sits just before it and a NUL unit just after the last.
// Whoever receives a BSTR as a result owns it and frees it with SysFreeString.

#include "platform/base/types.h"

#include <string>
#include <string_view>
#include <utility>

using BSTR = WCHAR*;
using LPBSTR = BSTR*;

BSTR SysAllocString(const WCHAR* text);
BSTR SysAllocStringLen(const WCHAR* text, UINT length);
BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length);
INT SysReAllocString(BSTR* target, const WCHAR* text);
INT SysReAllocStringLen(BSTR* target, const WCHAR* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

namespace kavo::ole {

// A new BSTR from ANSI (code page 949) text; the caller owns it.
BSTR bstrFromAnsi(std::string_view ansi);
BSTR bstrFromUtf16(std::u16string_view text);
// The ANSI (code page 949) form of a BSTR; a null BSTR is the empty text.
std::string bstrToAnsi(BSTR text);
std::u16string_view bstrView(BSTR text);
// The ANSI (code page 949) form of a NUL-terminated UTF-16 text; NULL is the empty text.
std::string oleToAnsi(const WCHAR* text);

// Owns one BSTR and frees it when it goes.
class Bstr {
public:
    Bstr() = default;
    static Bstr adopt(BSTR text) {
        Bstr b;
        b.m_text = text;
        return b;
    }
    static Bstr fromAnsi(std::string_view ansi) { return adopt(bstrFromAnsi(ansi)); }
    Bstr(Bstr&& other) noexcept : m_text(std::exchange(other.m_text, nullptr)) {}
    Bstr& operator=(Bstr&& other) noexcept {
        std::swap(m_text, other.m_text);
        return *this;
    }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { SysFreeString(m_text); }

    BSTR get() const { return m_text; }
    BSTR detach() { return std::exchange(m_text, nullptr); }
    BSTR* put() {
        SysFreeString(std::exchange(m_text, nullptr));
        return &m_text;
    }
    std::string ansi() const { return bstrToAnsi(m_text); }

private:
    BSTR m_text = nullptr;
};

} // namespace kavo::ole
