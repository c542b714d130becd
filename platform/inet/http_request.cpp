/*
 * Turns a RequestParams into one blocking libcurl transfer, and its outcome into a Response or a
 * WinINet error code. perform first gathers the limits (the shared timeouts, then the calling
 * thread's cancel flag and deadline), then sets up a fresh easy handle and runs it. During the run
 * libcurl calls back into collect for headers and body, and into checkCancel if the thread has a
 * cancel flag. A response cut at its size bound still counts as received.
 */
#include "platform/inet/http_request.h"

#include "platform/inet/curl_library.h"
#include "platform/inet/wininet.h"

#include <algorithm>

namespace kavo::inet {

namespace {

// Keeps the first `limit` bytes of a stream; once it is full the transfer is stopped.
struct BoundedText {
    std::string& text;
    std::size_t limit;
    bool cut = false;
};

// Appends what still fits and refuses the rest. With a limit of 10, 8 bytes held and 5 arriving,
// room is 2: two bytes are kept, cut is set and 0 is returned. A chunk that fills the text exactly
// is accepted in full, so cut means that bytes were really dropped. The text never grows past the
// limit, which keeps the subtraction from wrapping.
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

// Several libcurl codes share one WinINet error, and those without a counterpart become the
// internal error. perform handles a write error caused by a size bound before it gets here.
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
    case CURLE_ABORTED_BY_CALLBACK:
        return ERROR_INTERNET_OPERATION_CANCELLED;
    case CURLE_WEIRD_SERVER_REPLY:
        return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    default:
        return ERROR_INTERNET_INTERNAL_ERROR;
    }
}

// Ends the transfer once the thread's cancel flag is set.
int checkCancel(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero result makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which errorOf maps to
    // the cancelled error.
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

// Holds the easy handle and the header list of one transfer.
struct Transfer {
    explicit Transfer(const CurlLibrary& library) : lib(library), curl(library.easyInit()) {}
    ~Transfer() {
        lib.slistFreeAll(headers);
        if (curl)
            lib.easyCleanup(curl);
    }
    // A copy would release the same handle and list a second time.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    const CurlLibrary& lib;
    CURL* curl;
    curl_slist* headers = nullptr;
};

} // namespace

ThreadBounds& threadBounds() {
    thread_local ThreadBounds bounds;
    return bounds;
}

std::string HttpRequest::urlOf(const RequestParams& params) {
    return "http://" + params.host + ":" + std::to_string(params.port) + params.object;
}

