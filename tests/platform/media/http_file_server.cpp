/*
 * Serves the bytes of one file over HTTP on a loopback port that the system picks. The constructor
 * reads the file into memory and starts listening before it launches the accepting thread, so
 * url() can be used as soon as it returns. Each connection gets a thread of its own, which reads
 * requests, works out the range and sends the header and then the body, at a limited speed if one
 * is set. The threads wait in short polls and look at m_stopping in between; the destructor sets
 * it and then joins them.
 */
#include "http_file_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kavo::test {

namespace {

// Also the longest a waiting thread takes to notice that the server is stopping.
constexpr int kPollMs = 50;
constexpr std::size_t kLargestRequest = 16384;
constexpr std::size_t kChunk = 4096;
constexpr int kIdleLimitMs = 10000;

// Both ends are inclusive, as in the HTTP header.
struct Range {
    std::size_t first = 0;
    std::size_t last = 0;
    bool given = false;
    bool valid = true;
};

// With 1000 bytes, "100-199" gives 100 to 199, "100-" gives 100 to 999 and "500-2000" is cut to
// 500 to 999. A start at or beyond the size is invalid.
Range parseRange(const std::string& request, std::size_t size) {
    Range range;
    range.last = size ? size - 1 : 0;
    std::string lower = request;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The leading line break ties the match to the start of a header line.
    std::size_t at = lower.find("\r\nrange: bytes=");
    if (at == std::string::npos)
        return range;
    range.given = true;
    unsigned long long first = 0, last = 0;
    // 15 is the length of the text searched for, so this points at the first digit.
    const char* bytes = lower.c_str() + at + 15;
    int fields = std::sscanf(bytes, "%llu-%llu", &first, &last);
    if (fields < 1 || first >= size) {
        range.valid = false;
        return range;
    }
    range.first = first;
    if (fields == 2)
        range.last = std::min<std::size_t>(last, size - 1);
    range.valid = range.first <= range.last;
    return range;
}

} // namespace

HttpFileServer::HttpFileServer(const std::string& path, std::size_t bytesPerSecond, Ranges ranges)
    : m_bytesPerSecond(bytesPerSecond), m_ranges(ranges) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream content;
    content << file.rdbuf();
    m_content = content.str();

    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which lets the system choose a free one; getsockname then writes the
    // chosen port back into this structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 ||
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (m_listener >= 0)
            ::close(m_listener);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    // Started last, when nothing after it can throw: destroying a std::thread that is still
    // running would end the program.
    m_acceptor = std::thread([this] { acceptLoop(); });
}

HttpFileServer::~HttpFileServer() {
    m_stopping = true;
    // Once the accepting thread is joined, no connection can be added to the list that is joined
    // below.
    m_acceptor.join();
    ::close(m_listener);
    std::lock_guard lock(m_mutex);
    for (std::thread& t : m_connections)
        t.join();
}

std::string HttpFileServer::url(const std::string& name) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + "/" + name;
}

void HttpFileServer::acceptLoop() {
    while (!m_stopping) {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0)
            continue;
        int socket = ::accept(m_listener, nullptr, nullptr);
        if (socket < 0)
            continue;
        std::lock_guard lock(m_mutex);
        m_connections.emplace_back([this, socket] {
            serve(socket);
            ::close(socket);
        });
    }
}

bool HttpFileServer::sendAll(int socket, const char* data, std::size_t size, bool throttled) {
    auto start = std::chrono::steady_clock::now();
    std::size_t sent = 0;
    while (sent < size && !m_stopping) {
        if (throttled && m_bytesPerSecond) {
            // The time at which the bytes sent so far are due. At 100000 bytes a second, the
            // second chunk waits until 40 ms after the start, since 4096 * 1000 / 100000 is 40.
            auto due = start + std::chrono::milliseconds(sent * 1000 / m_bytesPerSecond);
            if (std::chrono::steady_clock::now() < due) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
        }
        pollfd p{socket, POLLOUT, 0};
        if (::poll(&p, 1, kPollMs) <= 0)
            continue;
        std::size_t chunk = std::min(kChunk, size - sent);
        // Without MSG_NOSIGNAL, a client that closes early would raise SIGPIPE and end the whole
        // test process.
        ssize_t n = ::send(socket, data + sent, chunk, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    // False also when the server stopped midway, so the caller gives up the connection.
    return sent == size;
}

// Serves requests on one connection until the client closes it, stays idle too long, or the
// server stops.
void HttpFileServer::serve(int socket) {
    std::string buffer;
    int idleMs = 0;
    while (!m_stopping && idleMs < kIdleLimitMs) {
        std::size_t end = buffer.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (buffer.size() > kLargestRequest)
                return;
            pollfd p{socket, POLLIN, 0};
            if (::poll(&p, 1, kPollMs) <= 0) {
                idleMs += kPollMs;
                continue;
            }
            char chunk[2048];
            ssize_t n = ::recv(socket, chunk, sizeof chunk, 0);
            if (n <= 0)
                return;
            buffer.append(chunk, std::size_t(n));
            idleMs = 0;
            continue;
        }
        // Keeps the line break of the last header line. What follows the blank line stays in the
        // buffer as the start of the next request.
        std::string request = buffer.substr(0, end + 2);
        buffer.erase(0, end + 4);
        bool head = request.starts_with("HEAD ");
        if (!head && !request.starts_with("GET ")) {
            const char reply[] =
                "HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            sendAll(socket, reply, sizeof reply - 1, false);
            return;
        }
        Range range = parseRange(request, m_content.size());
        // Counted as asked for, even in the modes that do not serve ranges.
        if (range.given)
            ++m_rangeRequests;
        // The whole file with given set to false, so the answer below is a plain 200.
        if (m_ranges != Ranges::Served)
            range = Range{0, m_content.empty() ? 0 : m_content.size() - 1, false, true};
        std::ostringstream header;
        if (!range.valid) {
            header << "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */"
                   << m_content.size() << "\r\nContent-Length: 0\r\n\r\n";
            std::string text = header.str();
            if (!sendAll(socket, text.data(), text.size(), false))
                return;
            continue;
        }
        // The last byte is included, hence the 1; an empty file has no last byte and is handled
        // apart.
        std::size_t length = m_content.empty() ? 0 : range.last - range.first + 1;
        header << (range.given ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n")
               << "Content-Type: video/webm\r\n"
               << (m_ranges != Ranges::Ignored ? "Accept-Ranges: bytes\r\n" : "")
               << "Content-Length: " << length << "\r\n";
        if (range.given)
            header << "Content-Range: bytes " << range.first << "-" << range.last << "/"
                   << m_content.size() << "\r\n";
        header << "\r\n";
        std::string text = header.str();
        if (!sendAll(socket, text.data(), text.size(), false))
            return;
        // A HEAD request gets the same header without the body. Only the body is slowed down.
        if (!head && !sendAll(socket, m_content.data() + range.first, length, true))
            return;
    }
}

} // namespace kavo::test
