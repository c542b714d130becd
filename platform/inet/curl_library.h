#pragma once
// libcurl, opened at run time on the first request instead of being linked: a process that
// makes no request never loads libcurl and the TLS, LDAP and other libraries it needs, and a
// process that does keeps their symbols out of its global scope (RTLD_LOCAL). The types and
// constants still come from <curl/curl.h>; only the functions are called through here. The
// library stays loaded for the life of the process.
//
// Threading: curlLibrary() may be called from any thread; the first call loads and
// initialises libcurl, the others wait for it.

#include <curl/curl.h>

#include <string>

namespace kavo::inet {

// The libcurl runtime that is opened: the soname of its current ABI.
inline constexpr char kCurlSoname[] = "libcurl.so.4";

// The libcurl functions the platform and its programs call. Called through these pointers,
// easySetopt and easyGetinfo lose the type checks of curl.h's macros: a long option takes a
// long (1L, not 1), a pointer option a pointer.
struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;

    // Opens `soname` (lazily bound, its symbols local) and resolves every function above; the
    // library then stays loaded for the life of the process. False with the loader's message
    // in `error` when the library or one of the functions is missing, and then nothing stays
    // loaded. Does not initialise the library.
    bool load(const char* soname, std::string& error);
};

// The process's libcurl (kCurlSoname), loaded and initialised once (curl_global_init) on
// the first call. Null with `error` set when it cannot be; the first failure is also written
// to standard error, and every later call fails the same way.
const CurlLibrary* curlLibrary(std::string& error);

} // namespace kavo::inet
