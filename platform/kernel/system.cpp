/*
 * Supplies the basic Windows services on standard C++ and POSIX calls: the last error, time,
 * rounding division and bounded string helpers. The functions are largely independent; the state
 * kept here is the last-error value, which is separate for each thread. GetTickCount follows
 * kavo::currentClock(), while Sleep and the date calls use the standard library, so the two need
 * not advance together.
 */
#include "platform/kernel/system.h"
#include "platform/base/clock.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

namespace {

thread_local DWORD t_lastError = 0;

// std::tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 becomes year
// 2024, month 1. The weekday needs no shift, as both count from Sunday as 0.
void toSystemTime(const std::tm& tm, int milliseconds, LPSYSTEMTIME out) {
    out->wYear = static_cast<WORD>(tm.tm_year + 1900);
    out->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    out->wDay = static_cast<WORD>(tm.tm_mday);
    out->wHour = static_cast<WORD>(tm.tm_hour);
    out->wMinute = static_cast<WORD>(tm.tm_min);
    out->wSecond = static_cast<WORD>(tm.tm_sec);
    out->wMilliseconds = static_cast<WORD>(milliseconds);
}

void wallTime(LPSYSTEMTIME out, bool local) {
    if (!out)
        return;
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // Taken from the same `now` as the seconds; a second clock reading could pair one second with
    // the milliseconds of the next.
    int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    // The _r forms fill the local structure, where the plain forms share a static one between
    // threads.
    if (local)
        localtime_r(&seconds, &tm);
    else
        gmtime_r(&seconds, &tm);
    toSystemTime(tm, ms, out);
}

} // namespace

DWORD GetTickCount() {
    // The 32-bit value wraps after about 49.7 days; an unsigned subtraction of two readings still
    // gives the right span across one wrap.
    return static_cast<DWORD>(kavo::currentClock().now());
}

void Sleep(DWORD dwMilliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

DWORD GetLastError() {
    return t_lastError;
}

void SetLastError(DWORD dwErrCode) {
    t_lastError = dwErrCode;
}

void GetSystemTime(LPSYSTEMTIME lpSystemTime) {
    wallTime(lpSystemTime, false);
}

void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
    wallTime(lpSystemTime, true);
}

int MulDiv(int nNumber, int nNumerator, int nDenominator) {
    if (nDenominator == 0)
        return -1;
    long long product = static_cast<long long>(nNumber) * nNumerator;
    bool negative = (product < 0) != (nDenominator < 0);
    // Works on unsigned magnitudes, so that rounding is the same on both sides of zero and
    // negating INT_MIN cannot overflow.
    unsigned long long magnitude =
        product < 0 ? 0ULL - static_cast<unsigned long long>(product) : product;
    unsigned long long divisor =
        nDenominator < 0
            ? 0ULL - static_cast<unsigned long long>(static_cast<long long>(nDenominator))
            : static_cast<unsigned long long>(nDenominator);
    // Adding half the divisor rounds halves away from zero: 7 * 1 / 2 gives (7 + 1) / 2 = 4, and
    // -7 * 1 / 2 gives -4.
    unsigned long long quotient = (magnitude + divisor / 2) / divisor;
    // The negative range reaches one further, so a magnitude of 2147483648 fits only with a minus
    // sign. A returned -1 may also be a true quotient.
    if (negative ? quotient > static_cast<unsigned long long>(INT_MAX) + 1
                 : quotient > static_cast<unsigned long long>(INT_MAX))
        return -1;
    return negative ? static_cast<int>(0LL - static_cast<long long>(quotient))
                    : static_cast<int>(quotient);
}

int lstrlenA(LPCSTR lpString) {
    return lpString ? static_cast<int>(std::strlen(lpString)) : 0;
}

char* _itoa(int value, char* buffer, int radix) {
    if (!buffer)
        return buffer;
    buffer[0] = '\0';
    if (radix < 2 || radix > 36)
        return buffer;
    const bool negative = radix == 10 && value < 0;
    // Subtracting from 0u gives 2147483648 for INT_MIN, where -value would overflow. In radix 16,
    // -1 keeps its bits and prints as "ffffffff".
    unsigned magnitude = negative ? 0u - unsigned(value) : unsigned(value);
    char digits[33];
    int n = 0;
    // Digits come out lowest first and are reversed below. The body runs at least once, so 0 gives
    // "0"; radix 2 needs at most 32 digits.
    do {
        digits[n++] = "0123456789abcdefghijklmnopqrstuvwxyz"[magnitude % unsigned(radix)];
        magnitude /= unsigned(radix);
    } while (magnitude);
    char* out = buffer;
    if (negative)
        *out++ = '-';
    while (n > 0)
        *out++ = digits[--n];
    *out = '\0';
    return buffer;
}

LPSTR lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength) {
    if (!lpString1 || iMaxLength <= 0)
        return lpString1;
    int n = 0;
    if (lpString2)
        while (n < iMaxLength - 1 && lpString2[n] != '\0') {
            lpString1[n] = lpString2[n];
            ++n;
        }
    lpString1[n] = '\0';
    return lpString1;
}

void OutputDebugStringA(LPCSTR lpOutputString) {
    // Only the variable's presence counts, not its value, and it is looked up on each call with a
    // non-null string.
    if (lpOutputString && std::getenv("KAVO_DEBUG"))
        std::fputs(lpOutputString, stderr);
}
