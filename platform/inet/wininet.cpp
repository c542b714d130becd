/*
 * Implements the WinINet HTTP calls on top of HttpRequest, with handles that are ids into one
 * locked table. Data is copied downwards: a session into its connection, the connection's settings
 * into a request, and the request's parameters into each send. HttpSendRequestA does the whole
 * transfer and stores the response in memory; HttpQueryInfoA and InternetReadFile then serve from
 * that copy without touching the network. Functions report failure through SetLastError. The
 * observer and timeouts are settings shared by all threads, while a RequestScope bounds just the
 * thread it was made on.
 */
#include "platform/inet/wininet.h"

#include "platform/inet/http_request.h"
#include "platform/ole/hresult.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <variant>

using kavo::inet::RequestParams;
using kavo::inet::Response;

namespace {

struct Session {
    std::string agent;
    DWORD accessType;
    std::string proxy;
    std::string bypass;
};
struct Connection {
    Session session;
    std::string server; // as given, "name" or "name:port"
    INTERNET_PORT port;
};
struct Request {
    RequestParams params;
    std::string server;
    bool valid; // the server and object can be sent
    // Set by the latest send; the status can be queried only while it is true.
    bool sent = false;
    Response response;
    // How much of the body has been read; it never passes the end of the body, and a new transfer
    // sets it back to 0.
    size_t readOffset = 0;
};
using Handle = std::variant<Session, Connection, Request>;

// Open handles. Children copy what they need, so closing in any order is safe.
class HandleTable {
public:
    static HandleTable& instance() {
        static HandleTable table;
        return table;
    }
    HINTERNET add(Handle h) {
        std::lock_guard lock(m_mutex);
        // Ids count upwards and a removed one is not handed out again, so a stale handle is not
        // mistaken for a newer object.
        auto id = m_next++;
        m_handles[id] = std::make_shared<Handle>(std::move(h));
        return reinterpret_cast<HINTERNET>(id);
    }
    // Returns shared ownership, so an object in use by one call survives another thread closing
    // its handle.
    std::shared_ptr<Handle> find(HINTERNET h) {
        std::lock_guard lock(m_mutex);
        auto it = m_handles.find(reinterpret_cast<ULONG_PTR>(h));
        return it == m_handles.end() ? nullptr : it->second;
    }
    bool remove(HINTERNET h) {
        std::lock_guard lock(m_mutex);
        return m_handles.erase(reinterpret_cast<ULONG_PTR>(h)) == 1;
    }

private:
    std::mutex m_mutex;
    std::map<ULONG_PTR, std::shared_ptr<Handle>> m_handles;
    ULONG_PTR m_next = 0xCC00;
};

// Looks up a handle and checks its kind, setting a different last error for an unknown handle and
// for one of the wrong kind. The result points into the object that keep owns, so keep must live
// as long as the pointer is used.
template <typename T> T* handleOf(HINTERNET h, std::shared_ptr<Handle>& keep) {
    keep = HandleTable::instance().find(h);
    if (!keep) {
        SetLastError(DWORD(ERROR_INVALID_HANDLE));
        return nullptr;
    }
    T* t = std::get_if<T>(keep.get());
    if (!t)
        SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return t;
}

// Rejects spaces, control characters and DEL, any of which could break up the request line. The
// cast matters where char is signed: a byte from 0x80 up would otherwise be negative and count as
// a control character.
bool isClean(const std::string& text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return (unsigned char)c <= 0x20 || c == 0x7F; });
}

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

bool isAddress6Character(char c) {
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == ':' ||
           c == '.';
}

// A port number 1..65535 in decimal digits.
bool parsePort(const std::string& digits, int& port) {
    // Five digits at most keep stoi from overflowing; a value such as 99999 passes here and fails
    // the range check below.
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    port = std::stoi(digits);
    return port >= 1 && port <= 65535;
}

