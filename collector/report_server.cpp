/*
 * Drives each HTTP request through libmicrohttpd's callbacks as a small state machine. The request
 * line creates a Request, access() moves it from phase to phase, and begin() either answers at
 * once or suspends the connection and submits the report. The committer's callback then stores the
 * answer and resumes the connection, which brings access() back to queue a ready-made response.
 * Beside this, a sweeper thread shuts down connections whose request head is overdue; it shares
 * the set of connections with the serving threads under m_connectionsMutex.
 */
#include "collector/report_server.h"

#include "collector/bounds.h"
#include "collector/report_parser.h"
#include "collector/request_text.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

namespace kavo::collector {

namespace {

constexpr char kResentHeader[] = "X-Kavo-Resent";
constexpr auto kSweepEvery = std::chrono::milliseconds(200);

struct Reply {
    int status;
    std::string_view body;
};
// The answer to a report, by its Answer.
constexpr std::array<Reply, 3> kReplies{{
    {200, "stored\n"},                              // Answer::Stored
    {200, "already stored\n"},                      // Answer::Resent
    {503, "not stored now: send it again later\n"}, // Answer::Unavailable
}};

// The enumerator is the index, here and in m_answers, so the order of kReplies must follow the
// numbering of Answer.
const Reply& replyTo(Answer answer) {
    return kReplies[std::size_t(answer)];
}

// A response with the collector's header lines; nullptr when it cannot be made.
MHD_Response* makeResponse(int status, std::string_view body, std::string_view contentType,
                           const std::vector<std::pair<std::string, std::string>>& headers) {
    // The body is copied, so callers may pass a temporary or a Page that is gone before the
    // response is sent. The const_cast only satisfies the C signature.
    MHD_Response* response = MHD_create_response_from_buffer(
        body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response)
        return nullptr;
    for (const auto& [name, value] : headers)
        MHD_add_response_header(response, name.c_str(), value.c_str());
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE,
                            std::string(contentType).c_str());
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
    // HTTP requires a 405 to name the methods that are allowed.
    if (status == MHD_HTTP_METHOD_NOT_ALLOWED)
        MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, "GET");
    // Depends on the status alone, so the prepared reply for Answer::Unavailable carries it too,
    // asking the sender to wait five seconds.
    if (status == MHD_HTTP_SERVICE_UNAVAILABLE)
        MHD_add_response_header(response, MHD_HTTP_HEADER_RETRY_AFTER, "5");
    return response;
}

constexpr std::string_view kPlainText = "text/plain; charset=utf-8";

MHD_Result queue(MHD_Connection* connection, int status, std::string_view body,
                 std::string_view contentType = kPlainText,
                 const std::vector<std::pair<std::string, std::string>>& headers = {}) {
    MHD_Response* response = makeResponse(status, body, contentType, headers);
    if (!response)
        return MHD_NO;
    // Queueing takes a reference of its own, so the destroy below gives up only ours and the
    // response lives until it has been sent. It is also right when queueing failed, as nothing
    // else then holds the response.
    const MHD_Result queued = MHD_queue_response(connection, unsigned(status), response);
    MHD_destroy_response(response);
    return queued;
}

// Tries the text as IPv4, then as IPv6. Names are not resolved, so "localhost" is refused.
// `length` and the address family are set only on success.
bool parseAddress(const ServerOptions& options, sockaddr_storage& address, socklen_t& length) {
    std::memset(&address, 0, sizeof address);
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    if (inet_pton(AF_INET, options.address.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(uint16_t(options.port));
        length = sizeof *v4;
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET6, options.address.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(uint16_t(options.port));
        length = sizeof *v6;
        return true;
    }
    return false;
}

} // namespace

// Gives up the server's own reference; a response still being sent is freed by libmicrohttpd after
// its last use.
void ReportServer::ResponseRelease::operator()(MHD_Response* response) const {
    MHD_destroy_response(response);
}

// One request, from its request line to its answer. Owned by the server's callbacks: made when
// the request line is read, freed when the request is completed.
struct ReportServer::Request {
    std::string uri; // as sent, undecoded
    // New until the head has arrived, Receiving until the whole request has (the server keeps
    // a connection open only for answers queued then), Committing while suspended.
    enum class Phase { New, Receiving, Committing, Answered } phase = Phase::New;
    Answer answer = Answer::Unavailable;
    // Body bytes are counted and dropped, never kept: begin() needs only to know whether there
    // were any.
    std::size_t bodyBytes = 0;
};

// One connection, for the request-head deadline. Freed when the connection is closed, on the
// connection's serving thread, under the server's connections lock. The head's state is written
// by that thread and read by the sweeper.
struct ReportServer::Connection {
    using Clock = std::chrono::steady_clock;

