/*
 * Listens on the loopback address, turns GET requests into queued reports and prints reports as
 * text. start() opens the socket and launches one thread, whose loop accepts and handles
 * connections one at a time; take() hands the queue to the caller, and printReport() decodes a
 * report outside the lock. The mutex guards the queue and the stop flag, while the socket needs no
 * lock because it is set before the thread starts and closed after the thread is joined.
 */
#include "host/report_sink.h"

#include "host/ascii_text.h"
#include "platform/base/codepage.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace kavo::host {

namespace {

// Tested before each read, so a head can grow to 16383 + 2048 = 18431 bytes at most.
constexpr std::size_t kMaxRequestBytes = 16 * 1024;
constexpr int kRequestTimeoutMs = 2000;
constexpr int kPollMs = 100;
constexpr char kResentHeader[] = "x-kavo-resent:";
constexpr std::size_t kMaxResentText = 40;

// Report text as the terminal may show it: control characters (C0, DEL and the C1 range, which
// a terminal would act on) written as \xNN or \u00NN.
std::string printable(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        char escaped[12] = {};
        if (c < 0x20 || c == 0x7F) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
        } else if (c == 0xC2 && i + 1 < utf8.size() &&
                   static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            std::snprintf(escaped, sizeof escaped, "\\u%04X",
                          unsigned(static_cast<unsigned char>(utf8[++i])));
        } else {
            out += char(c);
            continue;
        }
        out += escaped;
    }
    return out;
}

// The value of the resent header in the request head (printable characters only), or "".
std::string resentSinceOf(const std::string& head) {
    // The search begins at the first line break, which skips the request line; the last header has
    // no break after it and runs to the end of the head.
    std::size_t start = 0;
    while ((start = head.find("\r\n", start)) != std::string::npos) {
        start += 2;
        const std::size_t end = head.find("\r\n", start);
        const std::string line = head.substr(start, end == std::string::npos ? end : end - start);
        if (line.size() < sizeof kResentHeader - 1 ||
            strncasecmp(line.c_str(), kResentHeader, sizeof kResentHeader - 1) != 0)
            continue;
        std::string value;
        // Spaces are dropped too, so " 12:30 Mon" becomes "12:30Mon". A header whose value has
        // nothing printable gives "?", because an empty text means the report was not resent.
        for (char c : line.substr(sizeof kResentHeader - 1))
            if (c > ' ' && c < 0x7F && value.size() < kMaxResentText)
                value += c;
        return value.empty() ? "?" : value;
    }
    return {};
}

} // namespace

std::string percentDecode(const std::string& text) {
    return percentDecoded(text, true);
}

ReportSink::~ReportSink() {
    stop();
}

bool ReportSink::start(int port, std::string& error) {
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0) {
        error = std::string("no socket: ") + std::strerror(errno);
        return false;
    }
    int yes = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, 16) != 0) {
        // The text is built before close(), which may change errno; the reset to -1 keeps stop()
        // from closing the same number again.
        error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        close(m_listener);
        m_listener = -1;
        return false;
    }
    socklen_t length = sizeof address;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
    return true;
}

void ReportSink::stop() {
    {
        // The lock is released before the join, since serve() needs it to see the flag. Joining
        // comes before the close because the thread still polls the socket. A second call finds
        // nothing left to do.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        close(m_listener);
    m_listener = -1;
}

std::deque<ReceivedReport> ReportSink::take(int timeoutMs) {
    std::unique_lock lock(m_mutex);
    if (m_queue.empty() && timeoutMs > 0)
        m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [this] { return !m_queue.empty(); });
    return std::exchange(m_queue, {});
}

void ReportSink::serve() {
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
        }
        pollfd p{m_listener, POLLIN, 0};
        // The short wait lets an idle thread see m_stopping within about 100 ms; a connection in
        // progress can hold it for up to the 2000 ms of its request.
        if (poll(&p, 1, kPollMs) <= 0)
            continue;
        int connection = accept(m_listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        handle(connection);
        close(connection);
    }
}

