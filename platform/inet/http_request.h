#pragma once
// One HTTP request and its response, performed with libcurl (internal to the platform).

#include "platform/base/types.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kavo::inet {

struct RequestParams {
    std::string host;
    int port = 80;
    std::string method;
    std::string object;
    std::string version;
    std::string agent;
    DWORD accessType = 0;
    std::string proxy;
    std::string proxyBypass;
    DWORD flags = 0;
    std::vector<std::string> headers; // "Name: value"
    std::string body;
};

struct Response {
    long status = 0;
    std::string headers;
    std::string body;
};

// The bounds a RequestScope sets for the requests of the calling thread.
struct ThreadBounds {
    std::optional<std::chrono::steady_clock::time_point> deadline;
    const std::atomic<bool>* cancel = nullptr;
};
ThreadBounds& threadBounds();

class HttpRequest {
public:
    // The URL the request goes to: "http://host:port/object".
    static std::string urlOf(const RequestParams& params);
    // Performs the request; on failure returns the WinINet error, else 0.
    static DWORD perform(const RequestParams& params, Response& response);
};

} // namespace kavo::inet
