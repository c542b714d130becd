/*
 * Loads the bytes behind an address, choosing libcurl for HTTP(S) and a bounded file read for the
 * rest. fetchHttp sets up one handle per call, gathers the body through collectBody into a local
 * Body, and fills the result only after the transfer and the status check have succeeded. A failed
 * HTTP fetch therefore leaves `fetched` untouched and puts the reason in `error`.
 */
#include "host/fetch.h"

#include "host/bounded_file.h"
#include "host/page_charset.h"
#include "platform/base/percent_encoding.h"
#include "platform/inet/wininet.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace kavo::host {

namespace {

// A long because curl_easy_setopt is variadic and reads a long here; a sixth redirect fails the
// fetch.
constexpr long kMaxRedirects = 5;

struct Body {
    std::string bytes;
    bool tooLarge = false;
};

// The address as a request line may carry it, as a browser sends it.
std::string requestTarget(const Address& address) {
    return percentEncodeUnsafe(address.path + address.query);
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

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

std::string failureText(CURLcode code, const Body& body) {
    if (body.tooLarge)
        return "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return "cannot connect";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "name not resolved";
    case CURLE_OPERATION_TIMEDOUT:
        return "timeout";
    default:
        return curl_easy_strerror(code);
    }
}

bool fetchHttp(const Address& address, Fetched& fetched, std::string& error) {
    static std::once_flag initialised;
    // Global set-up has to come before the first handle and run once, even when several threads
    // fetch at the same time.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    std::string url = address.scheme + "://" + address.host + requestTarget(address);
    if (!curl) {
        error = url + ": cannot be fetched";
        return false;
    }
    CURL* c = curl.get();
    inet::Timeouts bounds = inet::timeouts();
    Body body;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals for timeouts, which would be unsuitable with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, bounds.connectMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, bounds.totalMs);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Refuses a body whose announced length is too large; collectBody also covers one that
    // announces none.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxFileBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        error = url + ": " + failureText(code, body);
        return false;
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // Redirects have been followed by now, so any status outside 200 to 299 counts as failure, 404
    // for example.
    if (status < 200 || status > 299) {
        error = url + ": the server answered " + std::to_string(status);
        return false;
    }
    char* type = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type);
    fetched.charset = type ? charsetOfContentType(type) : "";
    char* effective = nullptr;
    // The string belongs to the curl handle, so it is parsed while the handle lives. If it cannot
    // be parsed, the requested address stands.
    curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &effective);
    std::string ignored;
    if (!effective || !parseAddress(effective, fetched.address, ignored))
        fetched.address = address;
    // The fragment is not part of the URL sent, so it is restored from the request, even after a
    // redirect.
    fetched.address.fragment = address.fragment;
    fetched.bytes = std::move(body.bytes);
    return true;
}

} // namespace

bool fetchAddress(const Address& address, Fetched& fetched, std::string& error) {
    if (address.isHttp())
        return fetchHttp(address, fetched, error);
    // Clears a charset left from earlier use, since a file supplies none.
    fetched = Fetched{};
    fetched.address = address;
    return readBoundedFile(address.filePath(), kMaxFileBytes, fetched.bytes, error);
}

} // namespace kavo::host
