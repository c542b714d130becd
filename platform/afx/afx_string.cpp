/*
 * Keeps text as bytes in m_text and reads it as code page 949, where a character takes one or two
 * bytes. Indexes and lengths count bytes, while searching, case changes and trimming step by whole
 * characters through eachChar or charWidth, so a trail byte is not mistaken for an ASCII letter.
 * Both Format overloads end in FormatV, and the one taking a number first fetches its format
 * through LoadString. GetBuffer hands out the storage itself, so ReleaseBuffer has to follow once
 * the caller has written, to set the length again.
 */
#include "platform/afx/afx_string.h"
#include "platform/afx/module_state.h"
#include "platform/base/codepage.h"
#include "platform/kernel/resource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool isLeadByte(char c) {
    auto b = static_cast<unsigned char>(c);
    return b >= 0x81 && b <= 0xFE;
}

// The width of the character at `i`: 2 for a lead byte followed by a trail byte, else 1.
std::size_t charWidth(const std::string& s, std::size_t i) {
    // A lead byte that ends the text counts as width 1, so a walk never steps past the end.
    return isLeadByte(s[i]) && i + 1 < s.size() ? 2 : 1;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

char asciiUpper(char c) {
    // Only ASCII letters change, whatever the C locale is.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

LPCSTR orEmpty(LPCSTR s) {
    // Neither std::string nor strcmp may be given a null pointer, so null is read as empty text
    // here.
    return s ? s : "";
}

// Calls `visit(position, width)` for every character; stops when it returns false.
template <typename Visit> void eachChar(const std::string& s, std::size_t from, Visit&& visit) {
    // Starts at 0 even when `from` is larger: only a walk from the front can tell a trail byte
    // from a character. If `from` falls inside a two-byte character, visiting begins at the next
    // one.
    for (std::size_t i = 0; i < s.size();) {
        // The width is taken before the visit, so a visitor may overwrite the character in place
        // without upsetting the step.
        std::size_t w = charWidth(s, i);
        if (i >= from && !visit(i, w))
            return;
        i += w;
    }
}

// Whether the single-byte character `c` is in `set` (two-byte characters never are, like
// the multibyte character set functions' one-byte view of the set).
bool inSet(char c, LPCSTR set) {
    // strchr also finds the terminator, so without the '\0' test a zero byte in the text would
    // match every set.
    return set && c != '\0' && std::strchr(set, c) != nullptr;
}

} // namespace

CString::CString(LPCSTR lpsz) {
    // A pointer value that fits in 16 bits is a string resource number, not an address, and must
    // not be read as text. The string stays empty when that resource does not load.
    if (lpsz && IS_INTRESOURCE(lpsz))
        LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpsz)));
    else if (lpsz)
        m_text = lpsz;
}

CString::CString(LPCSTR lpch, int nLength) {
    // Copies by length, so zero bytes inside the range are kept; `lpch` must have nLength readable
    // bytes.
    if (lpch && nLength > 0)
        m_text.assign(lpch, static_cast<std::size_t>(nLength));
}

CString::CString(char ch, int nRepeat) {
    if (nRepeat > 0)
        m_text.assign(static_cast<std::size_t>(nRepeat), ch);
}

CString::CString(LPCWSTR lpsz) {
    if (lpsz)
        m_text = kavo::utf16ToCp949(lpsz);
}

CString& CString::operator=(LPCSTR lpsz) {
    // Unlike the constructor, assignment does not recognise resource numbers: the pointer is read
    // as text.
    m_text = orEmpty(lpsz);
    return *this;
}

CString& CString::operator=(char ch) {
    m_text.assign(1, ch);
    return *this;
}

char CString::GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < GetLength() ? m_text[static_cast<std::size_t>(nIndex)] : '\0';
}

void CString::SetAt(int nIndex, char ch) {
    if (nIndex >= 0 && nIndex < GetLength())
        m_text[static_cast<std::size_t>(nIndex)] = ch;
}

