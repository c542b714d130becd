#include "ceiling_reply.h"

#include <utility> // before Boost 1.74's asio, which uses std::exchange without it

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <ctime>
#include <memory>
#include <thread>
#include <vector>

// Boost.Beast answering every request with the collector's fixed 200: one io_context per
// thread, each with its own acceptor on the shared port (SO_REUSEPORT lets the kernel spread
// connections over them), connections kept alive for as long as the client keeps them.
namespace ceiling {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using ReusePort = asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;

beast::string_view text(std::string_view value) {
    return {value.data(), value.size()};
}

// The Date header's text, made again only when the second changes. Per thread.
beast::string_view httpDate() {
    thread_local std::time_t made = 0;
    thread_local char date[64];
    const std::time_t now = std::time(nullptr);
    if (now != made) {
        made = now;
        std::tm parts{};
        gmtime_r(&now, &parts);
        std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    }
    return date;
}

// One connection; owns itself through the shared pointer its pending operation holds.
class Session : public std::enable_shared_from_this<Session> {
public:
    explicit Session(tcp::socket socket) : m_socket(std::move(socket)) {}

    void read() {
        m_request = {};
        http::async_read(m_socket, m_buffer, m_request,
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             if (!error)
                                 self->write();
                         });
    }

private:
    void write() {
        m_response = {};
        m_response.result(http::status(kStatus));
        m_response.version(m_request.version());
        m_response.set(http::field::date, httpDate());
        m_response.set(http::field::content_type, text(kContentType));
        m_response.set(text(kNoSniffHeader), text(kNoSniff));
        m_response.set(http::field::cache_control, text(kNoStore));
        m_response.keep_alive(m_request.keep_alive());
        m_response.body() = kBody;
        m_response.prepare_payload();
        http::async_write(m_socket, m_response,
                          [self = shared_from_this()](beast::error_code error, std::size_t) {
                              if (!error && self->m_response.keep_alive())
                                  self->read();
                          });
    }

    tcp::socket m_socket;
    beast::flat_buffer m_buffer;
    http::request<http::empty_body> m_request;
    http::response<http::string_body> m_response;
};

void accept(tcp::acceptor& acceptor) {
    acceptor.async_accept([&acceptor](beast::error_code error, tcp::socket socket) {
        if (!error) {
            socket.set_option(tcp::no_delay(true));
            std::make_shared<Session>(std::move(socket))->read();
        }
        accept(acceptor);
    });
}

} // namespace

bool serveBeast(unsigned short port, unsigned threads) {
    const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    std::vector<std::unique_ptr<tcp::acceptor>> acceptors;
    try {
        for (unsigned i = 0; i < threads; ++i) {
            contexts.push_back(std::make_unique<asio::io_context>(1));
            auto acceptor = std::make_unique<tcp::acceptor>(*contexts.back());
            acceptor->open(endpoint.protocol());
            acceptor->set_option(asio::socket_base::reuse_address(true));
            acceptor->set_option(ReusePort(true));
            acceptor->bind(endpoint);
            acceptor->listen(1024);
            accept(*acceptor);
            acceptors.push_back(std::move(acceptor));
        }
    } catch (const boost::system::system_error&) {
        return false;
    }
    announceListening();
    std::vector<std::thread> runners;
    for (auto& context : contexts)
        runners.emplace_back([&context] { context->run(); });
    for (auto& runner : runners)
        runner.join();
    return true;
}

} // namespace ceiling