    int fd = -1;
    // Starts at the connection's creation, so a client that connects and sends nothing becomes
    // overdue as well.
    std::atomic<Clock::rep> headSince{Clock::now().time_since_epoch().count()};
    std::atomic<bool> headComplete{false};

    // Called with true when a head has arrived, which takes the connection out of the sweeper's
    // reach, and with false when a request is completed, which starts a fresh deadline for the
    // next one on the same connection.
    void setHead(bool complete) {
        headSince.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
        headComplete.store(complete, std::memory_order_relaxed);
    }
    bool headOverdue(Clock::time_point now, std::chrono::milliseconds deadline) const {
        const Clock::time_point since{Clock::duration(headSince.load(std::memory_order_relaxed))};
        return !headComplete.load(std::memory_order_relaxed) && now - since > deadline;
    }
};

struct ServerCallbacks {
    // The pointer returned here is what libmicrohttpd hands to access() and completed() as
    // `*state`, which is how the later callbacks find their Request.
    static void* uri(void* self, const char* uri, MHD_Connection*) {
        auto* request = new ReportServer::Request;
        request->uri = uri ? uri : "";
        return request;
    }

    // Called several times for one request: first with the head alone, then for each piece of a
    // body, then with no data once the request is whole, and again after a suspended connection is
    // resumed. Returning MHD_YES without a queued response asks for the next call; MHD_NO closes
    // the connection. Setting the upload size to zero marks the data as consumed.
    static MHD_Result access(void* self, MHD_Connection* connection, const char*,
                             const char* method, const char*, const char*, std::size_t* uploadSize,
                             void** state) {
        auto& server = *static_cast<ReportServer*>(self);
        auto* request = static_cast<ReportServer::Request*>(*state);
        if (!request) // no request line was logged; not expected
            return MHD_NO;
        switch (request->phase) {
        case ReportServer::Request::Phase::New:
            headArrived(connection, true);
            request->phase = ReportServer::Request::Phase::Receiving;
            return MHD_YES;
        case ReportServer::Request::Phase::Receiving:
            if (*uploadSize > 0) {
                request->bodyBytes += *uploadSize;
                *uploadSize = 0;
                // A body within the bound is read to its end before begin() runs. Once the bound
                // is passed, begin() runs without waiting for the rest; as bodyBytes is then above
                // zero, it cannot submit the request as a report.
                if (request->bodyBytes <= bounds::kRequestHeadBytes)
                    return MHD_YES;
            }
            return server.begin(connection, *request, method) ? MHD_YES : MHD_NO;
        case ReportServer::Request::Phase::Committing:
            *uploadSize = 0;
            return MHD_YES; // a stray call while suspended
        case ReportServer::Request::Phase::Answered:
            *uploadSize = 0;
            return MHD_queue_response(connection, unsigned(replyTo(request->answer).status),
                                      server.m_answers[std::size_t(request->answer)].get());
        }
        return MHD_NO;
    }

    static void completed(void* self, MHD_Connection* connection, void** state,
                          MHD_RequestTerminationCode) {
        // Ends the life of the Request made in uri(), also when the request was broken off; no
        // pointer to it may be used after this.
        delete static_cast<ReportServer::Request*>(*state);
        *state = nullptr;
        headArrived(connection, false);
    }

    static void connection(void* self, MHD_Connection* connection, void** socketState,
                           MHD_ConnectionNotificationCode what) {
        auto& server = *static_cast<ReportServer*>(self);
        // Held across both the erase and the delete, so the sweeper, which walks the set under the
        // same lock, cannot meet a freed Connection or a socket that has been closed and its
        // number reused.
        std::lock_guard lock(server.m_connectionsMutex);
        if (what == MHD_CONNECTION_NOTIFY_STARTED) {
            auto* tracked = new ReportServer::Connection;
            const MHD_ConnectionInfo* info =
                MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            tracked->fd = info ? info->connect_fd : -1;
            server.m_connections.insert(tracked);
            *socketState = tracked;
        } else {
            auto* tracked = static_cast<ReportServer::Connection*>(*socketState);
            server.m_connections.erase(tracked);
            delete tracked;
            *socketState = nullptr;
        }
    }

    // Marks the connection's current request head as arrived, or a new one as awaited.
    static void headArrived(MHD_Connection* connection, bool arrived) {
        // Fetches the pointer that connection() left in `*socketState`, so the head's state is
        // reached without searching the set or taking its lock.
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        if (!info || !info->socket_context)
            return;
        static_cast<ReportServer::Connection*>(info->socket_context)->setHead(arrived);
    }
};