void ReportSink::handle(int connection) {
    std::string request;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestTimeoutMs);
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes) {
        // The remaining time is counted down over the whole head, so a client sending one byte at
        // a time gets no fresh 2000 ms per read.
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                           deadline - std::chrono::steady_clock::now())
                           .count());
        pollfd p{connection, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, left) <= 0)
            return;
        char buffer[2048];
        ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, std::size_t(n));
    }
    std::string first = request.substr(0, request.find("\r\n"));
    // For "GET /r?a=1 HTTP/1.1" the spaces are at 3 and 10, giving the target "/r?a=1" of 10 - 3 -
    // 1 = 6 characters, path "/r" and query "a=1". Without a space, npos + 1 wraps to 0, the
    // second search fails as well and the answer is 405.
    std::size_t space = first.find(' ');
    std::size_t second = first.find(' ', space + 1);
    bool get = first.compare(0, 4, "GET ") == 0 && second != std::string::npos;
    const char* answer =
        get ? "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
            : "HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    send(connection, answer, std::strlen(answer), MSG_NOSIGNAL);
    if (!get)
        return;
    std::string target = first.substr(space + 1, second - space - 1);
    std::size_t question = target.find('?');
    ReceivedReport report{target.substr(0, question),
                          question == std::string::npos ? "" : target.substr(question + 1),
                          resentSinceOf(request.substr(0, request.find("\r\n\r\n")))};
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(report));
    }
    m_arrived.notify_all();
}

void printReport(const ReceivedReport& report, std::FILE* out) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::map<std::string, std::string> byKey;
    std::size_t start = 0;
    // The "<=" lets "a=1&" yield a last, empty field; an empty query yields none.
    while (start <= report.query.size() && !report.query.empty()) {
        std::size_t end = report.query.find('&', start);
        std::string pair =
            report.query.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::size_t eq = pair.find('=');
        // Splitting comes before decoding so that "k=a%26b" stays one field with the value "a&b";
        // escaping comes last, so control characters hidden behind percent codes are caught as
        // well.
        std::string key = printable(cp949ToUtf8(percentDecode(pair.substr(0, eq))));
        std::string value = eq == std::string::npos
                                ? ""
                                : printable(cp949ToUtf8(percentDecode(pair.substr(eq + 1))));
        fields.emplace_back(key, value);
        // A repeated key keeps its entries in `fields`, but the table below shows its last value.
        byKey[key] = value;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::fprintf(out, "report %s", printable(cp949ToUtf8(percentDecode(report.path))).c_str());
    if (!report.resentSince.empty())
        std::fprintf(out, " (sent again: waited since %s)", report.resentSince.c_str());
    std::fprintf(out, "\n");
    for (const auto& [key, value] : fields)
        std::fprintf(out, "  %-5s %s\n", key.c_str(), value.c_str());
    bool tenths = true;
    // One missing key of the twenty leaves the table out; with all present, the byKey lookups
    // below insert nothing.
    for (int n = 1; n <= 10; ++n)
        tenths =
            tenths && byKey.count("B" + std::to_string(n)) && byKey.count("T" + std::to_string(n));
    if (tenths) {
        std::fprintf(out, "  tenth ");
        for (int n = 1; n <= 10; ++n)
            std::fprintf(out, "%6d", n);
        std::fprintf(out, "\n  seen  ");
        for (int n = 1; n <= 10; ++n)
            std::fprintf(out, "%6s", byKey["B" + std::to_string(n)].c_str());
        std::fprintf(out, "\n  at s  ");
        for (int n = 1; n <= 10; ++n)
            std::fprintf(out, "%6s", byKey["T" + std::to_string(n)].c_str());
        std::fprintf(out, "\n");
    }
    std::fflush(out);
}

} // namespace kavo::host
