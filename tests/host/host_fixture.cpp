/*
 * Writes test pages, runs the host on them and answers HTTP requests from a background thread. The
 * server's constructor opens a loopback socket, then run() takes one connection at a time and
 * hands it to answer(), which reads the request, logs it and replies with what serve() and
 * answerWith() stored for its path. The test's thread and the server's share the page, header and
 * log containers, so both sides touch them only under m_mutex.
 */
#include "host_fixture.h"
#include "tests/support/spare_port.h"

#include <arpa/inet.h>
#include <filesystem>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace kavo::test {

std::string object(const std::string& id, const std::string& classId, int w, int h) {
    return "<object id=\"" + id + "\" classid=\"" + classId + "\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\"><param name=\"x\" value=\"1\"></object>\n";
}

HostResult HostTest::runPage(const std::string& page, std::vector<std::string> extra) {
    m_folder.write("page.html", page);
    std::vector<std::string> args{"page.html", "--headless", "--virtual-clock"};
    args.insert(args.end(), extra.begin(), extra.end());
    return m_folder.run(args);
}

PageServer::PageServer() {
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed sin_port asks the kernel for a free port, so servers of parallel tests don't
    // collide; getsockname below reads back which one it chose.
    bind(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(m_socket, 8);
    socklen_t n = sizeof a;
    getsockname(m_socket, reinterpret_cast<sockaddr*>(&a), &n);
    m_port = ntohs(a.sin_port);
    // Started last, since run() uses m_socket at once.
    m_thread = std::thread([this] { run(); });
}

PageServer::~PageServer() {
    m_stop = true;
    // run() sees m_stop at its next turn. The socket closes only after the join, so the thread
    // never polls a closed descriptor.
    m_thread.join();
    close(m_socket);
}

std::string PageServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void PageServer::serve(const std::string& path, const std::string& body, const std::string& type) {
    std::lock_guard lock(m_mutex);
    m_pages[path] = {type, body};
}

void PageServer::answerWith(const std::string& path, const std::string& headers) {
    std::lock_guard lock(m_mutex);
    m_headers[path] = headers;
}

std::vector<std::string> PageServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<std::string> PageServer::lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

std::vector<std::string> PageServer::bodies() const {
    std::lock_guard lock(m_mutex);
    return m_bodies;
}

namespace {

// The Content-Length of a request's head, 0 when it has none.
std::size_t contentLength(const std::string& head) {
    // Starts at the first line break, which skips the request line. On the last line the inner
    // find gives npos, and substr clamps the huge count to the end of the head.
    for (std::size_t at = head.find("\r\n"); at != std::string::npos;
         at = head.find("\r\n", at + 2)) {
        std::string line = head.substr(at + 2, head.find("\r\n", at + 2) - at - 2);
        if (line.size() > 15 && strncasecmp(line.c_str(), "content-length:", 15) == 0)
            return std::size_t(std::atol(line.c_str() + 15));
    }
    return 0;
}

} // namespace

void PageServer::run() {
    while (!m_stop) {
        pollfd p{m_socket, POLLIN, 0};
        // The 50 ms limit lets the loop look at m_stop again even when nobody connects.
        if (poll(&p, 1, 50) <= 0)
            continue;
        int connection = accept(m_socket, nullptr, nullptr);
        if (connection >= 0) {
            answer(connection);
            close(connection);
        }
    }
}

void PageServer::answer(int connection) {
    std::string request;
    // Reads more of the request; false when the peer is done or silent for two seconds.
    auto receive = [&] {
        char buffer[4096];
        pollfd p{connection, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0)
            return false;
        ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        request.append(buffer, std::size_t(got));
        return true;
    };
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 && receive()) {
    }
    std::size_t headEnd = request.find("\r\n\r\n");
    std::string head = request.substr(0, headEnd);
    std::size_t length = std::min<std::size_t>(contentLength(head), 1 << 20);
    // The first loop may already have read part of the body. With headEnd 100 and length 12, this
    // reads until 116 bytes are there, counting the blank line's 4.
    while (headEnd != std::string::npos && request.size() < headEnd + 4 + length && receive()) {
    }
    std::string line = request.substr(0, request.find("\r\n"));
    std::size_t space = line.find(' ');
    std::string path = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
    std::string type, body, headers;
    {
        std::lock_guard lock(m_mutex);
        // One lock covers all three logs, so the same index means the same request in each.
        // Logging before the send lets a client that has its answer find its request here.
        m_lines.push_back(line);
        m_requests.push_back(request.substr(0, request.find("\r\n\r\n")));
        m_bodies.push_back(headEnd == std::string::npos ? "" : request.substr(headEnd + 4, length));
        // Pages are keyed without the query: "/rep.asp?ID=u1" looks up "/rep.asp".
        if (auto it = m_pages.find(path.substr(0, path.find('?'))); it != m_pages.end())
            std::tie(type, body) = it->second;
        if (auto it = m_headers.find(path.substr(0, path.find('?'))); it != m_headers.end())
            headers = it->second;
    }
    std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                         "\r\nConnection: close\r\n" + headers;
    if (!type.empty())
        answer += "Content-Type: " + type + "\r\n";
    answer += "\r\n" + body;
    // MSG_NOSIGNAL turns a peer that has hung up into an error return; a SIGPIPE would end the
    // whole test program.
    send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
}

bool lectureControlBuilt() {
    return std::filesystem::exists(binFolder() + "/KAVOPLAYERVER20.OCX");
}

int closedPort() {
    return sparePort();
}

} // namespace kavo::test