int CString::Compare(LPCSTR lpsz) const {
    // Comparison is by byte value and stops at the first zero byte; the result is reduced to -1, 0
    // or 1.
    int r = std::strcmp(m_text.c_str(), orEmpty(lpsz));
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int CString::CompareNoCase(LPCSTR lpsz) const {
    // Both sides are folded as copies, so neither input changes; two-byte characters are compared
    // exactly.
    CString a(*this), b(lpsz);
    a.MakeLower();
    b.MakeLower();
    return a.Compare(b);
}

CString& CString::operator+=(const CString& s) {
    m_text += s.m_text;
    return *this;
}

CString& CString::operator+=(LPCSTR lpsz) {
    m_text += orEmpty(lpsz);
    return *this;
}

CString& CString::operator+=(char ch) {
    m_text += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b) {
    return CString(a) += b;
}
CString operator+(const CString& a, LPCSTR b) {
    return CString(a) += b;
}
CString operator+(LPCSTR a, const CString& b) {
    return CString(orEmpty(a)) += b;
}
CString operator+(const CString& a, char b) {
    return CString(a) += b;
}
CString operator+(char a, const CString& b) {
    return CString(a) += b;
}

CString CString::Mid(int nFirst) const {
    // A negative start counts as 0, so Mid(-2) of "abcde" asks for all 5 bytes. A start past the
    // end makes the count negative, which the other overload clamps to 0.
    return Mid(nFirst, GetLength() - std::max(nFirst, 0));
}

CString CString::Mid(int nFirst, int nCount) const {
    int length = GetLength();
    int first = std::clamp(nFirst, 0, length);
    // Clamped against what is left after `first`: Mid(3, 10) of "abcde" gives "de". The cut is by
    // bytes and can split a two-byte character.
    int count = std::clamp(nCount, 0, length - first);
    return CString(m_text.data() + first, count);
}

CString CString::Left(int nCount) const {
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const {
    int count = std::clamp(nCount, 0, GetLength());
    return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(LPCSTR lpszCharSet) const {
    std::size_t n = 0;
    // The width test ends the span at a two-byte character whose lead byte also occurs in the set.
    while (n < m_text.size() && inSet(m_text[n], lpszCharSet) && charWidth(m_text, n) == 1)
        ++n;
    return Left(static_cast<int>(n));
}

CString CString::SpanExcluding(LPCSTR lpszCharSet) const {
    int n = FindOneOf(lpszCharSet);
    return n < 0 ? *this : Left(n);
}

void CString::MakeUpper() {
    eachChar(m_text, 0, [&](std::size_t i, std::size_t w) {
        if (w == 1)
            m_text[i] = asciiUpper(m_text[i]);
        return true;
    });
}

void CString::MakeLower() {
    eachChar(m_text, 0, [&](std::size_t i, std::size_t w) {
        if (w == 1)
            m_text[i] = asciiLower(m_text[i]);
        return true;
    });
}

void CString::MakeReverse() {
    std::string reversed;
    reversed.reserve(m_text.size());
    eachChar(m_text, 0, [&](std::size_t i, std::size_t w) {
        // Each character goes in front of the earlier ones as a unit, so the two bytes of a wide
        // character keep their order.
        reversed.insert(0, m_text, i, w);
        return true;
    });
    m_text = std::move(reversed);
}

void CString::TrimLeft() {
    std::size_t n = 0;
    // Needs no width test, because none of the space characters lies in the lead byte range.
    while (n < m_text.size() && isSpace(m_text[n]))
        ++n;
    m_text.erase(0, n);
}

void CString::TrimLeft(char chTarget) {
    std::size_t n = 0;
    while (n < m_text.size() && m_text[n] == chTarget && charWidth(m_text, n) == 1)
        ++n;
    m_text.erase(0, n);
}

void CString::TrimLeft(LPCSTR lpszTargets) {
    std::size_t n = 0;
    while (n < m_text.size() && inSet(m_text[n], lpszTargets) && charWidth(m_text, n) == 1)
        ++n;
    m_text.erase(0, n);
}

namespace {

// The end of the text once trailing one-byte characters matching `trim` are cut; walks from
// the front so that a trail byte is never taken for a character of its own.
template <typename Trim> std::size_t trimmedEnd(const std::string& s, Trim&& trim) {
    std::size_t end = 0;
    eachChar(s, 0, [&](std::size_t i, std::size_t w) {
        // `end` moves past each character that is kept, so trimmable ones in the middle survive:
        // "a b  " ends at 3. Text made only of trimmable characters leaves it at 0.
        if (w == 2 || !trim(s[i]))
            end = i + w;
        return true;
    });
    return end;
}

} // namespace

void CString::TrimRight() {
    m_text.resize(trimmedEnd(m_text, isSpace));
}

void CString::TrimRight(char chTarget) {
    m_text.resize(trimmedEnd(m_text, [&](char c) { return c == chTarget; }));
}

void CString::TrimRight(LPCSTR lpszTargets) {
    m_text.resize(trimmedEnd(m_text, [&](char c) { return inSet(c, lpszTargets); }));
}

int CString::Find(char ch, int nStart) const {
    // A start equal to the length is refused here but accepted by the substring search, where
    // empty text can still match at the end: Find("", 3) in "abc" gives 3.
    if (nStart < 0 || nStart >= GetLength())
        return -1;
    int found = -1;
    eachChar(m_text, static_cast<std::size_t>(nStart), [&](std::size_t i, std::size_t w) {
        if (w == 1 && m_text[i] == ch)
            found = static_cast<int>(i);
        return found < 0;
    });
    return found;
}

int CString::Find(LPCSTR lpszSub, int nStart) const {
    if (nStart < 0 || nStart > GetLength())
        return -1;
    std::string sub = orEmpty(lpszSub);
    if (sub.empty())
        return nStart;
    int found = -1;
    eachChar(m_text, static_cast<std::size_t>(nStart), [&](std::size_t i, std::size_t) {
        if (m_text.compare(i, sub.size(), sub) == 0)
            found = static_cast<int>(i);
        return found < 0;
    });
    return found;
}

int CString::ReverseFind(char ch) const {
    int found = -1;
    // Walks forward and keeps the last hit; a backward scan could not tell a trail byte from an
    // equal ASCII character.
    eachChar(m_text, 0, [&](std::size_t i, std::size_t w) {
        if (w == 1 && m_text[i] == ch)
            found = static_cast<int>(i);
        return true;
    });
    return found;
}

int CString::FindOneOf(LPCSTR lpszCharSet) const {
    int found = -1;
    eachChar(m_text, 0, [&](std::size_t i, std::size_t w) {
        if (w == 1 && inSet(m_text[i], lpszCharSet))
            found = static_cast<int>(i);
        return found < 0;
    });
    return found;
}

int CString::Replace(char chOld, char chNew) {
    if (chOld == chNew)
        return 0;
    int count = 0;
    eachChar(m_text, 0, [&](std::size_t i, std::size_t w) {
        if (w == 1 && m_text[i] == chOld) {
            m_text[i] = chNew;
            ++count;
        }
        return true;
    });
    return count;
}

int CString::Replace(LPCSTR lpszOld, LPCSTR lpszNew) {
    std::string from = orEmpty(lpszOld);
    if (from.empty())
        return 0;
    std::string to = orEmpty(lpszNew);
    std::string result;
    int count = 0;
    for (std::size_t i = 0; i < m_text.size();) {
        // Matches are tried only at character starts, and the scan resumes after the match, so
        // inserted text is not searched again. Replacing "aa" by "b" in "aaa" gives "ba" and a
        // count of 1.
        if (m_text.compare(i, from.size(), from) == 0) {
            result += to;
            i += from.size();
            ++count;
        } else {
            std::size_t w = charWidth(m_text, i);
            result.append(m_text, i, w);
            i += w;
        }
    }
    m_text = std::move(result);
    return count;
}

int CString::Remove(char ch) {
    std::string result;
    int count = 0;
    eachChar(m_text, 0, [&](std::size_t i, std::size_t w) {
        if (w == 1 && m_text[i] == ch)
            ++count;
        else
            result.append(m_text, i, w);
        return true;
    });
    m_text = std::move(result);
    return count;
}

int CString::Insert(int nIndex, char ch) {
    return Insert(nIndex, CString(ch));
}

int CString::Insert(int nIndex, LPCSTR psz) {
    // An index outside the text inserts at the nearer end; the result is the new length in bytes.
    std::size_t at = static_cast<std::size_t>(std::clamp(nIndex, 0, GetLength()));
    m_text.insert(at, orEmpty(psz));
    return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
    int first = std::clamp(nIndex, 0, GetLength());
    // Delete(3, 10) on "abcde" removes 2 bytes and returns the new length, 3.
    int count = std::clamp(nCount, 0, GetLength() - first);
    m_text.erase(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
    return GetLength();
}

void CString::Format(LPCSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

void CString::Format(UINT nFormatID, ...) {
    CString format;
    // When the format does not load, the current text stays as it was.
    if (!format.LoadString(nFormatID))
        return;
    va_list args;
    va_start(args, nFormatID);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCSTR lpszFormat, va_list argList) {
    va_list copy;
    // The measuring pass uses up its argument list, so it runs on a copy and leaves argList for
    // the pass that writes.
    va_copy(copy, argList);
    int n = std::vsnprintf(nullptr, 0, orEmpty(lpszFormat), copy);
    va_end(copy);
    if (n < 0) {
        m_text.clear();
        return;
    }
    // One byte more for the terminator, which the assign then leaves out. Writing to a separate
    // buffer lets the format or an argument point into this string's own text.
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), orEmpty(lpszFormat), argList);
    m_text.assign(buffer.data(), static_cast<std::size_t>(n));
}

BOOL CString::LoadString(UINT nID) {
    // String resources are stored in blocks of 16 numbered from 1, so the module is looked up by
    // block: string 218 is in block 14.
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE((nID >> 4) + 1), RT_STRING);
    for (int size = 256;; size *= 2) {
        std::vector<char> buffer(static_cast<std::size_t>(size));
        int n = ::LoadStringA(module, nID, buffer.data(), size);
        // An empty resource string also gives 0, so it is reported like an absent one; the text is
        // left unchanged.
        if (n == 0)
            return FALSE;
        // A string that nearly fills the buffer may have been cut: try a larger one.
        if (n < size - 2) {
            m_text.assign(buffer.data(), static_cast<std::size_t>(n));
            return TRUE;
        }
    }
}

LPSTR CString::GetBuffer(int nMinBufLength) {
    // Only ever grows the text. The added bytes are zero, which lets ReleaseBuffer with a negative
    // length find the old end if nothing was written.
    if (nMinBufLength > GetLength())
        m_text.resize(static_cast<std::size_t>(nMinBufLength));
    return m_text.data();
}

LPSTR CString::GetBufferSetLength(int nNewLength) {
    m_text.resize(static_cast<std::size_t>(std::max(nNewLength, 0)));
    return m_text.data();
}

void CString::ReleaseBuffer(int nNewLength) {
    // A negative length means up to the first zero byte. Any other is capped at the present size,
    // so releasing 20 bytes of a 10-byte buffer keeps 10.
    std::size_t length = nNewLength < 0
                             ? ::strnlen(m_text.c_str(), m_text.size())
                             : std::min(static_cast<std::size_t>(nNewLength), m_text.size());
    m_text.resize(length);
}

BSTR CString::AllocSysString() const {
    return kavo::ole::bstrFromAnsi(m_text);
}

BSTR CString::SetSysString(BSTR* pbstr) const {
    if (!pbstr)
        return nullptr;
    // Frees the old string first, so *pbstr must be null or a valid BSTR on entry, never
    // uninitialised.
    SysFreeString(*pbstr);
    *pbstr = AllocSysString();
    return *pbstr;
}

bool operator==(const CString& a, const CString& b) {
    return a.str() == b.str();
}
bool operator==(const CString& a, LPCSTR b) {
    return a.Compare(b) == 0;
}
bool operator==(LPCSTR a, const CString& b) {
    return b.Compare(a) == 0;
}
bool operator!=(const CString& a, const CString& b) {
    return !(a == b);
}
bool operator!=(const CString& a, LPCSTR b) {
    return !(a == b);
}
bool operator!=(LPCSTR a, const CString& b) {
    return !(a == b);
}
bool operator<(const CString& a, const CString& b) {
    return a.Compare(b) < 0;
}
bool operator<(const CString& a, LPCSTR b) {
    return a.Compare(b) < 0;
}
bool operator<(LPCSTR a, const CString& b) {
    // The operands are swapped, so the sign is turned round too: a < b exactly when b compares
    // greater than a.
    return b.Compare(a) > 0;
}
bool operator>(const CString& a, const CString& b) {
    return b < a;
}
bool operator<=(const CString& a, const CString& b) {
    // Derived from operator<, so the ordering operators all rest on Compare.
    return !(b < a);
}
bool operator>=(const CString& a, const CString& b) {
    return !(a < b);
}
