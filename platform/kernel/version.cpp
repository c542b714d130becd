/*
 * Answers GetVersionExA with the version that KAVO_WINVER describes, or with a built-in Windows 10
 * one when that variable is unset, empty or has fewer than three numbers. Both overloads share one
 * function, in which the size stored in the caller's structure decides how much is written. The
 * environment is read anew on each call.
 */
#include "platform/kernel/module.h"
#include "platform/kernel/system.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

OSVERSIONINFOEXA defaultVersion() {
    OSVERSIONINFOEXA v{};
    v.dwMajorVersion = 10;
    v.dwMinorVersion = 0;
    v.dwBuildNumber = 19045;
    v.dwPlatformId = VER_PLATFORM_WIN32_NT;
    v.wProductType = 1; // a workstation
    return v;
}

// "platform.major.minor[.build][/service pack text]".
std::optional<OSVERSIONINFOEXA> versionFromEnvironment() {
    const char* text = std::getenv("KAVO_WINVER");
    if (!text || !*text)
        return std::nullopt;
    unsigned platform = 0, major = 0, minor = 0, build = 0;
    int consumed = 0;
    // %n stores how far the match got and does not count towards `fields`. For "2.5.1/SP"
    // `consumed` stays 5, at the slash; a build number moves it on.
    int fields = std::sscanf(text, "%u.%u.%u%n.%u%n", &platform, &major, &minor, &consumed, &build,
                             &consumed);
    if (fields < 3)
        return std::nullopt;
    OSVERSIONINFOEXA v{};
    v.dwPlatformId = platform;
    v.dwMajorVersion = major;
    v.dwMinorVersion = minor;
    v.dwBuildNumber = fields >= 4 ? build : 0;
    if (text[consumed] == '/')
        std::snprintf(v.szCSDVersion, sizeof v.szCSDVersion, "%s", text + consumed + 1);
    return v;
}

OSVERSIONINFOEXA currentVersion() {
    return versionFromEnvironment().value_or(defaultVersion());
}

BOOL fill(void* info, DWORD size) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD given = *static_cast<DWORD*>(info);
    if (given != sizeof(OSVERSIONINFOA) && given != sizeof(OSVERSIONINFOEXA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    OSVERSIONINFOEXA v = currentVersion();
    v.dwOSVersionInfoSize = given;
    // The shorter structure is a prefix of the longer one, so copying `given` bytes fills either.
    std::memcpy(info, &v, given);
    return TRUE;
}

} // namespace

BOOL GetVersionExA(OSVERSIONINFOA* lpVersionInformation) {
    return fill(lpVersionInformation, sizeof(OSVERSIONINFOA));
}

BOOL GetVersionExA(OSVERSIONINFOEXA* lpVersionInformation) {
    return fill(lpVersionInformation, sizeof(OSVERSIONINFOEXA));
}
