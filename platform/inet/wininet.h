#pragma once
// The WinINet-shaped HTTP client (over libcurl): open a session, connect to a server, open a
// request, send it, read the status and the body, close the handles. Calls are synchronous
// and bounded in time (connect 10 s, whole request 30 s by default). Failures return NULL or
// FALSE and set GetLastError to the WinINet error. No response is ever cached.
//
// Proxies: INTERNET_OPEN_TYPE_PRECONFIG takes the standard proxy environment variables
// (lowercase http_proxy, and no_proxy); INTERNET_OPEN_TYPE_DIRECT uses none;
// INTERNET_OPEN_TYPE_PROXY the given proxy and bypass list.
// A server name "name:port" selects the port when the port argument is 0 (80 otherwise).
// A server name or object holding blanks or control characters makes the send fail with
// ERROR_INTERNET_INVALID_URL; nothing is sent.

#include "platform/base/types.h"
#include "platform/kernel/system.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

using INTERNET_PORT = WORD;
using LPHINTERNET = HINTERNET*;

constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
constexpr DWORD INTERNET_OPEN_TYPE_PROXY = 3;

constexpr INTERNET_PORT INTERNET_INVALID_PORT_NUMBER = 0;
constexpr INTERNET_PORT INTERNET_DEFAULT_HTTP_PORT = 80;
constexpr DWORD INTERNET_SERVICE_HTTP = 3;

constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
constexpr DWORD INTERNET_FLAG_DONT_CACHE = INTERNET_FLAG_NO_CACHE_WRITE;
constexpr DWORD INTERNET_FLAG_KEEP_CONNECTION = 0x00400000;
constexpr DWORD INTERNET_FLAG_NO_AUTO_REDIRECT = 0x00200000;
constexpr DWORD INTERNET_FLAG_PRAGMA_NOCACHE = 0x00000100;
constexpr DWORD INTERNET_FLAG_NO_COOKIES = 0x00080000;

constexpr DWORD HTTP_QUERY_STATUS_CODE = 19;
constexpr DWORD HTTP_QUERY_FLAG_NUMBER = 0x20000000;

constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
constexpr DWORD ERROR_INTERNET_INTERNAL_ERROR = 12004;
constexpr DWORD ERROR_INTERNET_INVALID_URL = 12005;
constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr DWORD ERROR_INTERNET_OPERATION_CANCELLED = 12017;
constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_TYPE = 12018;
constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;
constexpr DWORD ERROR_INTERNET_CONNECTION_RESET = 12031;
constexpr DWORD ERROR_HTTP_HEADER_NOT_FOUND = 12150;
constexpr DWORD ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152;

HINTERNET InternetOpenA(LPCSTR agent, DWORD accessType, LPCSTR proxy, LPCSTR proxyBypass,
                        DWORD flags);
HINTERNET InternetConnectA(HINTERNET session, LPCSTR serverName, INTERNET_PORT port,
                           LPCSTR userName, LPCSTR password, DWORD service, DWORD flags,
                           DWORD_PTR context);
HINTERNET HttpOpenRequestA(HINTERNET connection, LPCSTR verb, LPCSTR objectName, LPCSTR version,
                           LPCSTR referrer, LPCSTR* acceptTypes, DWORD flags, DWORD_PTR context);
// TRUE when a response arrived, whatever its status (a 404 is a sent request).
BOOL HttpSendRequestA(HINTERNET request, LPCSTR headers, DWORD headersLength, LPVOID optional,
                      DWORD optionalLength);
BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, LPVOID buffer, LPDWORD bufferLength,
                    LPDWORD index);
BOOL InternetReadFile(HINTERNET request, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead);
BOOL InternetCloseHandle(HINTERNET handle);

inline constexpr auto& InternetOpen = InternetOpenA;
inline constexpr auto& InternetConnect = InternetConnectA;
inline constexpr auto& HttpOpenRequest = HttpOpenRequestA;
inline constexpr auto& HttpSendRequest = HttpSendRequestA;
inline constexpr auto& HttpQueryInfo = HttpQueryInfoA;

namespace kavo::inet {

// One request as it was sent (or refused), for a container's trace.
struct RequestRecord {
    std::string method;
    std::string url; // "http://host:port/object"
    bool sent;       // a response arrived
    long status;     // HTTP status, 0 without a response
    DWORD error;     // the WinINet error when not sent
};
using RequestObserver = std::function<void(const RequestRecord&)>;
// Called on the sending thread after each HttpSendRequestA; an empty function removes it.
void setRequestObserver(RequestObserver observer);

// At most this much of a response's header block and of its body is read; the transfer stops
// there and the response counts as received (the report needs only the status).
constexpr std::size_t kMaxResponseHeaderBytes = 64 * 1024;
constexpr std::size_t kMaxResponseBodyBytes = 64 * 1024;

struct Timeouts {
    long connectMs = 10000;
    long totalMs = 30000;
};
// The bounds of every later request (tests shorten them).
void setTimeouts(Timeouts timeouts);
Timeouts timeouts();

// Narrows the requests the calling thread makes while the object lives: none runs past
// `deadline` (one that would start after it fails at once with ERROR_INTERNET_TIMEOUT), and
// while `*cancel` is true, set from any thread, the request in progress ends within about a
// second and fails with ERROR_INTERNET_OPERATION_CANCELLED (what was sent may have arrived).
// The flag must outlive the object. Scopes do not nest.
class RequestScope {
public:
    RequestScope(std::optional<std::chrono::steady_clock::time_point> deadline,
                 const std::atomic<bool>* cancel);
    ~RequestScope();
    RequestScope(const RequestScope&) = delete;
    RequestScope& operator=(const RequestScope&) = delete;
};

} // namespace kavo::inet
