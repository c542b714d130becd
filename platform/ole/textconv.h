#pragma once
// ANSI and UTF-16 text conversion shaped like Windows' MultiByteToWideChar and
// WideCharToMultiByte. The ANSI code page (CP_ACP, also CP_OEMCP and CP_THREAD_ACP) is 949;
// CP_UTF8 is UTF-8. Bytes that are not valid in the code page become U+FFFD, units that have
// no form in it become the default character ('?'); conversion never fails on content.

#include "platform/base/types.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_THREAD_ACP = 3;
constexpr UINT CP_UTF8 = 65001;
namespace kavo::ole {
constexpr UINT kAnsiCodePage = 949;
}

constexpr DWORD MB_PRECOMPOSED = 0x00000001;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

UINT GetACP();

// A length of -1 means "up to and including the terminating NUL". With an output size of 0
// the calls return the units needed; otherwise the units written, or 0 with
// ERROR_INSUFFICIENT_BUFFER when the output is too small (ERROR_INVALID_PARAMETER for an
// unknown code page or bad arguments).
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR out,
                        int outUnits);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int length, LPSTR out,
                        int outBytes, LPCSTR defaultChar, LPBOOL usedDefaultChar);