// Splits a server name into its host and port: a host name (letters, digits, "-", "." and
// "_") or an IPv6 address in brackets, then optionally ":" and the port, which counts when
// the port argument leaves it open. Anything else (user information, a path, a query, a
// second colon) is no server name, so no text of it can change where the request goes.
bool hostAndPort(const std::string& server, INTERNET_PORT port, std::string& host, int& resolved) {
    // A port given as an argument wins over one in the name: "host:8080" with argument 81 gives
    // 81, and with the port left open gives 8080.
    resolved = port == INTERNET_INVALID_PORT_NUMBER ? INTERNET_DEFAULT_HTTP_PORT : port;
    std::size_t hostEnd = 0;
    if (!server.empty() && server.front() == '[') {
        hostEnd = server.find(']');
        // Position 1 for the closing bracket means empty brackets. The brackets stay part of the
        // host, as a URL needs them: "[::1]:8080" gives host "[::1]" and number 8080.
        if (hostEnd == std::string::npos || hostEnd == 1 ||
            !std::all_of(server.begin() + 1, server.begin() + long(hostEnd), isAddress6Character))
            return false;
        ++hostEnd;
    } else {
        // Without a colon, find returns npos, and min turns that into the full length.
        hostEnd = std::min(server.find(':'), server.size());
        if (hostEnd == 0 ||
            !std::all_of(server.begin(), server.begin() + long(hostEnd), isNameCharacter))
            return false;
    }
    host = server.substr(0, hostEnd);
    if (hostEnd == server.size())
        return true;
    int number = 0;
    // The port text is checked even when the argument overrides it, so "host:" and "host:99999"
    // fail either way.
    if (server[hostEnd] != ':' || !parsePort(server.substr(hostEnd + 1), number))
        return false;
    if (port == INTERNET_INVALID_PORT_NUMBER)
        resolved = number;
    return true;
}

// "Name: value" lines of extra headers; false when one would split the request.
bool parseHeaders(LPCSTR headers, DWORD length, std::vector<std::string>& out) {
    if (!headers)
        return true;
    // A length of -1 marks zero-terminated text; otherwise exactly that many characters are taken.
    std::string text = length == DWORD(-1) ? std::string(headers) : std::string(headers, length);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty()) {
            // The split is at CR LF pairs, so a lone CR or LF left inside a line is refused, as is
            // a line with no colon. Empty lines, such as after a final CR LF, are skipped.
            if (line.find_first_of("\r\n") != std::string::npos ||
                line.find(':') == std::string::npos)
                return false;
            out.push_back(line);
        }
        start = end + 2;
    }
    return true;
}

std::mutex g_settingsMutex;
kavo::inet::RequestObserver g_observer;
kavo::inet::Timeouts g_timeouts;

// The observer is copied under the lock and called after its release. It may therefore call
// setRequestObserver, setTimeouts or send a request itself, all of which take this non-recursive
// mutex.
void notify(const kavo::inet::RequestRecord& record) {
    kavo::inet::RequestObserver observer;
    {
        std::lock_guard lock(g_settingsMutex);
        observer = g_observer;
    }
    if (observer)
        observer(record);
}

} // namespace

HINTERNET InternetOpenA(LPCSTR agent, DWORD accessType, LPCSTR proxy, LPCSTR proxyBypass, DWORD) {
    if (accessType != INTERNET_OPEN_TYPE_PRECONFIG && accessType != INTERNET_OPEN_TYPE_DIRECT &&
        accessType != INTERNET_OPEN_TYPE_PROXY) {
        SetLastError(DWORD(ERROR_INVALID_PARAMETER));
        return nullptr;
    }
    // The proxy type needs a proxy name; for the other types the name may be missing and is stored
    // as empty.
    if (accessType == INTERNET_OPEN_TYPE_PROXY && (!proxy || !*proxy)) {
        SetLastError(DWORD(ERROR_INVALID_PARAMETER));
        return nullptr;
    }
    return HandleTable::instance().add(Session{agent ? agent : "", accessType, proxy ? proxy : "",
                                               proxyBypass ? proxyBypass : ""});
}