ReportServer::ReportServer(GroupCommitter& committer) : m_committer(committer) {}

// Both calls do nothing for what is already shut down, so an explicit quiesce() and stop()
// beforehand are fine, as is a start() that failed.
ReportServer::~ReportServer() {
    quiesce();
    stop();
}

bool ReportServer::start(const ServerOptions& options, std::string& error) {
    m_options = options;
    sockaddr_storage address{};
    socklen_t length = 0;
    if (!parseAddress(options, address, length)) {
        error = "not an IP address: " + options.address;
        return false;
    }
    // Made before the daemon starts, because a serving thread may need them as soon as it is
    // listening.
    for (std::size_t answer = 0; answer < kReplies.size(); ++answer) {
        const Reply& reply = kReplies[answer];
        m_answers[answer].reset(makeResponse(reply.status, reply.body, kPlainText, {}));
        if (!m_answers[answer]) {
            error = "cannot make the answers";
            return false;
        }
    }
    // Suspending must be allowed from the start: begin() parks the connection while its report is
    // committed, and the internal threads go on serving others.
    unsigned flags =
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_TURBO;
    if (address.ss_family == AF_INET6)
        flags |= MHD_USE_IPv6;
    // Half the hardware threads, so 8 give 4, then held between one and the caps. An unknown count
    // is reported as 0 and becomes 1. The pool shares out the connection limit, so it must not
    // have more threads than connections; the inner max keeps the upper bound from dropping to 0,
    // as clamp needs it no lower than the lower one.
    const unsigned threads =
        std::clamp(std::thread::hardware_concurrency() / 2, 1u,
                   std::min(bounds::kMaxServerThreads, std::max(options.maxConnections, 1u)));
    // The port argument is 0 because the socket address, which already holds the port, takes its
    // place.
    m_daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &ServerCallbacks::access, this, MHD_OPTION_SOCK_ADDR,
        reinterpret_cast<sockaddr*>(&address), MHD_OPTION_URI_LOG_CALLBACK, &ServerCallbacks::uri,
        this, MHD_OPTION_NOTIFY_COMPLETED, &ServerCallbacks::completed, this,
        MHD_OPTION_NOTIFY_CONNECTION, &ServerCallbacks::connection, this,
        MHD_OPTION_CONNECTION_LIMIT, options.maxConnections, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
        bounds::kRequestHeadBytes, MHD_OPTION_CONNECTION_TIMEOUT,
        unsigned(options.idleTimeout.count()), MHD_OPTION_THREAD_POOL_SIZE, threads,
        MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024u, MHD_OPTION_END);
    if (!m_daemon) {
        error = "cannot listen on " + options.address + ":" + std::to_string(options.port) + ": " +
                std::strerror(errno);
        return false;
    }
    // Asked back from the daemon, since with port 0 the system has chosen one that only the socket
    // knows.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
    m_port = info ? info->port : options.port;
    // Started last, so none of the failures above leaves a thread to be joined.
    m_sweeper = std::thread([this] { sweep(); });
    return true;
}

// Connections already open go on being served, so reports waiting for their commit can still be
// answered. The test of m_listener keeps a second call from losing the socket kept by the first.
void ReportServer::quiesce() {
    // The server stops listening and hands the listening socket back, to be closed by us.
    if (m_daemon && m_listener < 0)
        m_listener = MHD_quiesce_daemon(m_daemon);
}

// Stops the sweeper, then the daemon, then closes the listening socket. libmicrohttpd must not be
// stopped while a connection is suspended, which is why the committer has to have answered each
// waiting report by now.
void ReportServer::stop() {
    {
        // Set under the mutex, so the change cannot fall between the sweeper's test of m_stopping
        // and its going to sleep, where the wake-up would be missed.
        std::lock_guard lock(m_sweepMutex);
        m_stopping = true;
    }
    m_sweepWake.notify_all();
    if (m_sweeper.joinable())
        m_sweeper.join();
    if (m_daemon)
        MHD_stop_daemon(m_daemon);
    m_daemon = nullptr;
    // Only after the daemon has stopped, as its threads may use the socket until then.
    if (m_listener >= 0)
        close(m_listener);
    m_listener = -1;
}

