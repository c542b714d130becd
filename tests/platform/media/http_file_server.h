#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for media tests: it serves one file at every path,
// answers HEAD and GET with byte ranges ("Range: bytes=A-" and "bytes=A-B", 206 replies) or,
// as servers without range support do, with the whole file for every request, and can
// throttle its sending to a number of bytes per second, as a slow network does.
//
// Threading: one thread accepts, one thread serves each connection. The destructor stops and
// joins them all within a fraction of a second: every wait is bounded by a short poll.

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kavo::test {

class HttpFileServer {
public:
    // Ignored: every reply is the whole file, without "Accept-Ranges"; Claimed: the same,
    // though each reply says "Accept-Ranges: bytes".
    enum class Ranges { Served, Ignored, Claimed };
    // `bytesPerSecond` 0 sends as fast as the socket takes. Throws std::runtime_error when
    // the file cannot be read or no listening socket can be opened.
    explicit HttpFileServer(const std::string& path, std::size_t bytesPerSecond = 0,
                            Ranges ranges = Ranges::Served);
    ~HttpFileServer();
    HttpFileServer(const HttpFileServer&) = delete;
    HttpFileServer& operator=(const HttpFileServer&) = delete;

    int port() const { return m_port; }
    std::string url(const std::string& name = "clip.webm") const;
    // How many requests carried a Range header.
    int rangeRequests() const { return m_rangeRequests.load(); }

private:
    void acceptLoop();
    void serve(int socket);
    bool sendAll(int socket, const char* data, std::size_t size, bool throttled);

    std::string m_content;
    std::size_t m_bytesPerSecond;
    Ranges m_ranges;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_rangeRequests{0};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<std::thread> m_connections;
};

} // namespace kavo::test
