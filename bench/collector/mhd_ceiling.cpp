#include "ceiling_reply.h"

#include "collector/bounds.h"

#include <microhttpd.h>
#include <netinet/in.h>

#include <string>
#include <thread>

// libmicrohttpd with kavo-collect's daemon flags and options, answering every request at once
// with the collector's fixed 200 (no store, no suspend): the most this library serves here.
namespace ceiling {
namespace {

namespace bounds = kavo::collector::bounds;

MHD_Response* makeReply() {
    MHD_Response* response = MHD_create_response_from_buffer(
        kBody.size(), const_cast<char*>(kBody.data()), MHD_RESPMEM_MUST_COPY);
    if (!response)
        return nullptr;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE,
                            std::string(kContentType).c_str());
    MHD_add_response_header(response, std::string(kNoSniffHeader).c_str(),
                            std::string(kNoSniff).c_str());
    MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, std::string(kNoStore).c_str());
    return response;
}

// The first call sees the head, the next the request complete (libmicrohttpd closes the
// connection after a response queued before that); the answer is made once, as the collector
// makes its answers. Called on the daemon's threads.
MHD_Result answer(void* reply, MHD_Connection* connection, const char*, const char*, const char*,
                  const char*, size_t* uploadSize, void** state) {
    if (!*state) {
        *state = reply;
        return MHD_YES;
    }
    if (*uploadSize > 0) {
        *uploadSize = 0;
        return MHD_YES;
    }
    return MHD_queue_response(connection, kStatus, static_cast<MHD_Response*>(reply));
}

} // namespace

bool serveMhd(unsigned short port, unsigned threads) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const unsigned flags =
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_TURBO;
    MHD_Response* reply = makeReply();
    if (!reply)
        return false;
    MHD_Daemon* daemon =
        MHD_start_daemon(flags, 0, nullptr, nullptr, &answer, reply, MHD_OPTION_SOCK_ADDR,
                         reinterpret_cast<sockaddr*>(&address), MHD_OPTION_CONNECTION_LIMIT,
                         bounds::kMaxConnections, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
                         bounds::kRequestHeadBytes, MHD_OPTION_CONNECTION_TIMEOUT,
                         unsigned(bounds::kIdleTimeout.count()), MHD_OPTION_THREAD_POOL_SIZE,
                         threads, MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024u, MHD_OPTION_END);
    if (!daemon) {
        MHD_destroy_response(reply);
        return false;
    }
    announceListening();
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

} // namespace ceiling
