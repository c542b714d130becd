#include "listener.h"
#include "tests/support/spare_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The port is left at 0, so the system picks a free one, which getsockname then reports.
int bound(int& port) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return s;
}

} // namespace

Listener::Listener(std::string response, bool answer)
    : m_response(std::move(response)), m_answer(answer) {
    start();
}

void Listener::start() {
    m_socket = bound(m_port);
    ::listen(m_socket, 8);
    // Started last: by now the port is known and the socket listens, so a client can connect as
    // soon as the constructor returns.
    m_thread = std::thread([this] { serve(); });
}

Listener::Listener(std::string response, std::string endless)
    : m_response(std::move(response)), m_endless(std::move(endless)), m_answer(true) {
    start();
}

Listener::~Listener() {
    m_stop = true;
    // The thread still uses the socket until it ends, so the join has to come before the close.
    m_thread.join();
    ::close(m_socket);
}

std::vector<std::string> Listener::requests() {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void Listener::serve() {
    std::vector<int> held; // connections never answered stay open until the end
    while (!m_stop) {
        pollfd p{m_socket, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        int c = ::accept(m_socket, nullptr, nullptr);
        if (c < 0)
            continue;
        std::string head;
        char buffer[4096];
        // Only idle polls count towards the 5000 ms limit.
        for (int waited = 0;
             head.find("\r\n\r\n") == std::string::npos && waited < 5000 && !m_stop;) {
            pollfd q{c, POLLIN, 0};
            if (::poll(&q, 1, 20) <= 0) {
                waited += 20;
                continue;
            }
            ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            head.append(buffer, size_t(n));
        }
        {
            // Recorded before answering, so a client that has its response will find its request
            // in the list.
            std::lock_guard lock(m_mutex);
            m_requests.push_back(head);
        }
        if (m_answer) {
            // With MSG_NOSIGNAL a client that has gone away causes an error, not a SIGPIPE, and
            // that error ends the endless loop.
            bool open = ::send(c, m_response.data(), m_response.size(), MSG_NOSIGNAL) >= 0;
            while (open && !m_endless.empty() && !m_stop)
                open = ::send(c, m_endless.data(), m_endless.size(), MSG_NOSIGNAL) >= 0;
            ::close(c);
        } else {
            held.push_back(c);
        }
    }
    for (int c : held)
        ::close(c);
}

int closedPort() {
    return kavo::test::sparePort();
}
