#pragma once
// Globally unique identifiers: the layout of Windows' GUID, comparison, and the registry
// text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".

#include "platform/base/types.h"
#include "platform/ole/hresult.h"

#include <optional>
#include <string>
#include <string_view>

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];

    friend constexpr bool operator==(const GUID& a, const GUID& b) {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i])
                return false;
        return true;
    }
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using LPGUID = GUID*;
using LPCLSID = CLSID*;
using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

constexpr GUID GUID_NULL{};
constexpr GUID IID_NULL{};
constexpr GUID CLSID_NULL{};

inline bool IsEqualGUID(REFGUID a, REFGUID b) {
    return a == b;
}
inline bool IsEqualIID(REFIID a, REFIID b) {
    return a == b;
}
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) {
    return a == b;
}

// Writes the registry form of `guid` with its NUL into `text` (at least 39 units); returns
// the units written including the NUL, or 0 when `max` is too small.
int StringFromGUID2(REFGUID guid, LPOLESTR text, int max);
// Parses the registry form (braces required). CO_E_CLASSSTRING when malformed.
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
HRESULT IIDFromString(LPCOLESTR text, LPGUID iid);

namespace kavo::ole {

// "{8-4-4-4-12}" in upper-case hexadecimal, as the registry stores it.
std::string formatGuid(const GUID& guid);
// Accepts exactly the registry form (hexadecimal digits of either case); nothing else.
std::optional<GUID> parseGuid(std::string_view text);

// A GUID from its registry form at compile time; a malformed literal does not compile.
consteval GUID guid(const char (&text)[39]) {
    auto hex = [&](int at, int digits) {
        std::uint32_t v = 0;
        for (int i = 0; i < digits; ++i) {
            char c = text[at + i];
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : throw "not a hexadecimal digit";
            v = v * 16 + d;
        }
        return v;
    };
    if (text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-' ||
        text[37] != '}')
        throw "not the registry form of a GUID";
    GUID g{hex(1, 8), WORD(hex(10, 4)), WORD(hex(15, 4)), {}};
    g.Data4[0] = BYTE(hex(20, 2));
    g.Data4[1] = BYTE(hex(22, 2));
    for (int i = 0; i < 6; ++i)
        g.Data4[2 + i] = BYTE(hex(25 + 2 * i, 2));
    return g;
}

} // namespace kavo::ole
