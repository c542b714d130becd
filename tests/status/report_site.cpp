/*
 * A small HTTP server on the loopback address that records the requests it gets and answers with a
 * chosen status. One background thread accepts connections and handles them one after another, so
 * the recorded order is the order of handling. The test's thread reads copies of the list under
 * the mutex, while status and delay can change as the server runs.
 */
#include "tests/status/report_site.h"
#include "tests/support/spare_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

constexpr int kPollMs = 20;
constexpr int kHeadWaitMs = 5000;
constexpr char kResentHeader[] = "\r\nX-Kavo-Resent: ";

// Port 0 lets the system choose, and getsockname then writes the real number back through the
// reference. On a failed bind the result is -1 and the port stays as given.
int boundSocket(int& port) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(s);
        return -1;
    }
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return s;
}

// The marker starts with a line break, so it matches only at the start of a header line. A missing
// header gives an empty string.
std::string headerValue(const std::string& head, const std::string& marker) {
    const std::size_t at = head.find(marker);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + marker.size();
    return head.substr(start, head.find("\r\n", start) - start);
}

} // namespace

// Takes what lies between the first "?" and the last blank: "GET /r?ID=x HTTP/1.1" gives "ID=x".
// Without a "?" the result is empty.
std::string SiteRequest::query() const {
    const std::size_t question = line.find('?');
    const std::size_t blank = line.rfind(' ');
    if (question == std::string::npos || blank == std::string::npos || blank < question)
        return {};
    return line.substr(question + 1, blank - question - 1);
}

ReportSite::ReportSite(int port) : m_port(port) {
    m_socket = boundSocket(m_port);
    if (m_socket >= 0) {
        ::listen(m_socket, 16);
        m_thread = std::thread([this] { serve(); });
    }
}

ReportSite::~ReportSite() {
    m_stop = true;
    // The thread must end before the socket is closed, since it still polls that descriptor.
    if (m_thread.joinable())
        m_thread.join();
    if (m_socket >= 0)
        ::close(m_socket);
}

std::vector<SiteRequest> ReportSite::requests() {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<std::string> ReportSite::queries() {
    std::vector<std::string> found;
    for (const SiteRequest& request : requests())
        found.push_back(request.query());
    return found;
}

void ReportSite::serve() {
    while (!m_stop) {
        pollfd p{m_socket, POLLIN, 0};
        // The short poll timeout lets the loop notice m_stop even when nobody connects.
        if (::poll(&p, 1, kPollMs) <= 0)
            continue;
        const int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        handle(connection);
        ::close(connection);
    }
}

void ReportSite::handle(int connection) {
    std::string head;
    char buffer[4096];
    for (int waited = 0; head.find("\r\n\r\n") == std::string::npos && waited < kHeadWaitMs;) {
        pollfd q{connection, POLLIN, 0};
        if (::poll(&q, 1, kPollMs) <= 0) {
            // Only idle polls count towards the limit, so 250 of them at 20 ms end the wait.
            waited += kPollMs;
            continue;
        }
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        head.append(buffer, size_t(n));
    }
    {
        // Recorded before the delay and the answer, so a client that has its answer can rely on
        // the request being listed. The lock is released before the sleep, so readers are not held
        // up.
        std::lock_guard lock(m_mutex);
        m_requests.push_back({head.substr(0, head.find("\r\n")), headerValue(head, kResentHeader)});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(m_delayMs.load()));
    // The exchange uses up the one-time status: with 503 set next and 404 as the standing status,
    // the first request gets 503 and later ones 404.
    const int next = m_next.exchange(0);
    const std::string response = "HTTP/1.1 " + std::to_string(next ? next : m_status.load()) +
                                 " Status\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(connection, response.data(), response.size(), MSG_NOSIGNAL);
}

int freePort() {
    return kavo::test::sparePort();
}
