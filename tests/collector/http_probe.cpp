#include "tests/collector/http_probe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace kavo::test {

namespace {

constexpr auto kAnswerLimit = std::chrono::milliseconds(10000);

// The status and body of a complete answer in `text`, or nothing yet.
bool parseAnswer(const std::string& text, HttpReply& reply) {
    const std::size_t headEnd = text.find("\r\n\r\n");
    if (headEnd == std::string::npos || text.compare(0, 5, "HTTP/") != 0)
        return false;
    std::size_t length = 0;
    const std::size_t lengthAt = text.find("Content-Length: ");
    // The name must lie inside the head, as a body could hold the same words. 16 is the length of
    // "Content-Length: "; without that header the body counts as empty.
    if (lengthAt != std::string::npos && lengthAt < headEnd)
        length = std::strtoul(text.c_str() + lengthAt + 16, nullptr, 10);
    // The 4 is the blank line's CR LF CR LF. Until the whole body is there, the caller goes on
    // reading.
    if (text.size() < headEnd + 4 + length)
        return false;
    // In "HTTP/1.1 200 OK" the first space is at 8, so the number is read from 9.
    reply.status = std::atoi(text.c_str() + text.find(' ') + 1);
    reply.body = text.substr(headEnd + 4, length);
    return true;
}

} // namespace

HttpConnection::HttpConnection(int port) {
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_fd >= 0 && connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(m_fd);
        m_fd = -1;
    }
}

HttpConnection::~HttpConnection() {
    if (m_fd >= 0)
        close(m_fd);
}

bool HttpConnection::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (m_fd >= 0 && sent < bytes.size()) {
        // The kernel may take only a part, hence the loop. MSG_NOSIGNAL turns a write to a closed
        // connection into an error; otherwise SIGPIPE would end the test program.
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return m_fd >= 0;
}

HttpReply HttpConnection::receive(std::chrono::milliseconds limit) {
    HttpReply reply;
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_fd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{m_fd, POLLIN, 0};
        // The time left is worked out anew on each turn, so a server that sends byte by byte
        // cannot stretch the limit.
        if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) {
            reply.status = -2;
            return reply;
        }
        char buffer[4096];
        const ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
        // Closed or reset before a whole answer came: the status is still -1.
        if (n <= 0)
            return reply;
        text.append(buffer, std::size_t(n));
        if (parseAnswer(text, reply))
            return reply;
    }
    return reply;
}

bool HttpConnection::closedByServer(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_fd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{m_fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0)
            return false;
        char buffer[4096];
        // Bytes that still arrive are read and dropped, because the end of the connection shows
        // only after them. A reset counts as closed too.
        if (recv(m_fd, buffer, sizeof buffer, 0) <= 0)
            return true;
    }
    return true;
}

HttpReply httpExchange(int port, const std::string& request) {
    HttpConnection connection(port);
    if (!connection.connected() || !connection.send(request))
        return {};
    return connection.receive(kAnswerLimit);
}

HttpReply httpGet(int port, const std::string& target, const std::string& headers) {
    return httpExchange(port,
                        "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n");
}

} // namespace kavo::test