HINTERNET InternetConnectA(HINTERNET session, LPCSTR serverName, INTERNET_PORT port, LPCSTR, LPCSTR,
                           DWORD service, DWORD, DWORD_PTR) {
    std::shared_ptr<Handle> keep;
    Session* s = handleOf<Session>(session, keep);
    if (!s)
        return nullptr;
    if (service != INTERNET_SERVICE_HTTP || !serverName || !*serverName) {
        SetLastError(DWORD(ERROR_INVALID_PARAMETER));
        return nullptr;
    }
    // Nothing is contacted yet, and the name is checked only for being present; its form is judged
    // when a request is opened.
    return HandleTable::instance().add(Connection{*s, serverName, port});
}

HINTERNET HttpOpenRequestA(HINTERNET connection, LPCSTR verb, LPCSTR objectName, LPCSTR version,
                           LPCSTR referrer, LPCSTR* acceptTypes, DWORD flags, DWORD_PTR) {
    std::shared_ptr<Handle> keep;
    Connection* c = handleOf<Connection>(connection, keep);
    if (!c)
        return nullptr;
    Request r;
    r.server = c->server;
    r.params.method = verb && *verb ? verb : "GET";
    r.params.object = objectName && *objectName ? objectName : "/";
    r.params.version = version && *version ? version : "HTTP/1.1";
    r.params.agent = c->session.agent;
    r.params.accessType = c->session.accessType;
    r.params.proxy = c->session.proxy;
    r.params.proxyBypass = c->session.bypass;
    r.params.flags = flags;
    std::string accept;
    // The list ends at a null pointer. "text/html" and "image/png" become "Accept: text/html,
    // image/png".
    for (LPCSTR* type = acceptTypes; type && *type; ++type)
        accept += (accept.empty() ? "" : ", ") + std::string(*type);
    if (!accept.empty())
        r.params.headers.push_back("Accept: " + accept);
    if (referrer && *referrer)
        r.params.headers.push_back("Referer: " + std::string(referrer));
    bool cleanHeaders =
        std::all_of(r.params.headers.begin(), r.params.headers.end(), [](const std::string& h) {
            return h.find_first_of("\r\n") == std::string::npos;
        });
    // A bad server or object still yields a handle; the flag makes the later send fail with an
    // invalid URL error. That way the observer gets a record of the attempt too.
    r.valid = cleanHeaders && hostAndPort(c->server, c->port, r.params.host, r.params.port) &&
              isClean(r.params.object) && isClean(r.params.method);
    // The object is not empty here, because a missing one became "/" above, so front is valid.
    // "index.html" becomes "/index.html".
    if (r.params.object.front() != '/')
        r.params.object.insert(0, "/");
    return HandleTable::instance().add(std::move(r));
}

