/*
 * Defines the vocabulary of the Win32 interface for code compiled elsewhere: integer aliases,
 * handle types, plain structures, and constexpr functions that pack and unpack message parameters,
 * colours and result codes. The packing functions come in pairs that must agree on the bit layout:
 * what MAKELONG joins, LOWORD and HIWORD split, and RGB matches the three colour getters. TCHAR is
 * char, so text in these interfaces is in bytes.
 */
#pragma once
// The basic Win32 types, handles, structures and macros that every part of the platform and
// the programs written against it share. Sizes follow 32-bit Windows where callers depend on
// them (LONG and DWORD are 32 bits); handle-sized values (WPARAM, LPARAM, LRESULT) are
// pointer-sized so that pointers travel through messages as on Windows.

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using BOOL = int;
using BOOLEAN = BYTE;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using FLOAT = float;
using DOUBLE = double;
using CHAR = char;
using WCHAR = char16_t;
using TCHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPVOID = void*;
using LPCVOID = const void*;
using PVOID = void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPLONG = LONG*;
using LPBOOL = BOOL*;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using COLORREF = DWORD;
using ATOM = WORD;
using HRESULT = std::int32_t;
using SCODE = std::int32_t;
using LCID = DWORD;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef WINAPI
#define WINAPI
#endif
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef APIENTRY
#define APIENTRY
#endif
#ifndef STDAPI
#define STDAPI extern "C" HRESULT
#endif
#ifndef STDMETHODCALLTYPE
#define STDMETHODCALLTYPE
#endif

// Gives each handle its own pointer type, so that passing an HDC where an HWND is expected does
// not compile. The structure is only a tag for the type. HANDLE and HGDIOBJ are void*, so these
// handles convert to them implicitly, but need a cast to come back.
#define KAVO_DECLARE_HANDLE(name)                                                                  \
    struct name##__ {                                                                              \
        int unused;                                                                                \
    };                                                                                             \
    using name = name##__*

using HANDLE = void*;
using HGDIOBJ = void*;
KAVO_DECLARE_HANDLE(HWND);
KAVO_DECLARE_HANDLE(HDC);
KAVO_DECLARE_HANDLE(HBITMAP);
KAVO_DECLARE_HANDLE(HBRUSH);
KAVO_DECLARE_HANDLE(HPEN);
KAVO_DECLARE_HANDLE(HFONT);
KAVO_DECLARE_HANDLE(HPALETTE);
KAVO_DECLARE_HANDLE(HRGN);
KAVO_DECLARE_HANDLE(HMENU);
KAVO_DECLARE_HANDLE(HINSTANCE);
KAVO_DECLARE_HANDLE(HICON);
KAVO_DECLARE_HANDLE(HHOOK);
KAVO_DECLARE_HANDLE(HKEY);
KAVO_DECLARE_HANDLE(HRSRC);
KAVO_DECLARE_HANDLE(HGLOBAL);
using HMODULE = HINSTANCE;
using HCURSOR = HICON;
using HINTERNET = void*;

struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;

struct SIZE {
    LONG cx;
    LONG cy;
};
using LPSIZE = SIZE*;

// right and bottom lie just outside the rectangle, so the width is right - left and a rectangle
// with left equal to right is empty.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct POINTS {
    SHORT x;
    SHORT y;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

constexpr WORD LOWORD(DWORD_PTR v) {
    return static_cast<WORD>(v & 0xFFFF);
}
// Takes bits 16 to 31, not the upper half of a 64-bit value: 0x00050003 gives 5, and LOWORD gives
// 3.
constexpr WORD HIWORD(DWORD_PTR v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(DWORD_PTR v) {
    return static_cast<BYTE>(v & 0xFF);
}
constexpr BYTE HIBYTE(DWORD_PTR v) {
    return static_cast<BYTE>((v >> 8) & 0xFF);
}
constexpr DWORD MAKELONG(WORD lo, WORD hi) {
    return DWORD(lo) | (DWORD(hi) << 16);
}
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) {
    return WORD(lo | (WORD(hi) << 8));
}
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
    return MAKELONG(lo, hi);
}
// The joined value is unsigned before it is widened, so with a 64-bit LPARAM the upper 32 bits are
// zero even when hi has its top bit set.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
    return LPARAM(MAKELONG(lo, hi));
}
constexpr LRESULT MAKELRESULT(WORD lo, WORD hi) {
    return LRESULT(MAKELONG(lo, hi));
}
// Goes through SHORT to keep the sign: a low word of 0xFFFF is -1, not 65535. Coordinates left of
// or above the client area are negative while the mouse is captured.
constexpr int GET_X_LPARAM(LPARAM lp) {
    return static_cast<SHORT>(LOWORD(lp));
}
constexpr int GET_Y_LPARAM(LPARAM lp) {
    return static_cast<SHORT>(HIWORD(lp));
}

// Red is in the lowest byte: RGB(1, 2, 3) is 0x030201.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

// Only the sign bit decides, so positive codes such as S_FALSE count as success.
constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

// Carries a 16-bit number in a pointer. The result must not be dereferenced; IS_INTRESOURCE tells
// it from a real string.
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
// True when nothing is set above the low 16 bits, which includes a null pointer.
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)