DWORD HttpRequest::perform(const RequestParams& params, Response& response) {
    std::string loadError;
    const CurlLibrary* lib = curlLibrary(loadError);
    if (!lib)
        return ERROR_INTERNET_INTERNAL_ERROR; // the loader has reported why
    Transfer t(*lib);
    if (!t.curl)
        return ERROR_INTERNET_INTERNAL_ERROR;
    CURL* c = t.curl;
    const auto setopt = lib->easySetopt;
    std::string url = urlOf(params);
    Timeouts bounds = timeouts();
    const ThreadBounds& scope = threadBounds();
    if (scope.cancel && scope.cancel->load())
        return ERROR_INTERNET_OPERATION_CANCELLED;
    // The deadline can only tighten the timeouts: with 1200 ms left, a total of 30000 becomes
    // 1200, while a connect limit of 500 stays. Nothing left has to return here, because libcurl
    // takes a timeout of 0 as no limit of its own, not as an expired one. The cast drops
    // fractions, so under one millisecond counts as expired.
    if (scope.deadline) {
        const long left = long(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   *scope.deadline - std::chrono::steady_clock::now())
                                   .count());
        if (left <= 0)
            return ERROR_INTERNET_TIMEOUT;
        bounds.totalMs = std::min(bounds.totalMs, left);
        bounds.connectMs = std::min(bounds.connectMs, left);
    }
    if (scope.cancel) {
        setopt(c, CURLOPT_XFERINFOFUNCTION, checkCancel);
        setopt(c, CURLOPT_XFERINFODATA, scope.cancel);
        // libcurl calls the progress function only while NOPROGRESS is off.
        setopt(c, CURLOPT_NOPROGRESS, 0L);
    }
    setopt(c, CURLOPT_URL, url.c_str());
    setopt(c, CURLOPT_PATH_AS_IS, 1L);
    // Keeps libcurl from using signals for its timeouts, which would not suit a process with
    // several threads.
    setopt(c, CURLOPT_NOSIGNAL, 1L);
    setopt(c, CURLOPT_CONNECTTIMEOUT_MS, bounds.connectMs);
    setopt(c, CURLOPT_TIMEOUT_MS, bounds.totalMs);
    setopt(c, CURLOPT_PROTOCOLS_STR, "http");
    setopt(c, CURLOPT_HTTP_VERSION,
           long(params.version == "HTTP/1.0" ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1));
    if (params.method == "GET")
        setopt(c, CURLOPT_HTTPGET, 1L);
    else if (params.method == "HEAD")
        setopt(c, CURLOPT_NOBODY, 1L);
    else
        setopt(c, CURLOPT_CUSTOMREQUEST, params.method.c_str());
    if (!params.body.empty() || params.method == "POST") {
        // libcurl does not copy the body, so params must stay unchanged until easyPerform returns.
        // Setting it also turns the request into a POST, which is why another method, such as PUT,
        // has its name set again below. The explicit size lets the body hold zero bytes.
        setopt(c, CURLOPT_POSTFIELDS, params.body.data());
        setopt(c, CURLOPT_POSTFIELDSIZE, long(params.body.size()));
        if (params.method != "POST")
            setopt(c, CURLOPT_CUSTOMREQUEST, params.method.c_str());
    }
    if (!params.agent.empty())
        setopt(c, CURLOPT_USERAGENT, params.agent.c_str());
    switch (params.accessType) {
    case INTERNET_OPEN_TYPE_DIRECT:
        // An empty proxy string also overrides the proxy variables of the environment.
        setopt(c, CURLOPT_PROXY, "");
        break;
    case INTERNET_OPEN_TYPE_PROXY:
        setopt(c, CURLOPT_PROXY, params.proxy.c_str());
        setopt(c, CURLOPT_NOPROXY, params.proxyBypass.c_str());
        break;
    default:
        break; // preconfigured: libcurl reads http_proxy and no_proxy
    }
    // Nothing is cached here; the no-cache flags ask proxies not to answer from theirs.
    t.headers = lib->slistAppend(t.headers, "Accept:");
    // A name with nothing after its colon removes the header libcurl would add itself; an Accept
    // with a value, added further down, is still sent. Without this line a larger body could wait
    // for a 100 Continue answer.
    t.headers = lib->slistAppend(t.headers, "Expect:");
    if (params.flags & INTERNET_FLAG_PRAGMA_NOCACHE)
        t.headers = lib->slistAppend(t.headers, "Pragma: no-cache");
    for (const auto& h : params.headers)
        t.headers = lib->slistAppend(t.headers, h.c_str());
    setopt(c, CURLOPT_HTTPHEADER, t.headers);
    BoundedText body{response.body, kMaxResponseBodyBytes};
    BoundedText headers{response.headers, kMaxResponseHeaderBytes};
    setopt(c, CURLOPT_WRITEFUNCTION, collect);
    setopt(c, CURLOPT_WRITEDATA, &body);
    setopt(c, CURLOPT_HEADERFUNCTION, collect);
    setopt(c, CURLOPT_HEADERDATA, &headers);
    CURLcode code = lib->easyPerform(c);
    long status = 0;
    lib->easyGetinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // A response cut at one of the bounds was received all the same once its status line was.
    const bool cut = code == CURLE_WRITE_ERROR && (body.cut || headers.cut);
    // A status of 0 means no status line arrived, so there is no response to keep, not even a
    // shortened one.
    if (cut && status == 0)
        return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    if (code != CURLE_OK && !cut)
        return errorOf(code);
    response.status = status;
    return 0;
}

} // namespace kavo::inet