BOOL HttpSendRequestA(HINTERNET request, LPCSTR headers, DWORD headersLength, LPVOID optional,
                      DWORD optionalLength) {
    std::shared_ptr<Handle> keep;
    Request* r = handleOf<Request>(request, keep);
    if (!r)
        return FALSE;
    // Starts with the names as the caller gave them, since an invalid server has no usable host
    // and port; a valid request replaces the URL below.
    kavo::inet::RequestRecord record{r->params.method, "http://" + r->server + r->params.object,
                                     false, 0, 0};
    // Headers and body of this send go into a copy, so they do not pile up when the same request
    // is sent again.
    RequestParams params = r->params;
    DWORD error = 0;
    if (!r->valid || !parseHeaders(headers, headersLength, params.headers)) {
        error = ERROR_INTERNET_INVALID_URL;
    } else {
        record.url = kavo::inet::HttpRequest::urlOf(params);
        if (optional && optionalLength)
            params.body.assign(static_cast<const char*>(optional), optionalLength);
        // Clears the previous answer, because the transfer appends to the response texts and
        // reading must begin at the start.
        r->response = Response{};
        r->readOffset = 0;
        error = kavo::inet::HttpRequest::perform(params, r->response);
    }
    r->sent = error == 0;
    record.sent = r->sent;
    record.status = r->response.status;
    record.error = error;
    // Runs before SetLastError, so nothing the observer calls can replace the error the caller
    // will read.
    notify(record);
    if (error) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, LPVOID buffer, LPDWORD bufferLength,
                    LPDWORD) {
    std::shared_ptr<Handle> keep;
    Request* r = handleOf<Request>(request, keep);
    if (!r)
        return FALSE;
    // The low 16 bits select the item and the upper ones carry flags. Only the status code is
    // offered; other items are reported as not found.
    if (!bufferLength || (infoLevel & 0xFFFF) != HTTP_QUERY_STATUS_CODE) {
        SetLastError(ERROR_HTTP_HEADER_NOT_FOUND);
        return FALSE;
    }
    if (!r->sent) {
        SetLastError(ERROR_HTTP_HEADER_NOT_FOUND);
        return FALSE;
    }
    if (infoLevel & HTTP_QUERY_FLAG_NUMBER) {
        // When the buffer is too small or null, the needed size is passed back so that the caller
        // can retry.
        if (*bufferLength < sizeof(DWORD) || !buffer) {
            *bufferLength = sizeof(DWORD);
            SetLastError(DWORD(ERROR_INSUFFICIENT_BUFFER));
            return FALSE;
        }
        DWORD status = DWORD(r->response.status);
        std::memcpy(buffer, &status, sizeof status);
        *bufferLength = sizeof status;
        return TRUE;
    }
    // The length counts the terminating zero on shortage but not on success: for "200" the caller
    // is told 4 when the buffer is too small, and 3 once the text is copied.
    std::string text = std::to_string(r->response.status);
    if (!buffer || *bufferLength < text.size() + 1) {
        *bufferLength = DWORD(text.size() + 1);
        SetLastError(DWORD(ERROR_INSUFFICIENT_BUFFER));
        return FALSE;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    *bufferLength = DWORD(text.size());
    return TRUE;
}

BOOL InternetReadFile(HINTERNET request, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead) {
    std::shared_ptr<Handle> keep;
    Request* r = handleOf<Request>(request, keep);
    if (!r || !bytesRead || (bytesToRead && !buffer)) {
        // For a bad handle, handleOf has already set the more exact error, which must not be
        // overwritten.
        if (r)
            SetLastError(DWORD(ERROR_INVALID_PARAMETER));
        return FALSE;
    }
    // Success with 0 bytes marks the end. A body of 10 read by fours gives 4, 4, 2 and then 0.
    size_t left = r->response.body.size() - r->readOffset;
    size_t n = std::min<size_t>(left, bytesToRead);
    if (n)
        std::memcpy(buffer, r->response.body.data() + r->readOffset, n);
    r->readOffset += n;
    *bytesRead = DWORD(n);
    return TRUE;
}

// Removes only the table's reference: a call still using the object finishes with it, and children
// keep working from their own copies.
BOOL InternetCloseHandle(HINTERNET handle) {
    if (HandleTable::instance().remove(handle))
        return TRUE;
    SetLastError(DWORD(ERROR_INVALID_HANDLE));
    return FALSE;
}

namespace kavo::inet {

void setRequestObserver(RequestObserver observer) {
    std::lock_guard lock(g_settingsMutex);
    g_observer = std::move(observer);
}

void setTimeouts(Timeouts t) {
    std::lock_guard lock(g_settingsMutex);
    g_timeouts = t;
}

// Returns a copy, so a transfer keeps the values it started with and a change applies to later
// ones.
Timeouts timeouts() {
    std::lock_guard lock(g_settingsMutex);
    return g_timeouts;
}

RequestScope::RequestScope(std::optional<std::chrono::steady_clock::time_point> deadline,
                           const std::atomic<bool>* cancel) {
    // Stores the pointer to the flag, not its value, so the flag must outlive the requests made
    // within the scope.
    threadBounds() = ThreadBounds{deadline, cancel};
}

RequestScope::~RequestScope() {
    // Clears the bounds of the thread it runs on, so a scope must end on the thread that created
    // it.
    threadBounds() = ThreadBounds{};
}

} // namespace kavo::inet
