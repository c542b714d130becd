/*
 * Runs one plain HTTP request through libcurl, blocking until it ends, and turns the outcome into
 * a WinINet error number. perform sets up a fresh easy handle from the request's fields, so no
 * option carries over between calls. Header and body bytes pass through collect into the caller's
 * response strings; collect stops the transfer at a limit, and perform then tells that stop from a
 * real failure. Redirects are not followed, so a 3xx status comes back as the result.
 */
#include "platform/inet/http_request.h"

#include "platform/inet/wininet.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace kavo::inet {

namespace {

// Keeps the first `limit` bytes of a stream; once it is full the transfer is stopped.
struct BoundedText {
    std::string& text;
    std::size_t limit;
    bool cut = false;
};

// The text starts empty and never passes its limit, so the subtraction cannot wrap. With a limit
// of 65536 and 65000 bytes held, a block of 1000 finds room for 536: those are kept, cut is set
// and the transfer ends.
size_t collect(char* data, size_t size, size_t count, void* target) {
    auto& sink = *static_cast<BoundedText*>(target);
    const std::size_t n = size * count;
    const std::size_t room = sink.limit - sink.text.size();
    sink.text.append(data, std::min(n, room));
    if (n <= room)
        return n;
    sink.cut = true;
    return 0; // libcurl ends the transfer with CURLE_WRITE_ERROR
}

DWORD errorOf(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return 0;
    case CURLE_COULDNT_CONNECT:
        return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
        return ERROR_INTERNET_TIMEOUT;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_URL_MALFORMAT:
        return ERROR_INTERNET_INVALID_URL;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_WEIRD_SERVER_REPLY:
        return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    default:
        return ERROR_INTERNET_INTERNAL_ERROR;
    }
}

// Holds the easy handle and the header list of one transfer.
struct Transfer {
    // libcurl keeps just a pointer to the header list, so the list must live until the transfer is
    // over. The destructor covers the early returns of perform.
    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    ~Transfer() {
        curl_slist_free_all(headers);
        if (curl)
            curl_easy_cleanup(curl);
    }
};

} // namespace

// Expects the object to start with a slash, which HttpOpenRequestA ensures; without it the path
// would run into the port number.
std::string HttpRequest::urlOf(const RequestParams& params) {
    return "http://" + params.host + ":" + std::to_string(params.port) + params.object;
}

DWORD HttpRequest::perform(const RequestParams& params, Response& response) {
    // Requests may start on several threads, and the global setup has to be finished before an
    // easy handle is made.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    Transfer t;
    if (!t.curl)
        return ERROR_INTERNET_INTERNAL_ERROR;
    CURL* c = t.curl;
    std::string url = urlOf(params);
    Timeouts bounds = timeouts();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PATH_AS_IS, 1L);
    // Keeps libcurl from using signals for its timeouts, which would disturb a process with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, bounds.connectMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, bounds.totalMs);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION,
                     params.version == "HTTP/1.0" ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
    // HEAD needs the no-body option: sent merely as a custom method, it would leave libcurl
    // waiting for a body that never comes.
    if (params.method == "GET")
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    else if (params.method == "HEAD")
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    else
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, params.method.c_str());
    // POSTFIELDS turns the request into a POST, so another method has its name set again
    // afterwards. libcurl does not copy the body, and the explicit size lets it contain zero
    // bytes.
    if (!params.body.empty() || params.method == "POST") {
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, params.body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(params.body.size()));
        if (params.method != "POST")
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, params.method.c_str());
    }
    if (!params.agent.empty())
        curl_easy_setopt(c, CURLOPT_USERAGENT, params.agent.c_str());
    switch (params.accessType) {
    case INTERNET_OPEN_TYPE_DIRECT:
        curl_easy_setopt(c, CURLOPT_PROXY, "");
        break;
    case INTERNET_OPEN_TYPE_PROXY:
        curl_easy_setopt(c, CURLOPT_PROXY, params.proxy.c_str());
        curl_easy_setopt(c, CURLOPT_NOPROXY, params.proxyBypass.c_str());
        break;
    default:
        break; // preconfigured: libcurl reads http_proxy and no_proxy
    }
    // Nothing is cached here; the no-cache flags ask proxies not to answer from theirs.
    t.headers = curl_slist_append(t.headers, "Accept:");
    // A name with nothing after the colon removes the header libcurl would add itself. For Expect
    // this avoids the wait for a 100 Continue answer before a larger body.
    t.headers = curl_slist_append(t.headers, "Expect:");
    if (params.flags & INTERNET_FLAG_PRAGMA_NOCACHE)
        t.headers = curl_slist_append(t.headers, "Pragma: no-cache");
    for (const auto& h : params.headers)
        t.headers = curl_slist_append(t.headers, h.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, t.headers);
    BoundedText body{response.body, kMaxResponseBodyBytes};
    BoundedText headers{response.headers, kMaxResponseHeaderBytes};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &headers);
    CURLcode code = curl_easy_perform(c);
    // Stays 0 when no status line arrived, which is how a cut response without a usable status is
    // recognised below.
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // A response cut at one of the bounds was received all the same once its status line was.
    const bool cut = code == CURLE_WRITE_ERROR && (body.cut || headers.cut);
    if (cut && status == 0)
        return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    if (code != CURLE_OK && !cut)
        return errorOf(code);
    response.status = status;
    return 0;
}

} // namespace kavo::inet
