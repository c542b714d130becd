#pragma once
// The cookies of a run, as a browser of the time kept them: set by document.cookie and by the
// Set-Cookie headers of HTTP responses, read back by document.cookie and sent in the Cookie
// header of page, script and form requests. Persistent cookies (Expires or Max-Age) are kept
// in a file beside the profile across runs; session cookies last for the run. Expiry follows
// the run's clock (page_time.h), virtual or real.
//
// Bounds: a cookie's name and value together at most kMaxCookieBytes, its path at most
// kMaxCookiePathBytes (a longer Path attribute, or one with control characters, is ignored); at
// most kMaxCookiesPerHost per host (the oldest goes) and kMaxCookies in all; a jar file larger than
// kMaxFileBytes is not read. What goes beyond a bound is traced as a `skip cookie` line. The file
// is written whole to a temporary file, flushed to the disk, and renamed over the old one, so that
// a crash leaves the old jar or the new one.
//
// A local page's cookies belong to the host "" (local files) and their folder path.
// The user-interface thread and the fetching thread may both call it: every member locks.

#include "host/address.h"
#include "host/trace.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kavo::host {

constexpr std::size_t kMaxCookieBytes = 4096;
constexpr std::size_t kMaxCookiePathBytes = 1024; // a longer Path attribute is ignored
constexpr std::size_t kMaxCookiesPerHost = 50;
constexpr std::size_t kMaxCookies = 300;

class CookieJar {
public:
    // `file` empty: nothing is kept beyond the run. `trace` may be null.
    CookieJar(std::string file, Trace* trace);
    CookieJar(const CookieJar&) = delete;
    CookieJar& operator=(const CookieJar&) = delete;

    // The jar file beside the profile.
    static std::string defaultFile();
    // Reads the file (a missing file is an empty jar); false with `error` when it cannot.
    bool load(std::string& error);

    // document.cookie of the page at `page`: "a=1; b=2" (no HttpOnly cookies).
    std::string documentCookie(const Address& page);
    // document.cookie = text.
    void setFromDocument(const Address& page, const std::string& text);
    // A Set-Cookie header's value from a response from `from`.
    void setFromHeader(const Address& from, const std::string& text);
    // The Cookie header's value for a request to `target`; empty when no cookie goes.
    std::string requestHeader(const Address& target);

    std::size_t size();

private:
    struct Cookie {
        std::string name;
        std::string value;
        std::string host; // lower case, no port; "" for local files
        bool hostOnly = true;
        std::string path;
        std::optional<std::int64_t> expiresMs; // nothing: a session cookie
        bool secure = false;
        bool httpOnly = false;
        std::uint64_t order = 0; // creation order
    };
    void set(const Address& origin, const std::string& text, bool fromHttp);
    std::vector<const Cookie*> matching(const Address& target, bool forScript);
    // "a=1; b=2" of the matching cookies.
    std::string listed(const Address& target, bool forScript);
    void dropExpired();
    void enforceBounds(const std::string& host);
    void save();
    void skip(const std::string& why);

    std::mutex m_mutex;
    std::string m_file;
    Trace* m_trace;
    std::vector<Cookie> m_cookies;
    std::uint64_t m_next = 1;
};

} // namespace kavo::host
