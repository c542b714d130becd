#pragma once
// CString: a string of code-page-949 bytes, as the class library's ANSI string. Lengths and
// positions count bytes. Mid, Left and Right clamp out-of-range arguments (never reading
// outside the text); Find, ReverseFind, Replace, the case changes and the trims step over
// two-byte characters whole, so a trail byte is never matched, changed or cut off.
// Not thread-safe; copies are independent.

#include "platform/base/types.h"
// Included for its LoadString macro, which renames the member below as it renames the call.
#include "platform/kernel/resource.h"
#include "platform/ole/bstr.h"

#include <cstdarg>
#include <string>

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    // NULL gives the empty string; a MAKEINTRESOURCE value loads that string resource.
    CString(LPCSTR lpsz);
    CString(LPCSTR lpch, int nLength);
    CString(const unsigned char* psz) : CString(reinterpret_cast<LPCSTR>(psz)) {}
    CString(char ch, int nRepeat = 1);
    // Converted from UTF-16 to code page 949.
    CString(LPCWSTR lpsz);

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCSTR lpsz);
    CString& operator=(char ch);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    // The byte at nIndex, or 0 outside the string.
    char GetAt(int nIndex) const;
    char operator[](int nIndex) const { return GetAt(nIndex); }
    // Ignored outside the string.
    void SetAt(int nIndex, char ch);
    operator LPCSTR() const { return m_text.c_str(); }

    int Compare(LPCSTR lpsz) const;
    // ASCII letters compare without regard to case; two-byte characters by their bytes.
    int CompareNoCase(LPCSTR lpsz) const;
    int Collate(LPCSTR lpsz) const { return Compare(lpsz); }

    CString& operator+=(const CString& s);
    CString& operator+=(LPCSTR lpsz);
    CString& operator+=(char ch);
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCSTR b);
    friend CString operator+(LPCSTR a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCSTR lpszCharSet) const;
    CString SpanExcluding(LPCSTR lpszCharSet) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    void TrimLeft();
    void TrimLeft(char chTarget);
    void TrimLeft(LPCSTR lpszTargets);
    void TrimRight();
    void TrimRight(char chTarget);
    void TrimRight(LPCSTR lpszTargets);

    // Positions of characters, or -1; nStart outside the string gives -1.
    int Find(char ch) const { return Find(ch, 0); }
    int Find(char ch, int nStart) const;
    int Find(LPCSTR lpszSub) const { return Find(lpszSub, 0); }
    int Find(LPCSTR lpszSub, int nStart) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR lpszCharSet) const;

    // The number of replacements.
    int Replace(char chOld, char chNew);
    int Replace(LPCSTR lpszOld, LPCSTR lpszNew);
    int Remove(char ch);
    // The new length.
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, LPCSTR psz);
    int Delete(int nIndex, int nCount = 1);

    void Format(LPCSTR lpszFormat, ...) __attribute__((format(printf, 2, 3)));
    // The format is string resource nFormatID.
    void Format(UINT nFormatID, ...);
    void FormatV(LPCSTR lpszFormat, va_list argList);
    // String nID of the current module's resources (AfxGetResourceHandle); FALSE leaves the
    // string unchanged.
    BOOL LoadString(UINT nID);

    // A writable buffer of at least nMinBufLength bytes (plus a terminating zero) holding the
    // current text; valid until ReleaseBuffer or the next change of the string.
    LPSTR GetBuffer(int nMinBufLength);
    LPSTR GetBufferSetLength(int nNewLength);
    // The new length: nNewLength, or with -1 the length up to the first zero in the buffer.
    void ReleaseBuffer(int nNewLength = -1);
    void FreeExtra() { m_text.shrink_to_fit(); }

    // A new BSTR with the text converted to UTF-16; the caller frees it with SysFreeString.
    BSTR AllocSysString() const;
    // Replaces *pbstr (freeing the old one) with a new BSTR of the text and returns it.
    BSTR SetSysString(BSTR* pbstr) const;

    const std::string& str() const { return m_text; }

private:
    std::string m_text;
};

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCSTR b);
bool operator==(LPCSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCSTR b);
bool operator!=(LPCSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, LPCSTR b);
bool operator<(LPCSTR a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator>=(const CString& a, const CString& b);
