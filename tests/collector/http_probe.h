#pragma once
// A plain HTTP/1.1 client on 127.0.0.1 for the collector's tests: whole requests, or raw bytes
// sent as slowly as a test wants.

#include <chrono>
#include <string>

namespace kavo::test {

struct HttpReply {
    int status = -1; // -1: no answer (refused, reset or closed without one)
    std::string body;
};

// Sends "GET target HTTP/1.1" with `headers` (each ending in CR LF) and reads the answer.
HttpReply httpGet(int port, const std::string& target, const std::string& headers = "");
// Sends `request` as it is and reads one answer.
HttpReply httpExchange(int port, const std::string& request);

// One connection that a test holds open.
class HttpConnection {
public:
    explicit HttpConnection(int port);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    bool connected() const { return m_fd >= 0; }
    // False when the server has closed the connection.
    bool send(const std::string& bytes);
    // Waits up to `limit` for an answer; its status, or -1 when the server closed without one
    // (or -2 when nothing came in time).
    HttpReply receive(std::chrono::milliseconds limit);
    // Whether the server has closed the connection (waits up to `limit` to see it).
    bool closedByServer(std::chrono::milliseconds limit);

private:
    int m_fd = -1;
};

} // namespace kavo::test
