/*
 * Checks the small system services: version query, tick count, last error, scaled division, string
 * helpers, wall time and debug output. Some of them depend on state shared by the whole process,
 * namely two environment variables and the installed clock. Tests that change this state put it
 * back or clear it, since later tests run in the same process. Pure functions are driven by tables
 * of inputs and results, with buffers filled beforehand so that stray writes show.
 */
#include "platform/base/clock.h"
#include "platform/win32.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace kavo::kernel::test {
namespace {

// Clearing the variable before a test shields the default from the caller's environment. Clearing
// it afterwards works even when a fatal assertion has ended the test body early.
class VersionQuery : public ::testing::Test {
protected:
    void SetUp() override { unsetenv("KAVO_WINVER"); }
    void TearDown() override { unsetenv("KAVO_WINVER"); }
};

TEST_F(VersionQuery, DefaultIsWindows10) {
    OSVERSIONINFOA info{};
    // The caller states the structure size first, since the call uses it to tell which structure
    // it was given.
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    // Five 4-byte fields and a 128-byte string make 148. The call must leave this field as the
    // caller set it.
    EXPECT_EQ(info.dwOSVersionInfoSize, 148u);
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(info.dwMajorVersion, 10u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_EQ(info.dwBuildNumber, 19045u);
    EXPECT_STREQ(info.szCSDVersion, "");

    OSVERSIONINFOEXA ex{};
    ex.dwOSVersionInfoSize = sizeof ex;
    ASSERT_TRUE(GetVersionExA(&ex));
    EXPECT_EQ(ex.dwMajorVersion, 10u);
    EXPECT_EQ(ex.wServicePackMajor, 0);
}

TEST_F(VersionQuery, WrongStructureSizeIsRefusedWithoutWriting) {
    // 147 and 149 lie on either side of the short structure's 148 bytes, and 160 lies past the
    // long one's 156, so only exact sizes can pass.
    for (DWORD size : {0u, 147u, 149u, 156u + 4u}) {
        OSVERSIONINFOA info;
        // The pattern makes writes visible: an untouched major version reads 0x5A5A5A5A.
        std::memset(&info, 0x5A, sizeof info);
        info.dwOSVersionInfoSize = size;
        EXPECT_FALSE(GetVersionExA(&info)) << size;
        EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
        EXPECT_EQ(info.dwMajorVersion, 0x5A5A5A5Au);
    }
    EXPECT_FALSE(GetVersionExA(static_cast<OSVERSIONINFOA*>(nullptr)));
    // The short structure leaves what follows it alone.
    OSVERSIONINFOEXA ex;
    std::memset(&ex, 0x5A, sizeof ex);
    // The object is the long structure but claims 148 bytes. The service pack fields lie beyond
    // that limit and must keep the pattern.
    ex.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    ASSERT_TRUE(GetVersionExA(&ex));
    EXPECT_EQ(ex.wServicePackMajor, 0x5A5A);
}

TEST_F(VersionQuery, SetterAndEnvironmentChooseOtherSystems) {
    struct Case {
        const char* environment;
        DWORD platform, major, minor, build;
        const char* servicePack;
    };
    // The form is platform.major.minor, then optionally .build and /service pack. "1.4.10/ A"
    // gives platform 1, version 4.10, build 0 and the service pack " A" with its leading space.
    // Text that does not parse falls back to the default, 10.0 build 19045.
    const Case cases[] = {
        {"1.4.10", 1, 4, 10, 0, ""}, {"1.4.10/ A", 1, 4, 10, 0, " A"},
        {"1.4.90", 1, 4, 90, 0, ""}, {"2.5.1.2600/Service Pack 2", 2, 5, 1, 2600, "Service Pack 2"},
        {"2.4.0", 2, 4, 0, 0, ""},   {"rubbish", 2, 10, 0, 19045, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        // The final 1 allows overwriting, without which the value from the previous case would
        // stay.
        setenv("KAVO_WINVER", c.environment, 1);
        OSVERSIONINFOA info{};
        info.dwOSVersionInfoSize = sizeof info;
        ASSERT_TRUE(GetVersionExA(&info));
        EXPECT_EQ(info.dwPlatformId, c.platform);
        EXPECT_EQ(info.dwMajorVersion, c.major);
        EXPECT_EQ(info.dwMinorVersion, c.minor);
        EXPECT_EQ(info.dwBuildNumber, c.build);
        EXPECT_STREQ(info.szCSDVersion, c.servicePack);
    }

    // The loop ended on the unusable value. A good one set afterwards takes effect again, so an
    // earlier answer must not be cached.
    setenv("KAVO_WINVER", "1.4.90", 1);
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwMinorVersion, 90u);
    EXPECT_EQ(info.dwPlatformId, 1u);
}

TEST(TickCount, ComesFromThePlatformClockTruncatedTo32Bits) {
    auto clock = std::make_shared<VirtualClock>(5000);
    // The previous clock is kept and put back at the end, because the clock is shared and later
    // tests would otherwise see frozen time.
    auto previous = installClock(clock);
    EXPECT_EQ(GetTickCount(), 5000u);
    // 2^32 + 7 does not fit in 32 bits. The upper part is dropped and 7 remains, as when the
    // Windows counter wraps after about 49.7 days.
    clock->set((std::int64_t(1) << 32) + 7);
    EXPECT_EQ(GetTickCount(), 7u);
    installClock(previous);
}

TEST(LastError, IsKeptPerThread) {
    SetLastError(1234);
    // Starting from 99 shows that the 0 checked below was really read in the other thread, which
    // begins with no error.
    DWORD seenByOther = 99;
    std::thread other([&] {
        seenByOther = GetLastError();
        SetLastError(5);
    });
    // Joining first makes the write to seenByOther visible here and guarantees that the other
    // thread has already set its own error.
    other.join();
    EXPECT_EQ(seenByOther, 0u);
    EXPECT_EQ(GetLastError(), 1234u);
}

TEST(MulDivision, RoundsHalfAwayFromZeroAndReportsOverflow) {
    struct Case {
        int number, numerator, denominator, result;
    };
    // 10 * 3 / 4 = 7.5 becomes 8 and -3.5 becomes -4. The product needs 64 bits: 65536 * 65536
    // would wrap to 0 in 32. Results outside int give -1, such as 46341 * 46341 = 2147488281, and
    // so does a zero denominator. As -1 is also a proper result, callers cannot tell the two apart
    // by value.
    const Case cases[] = {
        {1, 1, 2, 1},
        {-1, 1, 2, -1},
        {3, 1, 2, 2},
        {-3, 1, 2, -2},
        {5, 1, 3, 2},
        {4, 1, 3, 1},
        {-4, 1, 3, -1},
        {10, 3, 4, 8},
        {-5, 3, -2, 8},
        {7, -1, 2, -4},
        {7, 1, -2, -4},
        {100, 72, 96, 75},
        {8, 96, 72, 11},
        {1, 1, 0, -1},
        {0, 5, 0, -1},
        {INT_MAX, 2, 1, -1},
        {INT_MAX, 2, 2, INT_MAX},
        {INT_MIN, 1, 1, INT_MIN},
        {INT_MIN, -1, 1, -1},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {65536, 65536, 65536, 65536},
        {46341, 46341, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
            << "MulDiv(" << c.number << ", " << c.numerator << ", " << c.denominator << ")";
}

TEST(AnsiStrings, LengthAndBoundedCopy) {
    EXPECT_EQ(lstrlenA(nullptr), 0);
    EXPECT_EQ(lstrlenA("abc"), 3);
    struct Case {
        const char* source;
        int max;
        const char* copied;
    };
    // The limit includes the terminator, so 5 copies "hell" and 1 gives only an empty string. A
    // null source counts as empty.
    const Case cases[] = {{"hello", 10, "hello"},
                          {"hello", 6, "hello"},
                          {"hello", 5, "hell"},
                          {"hello", 1, ""},
                          {nullptr, 4, ""}};
    for (const Case& c : cases) {
        char buffer[12];
        std::memset(buffer, 'X', sizeof buffer);
        EXPECT_EQ(lstrcpynA(buffer, c.source, c.max), buffer);
        EXPECT_STREQ(buffer, c.copied);
        // The largest limit is 10 and the buffer has 12 bytes, so this index stays inside. It is
        // the first byte the copy may not touch.
        EXPECT_EQ(buffer[c.max], 'X');
    }
    char untouched[2] = {'X', 'X'};
    // With a limit of 0 not even a terminator is written.
    lstrcpynA(untouched, "abc", 0);
    EXPECT_EQ(untouched[0], 'X');
}

TEST(Strings, ItoaFormatsInEveryRadix) {
    struct Case {
        int value;
        int radix;
        const char* text;
    };
    // Only radix 10 writes a minus sign. Other radixes show the 32-bit pattern, so -1 becomes
    // ffffffff in radix 16. A radix outside 2 to 36 gives an empty string.
    const Case cases[] = {{0, 10, "0"},
                          {5000, 10, "5000"},
                          {-42, 10, "-42"},
                          {2147483647, 10, "2147483647"},
                          {int(0x80000000u), 10, "-2147483648"},
                          {255, 16, "ff"},
                          {-1, 16, "ffffffff"},
                          {-1, 2, "11111111111111111111111111111111"},
                          {35, 36, "z"},
                          {10, 8, "12"},
                          {7, 1, ""},
                          {7, 37, ""}};
    for (const Case& c : cases) {
        // The longest result is 32 binary digits, plus one byte for the terminator.
        char buffer[33];
        std::memset(buffer, 'X', sizeof buffer);
        EXPECT_EQ(_itoa(c.value, buffer, c.radix), buffer);
        EXPECT_STREQ(buffer, c.text) << c.value << " in radix " << c.radix;
    }
}

// The real clock is read, so only ranges can be checked. UTC and local time are not compared, as
// they differ by time zone.
TEST(WallTime, SystemAndLocalTimeAreDates) {
    SYSTEMTIME utc{}, local{};
    GetSystemTime(&utc);
    GetLocalTime(&local);
    EXPECT_GE(utc.wYear, 2024);
    EXPECT_GE(utc.wMonth, 1);
    EXPECT_LE(utc.wMonth, 12);
    EXPECT_LE(utc.wDayOfWeek, 6);
    EXPECT_LE(utc.wMilliseconds, 999);
    EXPECT_GE(local.wDay, 1);
    GetSystemTime(nullptr);
}

TEST(DebugOutput, GoesToStandardErrorOnlyWhenAskedFor) {
    unsetenv("KAVO_DEBUG");
    ::testing::internal::CaptureStderr();
    OutputDebugStringA("quiet\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The variable is set after a call that was already silent, so the setting must not be
    // remembered from the first use.
    setenv("KAVO_DEBUG", "1", 1);
    ::testing::internal::CaptureStderr();
    OutputDebugStringA("loud\n");
    // A null string must add nothing, which the exact comparison below confirms.
    OutputDebugStringA(nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "loud\n");
    unsetenv("KAVO_DEBUG");
}

} // namespace
} // namespace kavo::kernel::test
