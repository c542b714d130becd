#include "host/fetch.h"

#include "host/ascii_text.h"
#include "host/bounded_file.h"
#include "host/cookie_jar.h"
#include "host/page_charset.h"
#include "host/run_end.h"
#include "platform/base/clock.h"
#include "platform/base/percent_encoding.h"
#include "platform/inet/curl_library.h"
#include "platform/inet/wininet.h"

#include <algorithm>
#include <memory>

namespace kavo::host {

namespace {

// A long because curl_easy_setopt is variadic and reads a long here; a sixth redirect fails the
// fetch.
constexpr long kMaxRedirects = 5;

CookieJar* g_cookieJar = nullptr;

struct Body {
    std::string bytes;
    bool tooLarge = false;
};

// What the header callback needs to store a response's cookies for its own address.
struct HeaderSink {
    const inet::CurlLibrary* lib;
    CURL* curl;
    Address requested;
};

size_t collectHeader(char* data, size_t size, size_t count, void* target) {
    auto* sink = static_cast<HeaderSink*>(target);
    std::string line(data, size * count);
    constexpr std::string_view kSetCookie = "set-cookie:";
    if (g_cookieJar && line.size() > kSetCookie.size() &&
        asciiLower(line.substr(0, kSetCookie.size())) == kSetCookie) {
        std::string value = line.substr(kSetCookie.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n'))
            value.pop_back();
        char* current = nullptr; // the address of the response (redirects move it)
        sink->lib->easyGetinfo(sink->curl, CURLINFO_EFFECTIVE_URL, &current);
        Address from;
        std::string ignored;
        if (!current || !parseAddress(current, from, ignored))
            from = sink->requested;
        g_cookieJar->setFromHeader(from, value);
    }
    return size * count;
}

// The address as a request line may carry it, as a browser sends it.
std::string requestTarget(const Address& address) {
    return percentEncodeUnsafe(address.path + address.query);
}

// libcurl's progress callback, called about once a second at least: a nonzero answer ends
// the transfer.
int abandonAtRunEnd(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return runEnded() ? 1 : 0;
}

size_t collectBody(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<Body*>(target);
    // A body of exactly kMaxFileBytes is accepted. The flag lets failureText tell this stop from
    // other write errors, as libcurl reports both with the same code.
    if (body->bytes.size() + size * count > kMaxFileBytes) {
        body->tooLarge = true;
        return 0; // ends the transfer
    }
    body->bytes.append(data, size * count);
    return size * count;
}

std::string failureText(const inet::CurlLibrary& lib, CURLcode code, const Body& body) {
    if (body.tooLarge)
        return "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return "cannot connect";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "name not resolved";
    case CURLE_OPERATION_TIMEDOUT:
        return runEnded() ? "the run has ended" : "timeout";
    case CURLE_ABORTED_BY_CALLBACK:
        return "the run has ended";
    default:
        return lib.easyStrerror(code);
    }
}

bool fetchHttp(const Address& address, Fetched& fetched, std::string& error,
               const std::string* post) {
    std::string url = address.scheme + "://" + address.host + requestTarget(address);
    std::string loadError;
    const inet::CurlLibrary* lib = inet::curlLibrary(loadError);
    if (!lib) {
        error = url + ": " + loadError;
        return false;
    }
    std::unique_ptr<CURL, decltype(lib->easyCleanup)> curl(lib->easyInit(), lib->easyCleanup);
    if (!curl) {
        error = url + ": cannot be fetched";
        return false;
    }
    CURL* c = curl.get();
    const auto setopt = lib->easySetopt;
    inet::Timeouts bounds = inet::timeouts();
    // The request waits no longer than the run (virtual time does not pass while it waits).
    if (auto left = runMsLeft(); left && !currentClock().isVirtual())
        bounds.totalMs = long(std::clamp<std::int64_t>(*left, 1, bounds.totalMs));
    Body body;
    setopt(c, CURLOPT_URL, url.c_str());
    setopt(c, CURLOPT_NOSIGNAL, 1L);
    setopt(c, CURLOPT_CONNECTTIMEOUT_MS, bounds.connectMs);
    setopt(c, CURLOPT_TIMEOUT_MS, bounds.totalMs);
    setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
    setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxFileBytes));
    setopt(c, CURLOPT_WRITEFUNCTION, collectBody);
    setopt(c, CURLOPT_WRITEDATA, &body);
    HeaderSink headers{lib, c, address};
    setopt(c, CURLOPT_HEADERFUNCTION, collectHeader);
    setopt(c, CURLOPT_HEADERDATA, &headers);
    // A Cookie header of one's own is not sent on to another host or port by a redirect.
    std::string cookie = g_cookieJar ? g_cookieJar->requestHeader(address) : "";
    std::unique_ptr<curl_slist, decltype(lib->slistFreeAll)> headerList(nullptr, lib->slistFreeAll);
    auto addHeader = [&](const std::string& line) {
        if (curl_slist* list = lib->slistAppend(headerList.get(), line.c_str())) {
            (void)headerList.release(); // the same list, one line longer
            headerList.reset(list);
        }
    };
    if (!cookie.empty())
        addHeader("Cookie: " + cookie);
    if (post) {
        addHeader("Content-Type: application/x-www-form-urlencoded");
        setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(post->size()));
        setopt(c, CURLOPT_POSTFIELDS, post->data());
    }
    if (headerList) {
        setopt(c, CURLOPT_HTTPHEADER, headerList.get());
    }
    setopt(c, CURLOPT_XFERINFOFUNCTION, abandonAtRunEnd);
    setopt(c, CURLOPT_NOPROGRESS, 0L);
    CURLcode code = lib->easyPerform(c);
    if (code != CURLE_OK) {
        error = url + ": " + failureText(*lib, code, body);
        return false;
    }
    long status = 0;
    lib->easyGetinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) {
        error = url + ": the server answered " + std::to_string(status);
        return false;
    }
    char* type = nullptr;
    lib->easyGetinfo(c, CURLINFO_CONTENT_TYPE, &type);
    fetched.charset = type ? charsetOfContentType(type) : "";
    char* effective = nullptr;
    lib->easyGetinfo(c, CURLINFO_EFFECTIVE_URL, &effective);
    std::string ignored;
    if (!effective || !parseAddress(effective, fetched.address, ignored))
        fetched.address = address;
    fetched.address.fragment = address.fragment;
    fetched.bytes = std::move(body.bytes);
    return true;
}

} // namespace

CookieFetching::CookieFetching(CookieJar* jar) {
    g_cookieJar = jar;
}

CookieFetching::~CookieFetching() {
    g_cookieJar = nullptr;
}

CookieJar* CookieFetching::jar() {
    return g_cookieJar;
}

bool fetchAddress(const Address& address, Fetched& fetched, std::string& error,
                  const std::string* post) {
    if (address.isHttp())
        return fetchHttp(address, fetched, error, post);
    fetched = Fetched{};
    fetched.address = address;
    return readBoundedFile(address.filePath(), kMaxFileBytes, fetched.bytes, error);
}

} // namespace kavo::host
