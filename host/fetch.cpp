#include "host/fetch.h"

#include "host/bounded_file.h"
#include "host/page_charset.h"
#include "platform/base/percent_encoding.h"
#include "platform/inet/curl_library.h"
#include "platform/inet/wininet.h"

#include <memory>

namespace kavo::host {

namespace {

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
        return "timeout";
    default:
        return lib.easyStrerror(code);
    }
}

bool fetchHttp(const Address& address, Fetched& fetched, std::string& error) {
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

bool fetchAddress(const Address& address, Fetched& fetched, std::string& error) {
    if (address.isHttp())
        return fetchHttp(address, fetched, error);
    fetched = Fetched{};
    fetched.address = address;
    return readBoundedFile(address.filePath(), kMaxFileBytes, fetched.bytes, error);
}

} // namespace kavo::host
