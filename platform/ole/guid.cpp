/*
 * Converts GUIDs to and from their registry text. The two narrow-text functions do the work; the
 * Windows-style functions below wrap them for wide strings and turn a failed parse into their own
 * error code.
 */
#include "platform/ole/guid.h"

#include <cstdio>

namespace kavo::ole {

std::string formatGuid(const GUID& g) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  unsigned(g.Data1), unsigned(g.Data2), unsigned(g.Data3), g.Data4[0], g.Data4[1],
                  g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

std::optional<GUID> parseGuid(std::string_view text) {
    // With the length fixed at 38, the loop below needs no bounds checks: digits and hyphens end
    // at index 36, and the closing brace is at 37.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return std::nullopt;
    std::uint64_t groups[5] = {};
    const int widths[5] = {8, 4, 4, 4, 12};
    size_t at = 1;
    for (int g = 0; g < 5; ++g) {
        for (int i = 0; i < widths[g]; ++i, ++at) {
            char c = text[at];
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : -1;
            if (d < 0)
                return std::nullopt;
            // The longest group has 12 digits, or 48 bits, so 64 bits cannot overflow.
            groups[g] = groups[g] * 16 + d;
        }
        if (g < 4 && text[at++] != '-')
            return std::nullopt;
    }
    GUID guid{DWORD(groups[0]), WORD(groups[1]), WORD(groups[2]), {}};
    guid.Data4[0] = BYTE(groups[3] >> 8);
    guid.Data4[1] = BYTE(groups[3]);
    // Most significant byte first: i = 0 shifts by 40, i = 5 by 0.
    for (int i = 0; i < 6; ++i)
        guid.Data4[2 + i] = BYTE(groups[4] >> (8 * (5 - i)));
    return guid;
}

} // namespace kavo::ole

int StringFromGUID2(REFGUID guid, LPOLESTR text, int max) {
    std::string s = kavo::ole::formatGuid(guid);
    if (!text || max < int(s.size()) + 1)
        return 0;
    for (size_t i = 0; i < s.size(); ++i)
        text[i] = WCHAR(s[i]);
    text[s.size()] = 0;
    return int(s.size()) + 1;
}

namespace {

HRESULT parseWide(LPCOLESTR text, GUID* out, HRESULT malformed) {
    if (!out)
        return E_INVALIDARG;
    if (!text)
        return malformed;
    std::string narrow;
    // Other characters become '?', which no GUID contains; plain truncation would turn U+0141 into
    // 'A'. Stopping at 40 still leaves overlong text too long to parse.
    for (size_t i = 0; text[i] && i < 40; ++i)
        narrow.push_back(text[i] < 0x80 ? char(text[i]) : '?');
    auto guid = kavo::ole::parseGuid(narrow);
    if (!guid)
        return malformed;
    *out = *guid;
    return S_OK;
}

} // namespace

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
    return parseWide(text, clsid, CO_E_CLASSSTRING);
}
HRESULT IIDFromString(LPCOLESTR text, LPGUID iid) {
    return parseWide(text, iid, CO_E_IIDSTRING);
}