void ReportServer::sweep() {
    std::unique_lock wait(m_sweepMutex);
    // wait_for returns the predicate: false after a quiet interval, which means sweep, and true
    // once stopping, which ends the loop. A connection is thus cut at the first sweep after its
    // deadline, usually within 200 ms of it.
    while (!m_sweepWake.wait_for(wait, kSweepEvery, [this] { return m_stopping; })) {
        const auto now = std::chrono::steady_clock::now();
        // Taken while m_sweepMutex is held. Code that holds m_connectionsMutex must therefore not
        // take m_sweepMutex, or the two could deadlock.
        std::lock_guard lock(m_connectionsMutex);
        // The connection stays registered (and its socket open) until the server's own
        // closing callback, which takes this lock: shutting it down here is safe.
        for (Connection* tracked : m_connections)
            if (tracked->fd >= 0 && tracked->headOverdue(now, m_options.headDeadline))
                shutdown(tracked->fd, SHUT_RDWR);
    }
}

// Hands the request to the committer as a Rejection and answers at once, with the same reason as
// the body; the connection is not suspended. Without a '?', substr(0, npos) yields the whole URI
// as the path and the query stays empty.
bool ReportServer::refuse(MHD_Connection* connection, Request& request, int status,
                          std::string reason) {
    const std::size_t question = request.uri.find('?');
    const char* resent = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, kResentHeader);
    Rejection rejection{RequestText::timestampNow(),
                        RequestText::printablePath(request.uri.substr(0, question)),
                        question == std::string::npos ? "" : request.uri.substr(question + 1),
                        reason, std::nullopt};
    if (resent)
        rejection.resentSince = RequestText::headerValue(resent, bounds::kMaxResentText);
    m_committer.reject(std::move(rejection));
    return queue(connection, status, reason + "\n") == MHD_YES;
}

// The order of the checks decides the answer. The method comes first, so a POST to a page gets 405
// too; pages come before the report path, so a page wins where both match; the body and the query
// are judged only for what is left.
bool ReportServer::begin(MHD_Connection* connection, Request& request, const char* method) {
    if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0)
        return refuse(connection, request, MHD_HTTP_METHOD_NOT_ALLOWED,
                      "only GET carries a report");
    const std::size_t question = request.uri.find('?');
    const std::string path = request.uri.substr(0, question);
    // The view is made before substr, so it points into request.uri; substr on the string itself
    // would give a temporary and leave the view dangling.
    const std::string_view query = question == std::string::npos
                                       ? std::string_view()
                                       : std::string_view(request.uri).substr(question + 1);
    if (m_pages) {
        const char* authorization =
            MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_AUTHORIZATION);
        // An empty result means the path is no page, and the request goes on to be read as a
        // report.
        if (std::optional<Page> page = m_pages(path, query, authorization ? authorization : ""))
            return queue(connection, page->status, page->body, page->contentType, page->headers) ==
                   MHD_YES;
    }
    if (m_options.path && path != *m_options.path)
        return refuse(connection, request, MHD_HTTP_NOT_FOUND, "not the report address");
    if (request.bodyBytes > 0)
        return refuse(connection, request, MHD_HTTP_BAD_REQUEST, "a report has no body");
    ParsedReport parsed = ReportParser::parse(query);
    if (!parsed.report)
        return refuse(connection, request, MHD_HTTP_BAD_REQUEST,
                      "not a viewing report: " + parsed.reason);
    // Keeps the raw query beside the parsed report. It is copied, since the Request that owns the
    // text is freed on its own schedule.
    Arrival arrival{RequestText::timestampNow(), RequestText::printablePath(path),
                    std::string(query), std::nullopt, std::move(*parsed.report)};
    if (const char* resent =
            MHD_lookup_connection_value(connection, MHD_HEADER_KIND, kResentHeader))
        arrival.resentSince = RequestText::headerValue(resent, bounds::kMaxResentText);
    // Suspended before it is handed over: the answer may come before this call returns.
    request.phase = Request::Phase::Committing;
    MHD_suspend_connection(connection);
    Request* waiting = &request;
    // The callback may run on another thread. Its raw pointers hold because a suspended connection
    // is not completed, so the Request stays until the resume. The answer and phase must be set
    // before that call: afterwards a serving thread may enter access() at once and later free the
    // Request.
    const bool accepted =
        m_committer.submit(std::move(arrival), [connection, waiting](Answer answer) {
            waiting->answer = answer;
            waiting->phase = Request::Phase::Answered;
            MHD_resume_connection(connection);
        });
    // Stands in for the callback, and relies on submit() not calling it when it returns false, as
    // the connection must be resumed just once. The sender gets the 503 reply through the usual
    // Answered phase.
    if (!accepted) {
        request.answer = Answer::Unavailable;
        request.phase = Request::Phase::Answered;
        MHD_resume_connection(connection);
    }
    // True although no response is queued yet: closing the connection here would leave the pending
    // answer without a receiver.
    return true;
}

} // namespace kavo::collector
