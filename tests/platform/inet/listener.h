#pragma once
// A one-shot HTTP listener on 127.0.0.1 for the tests: accepts connections on its own thread,
// records each request head, and answers with a fixed response (or, when told, never, or
// with one that never ends).
// Every wait is bounded; the destructor stops it.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class Listener {
public:
    explicit Listener(std::string response, bool answer = true);
    // Answers with `response` and then `endless` over and over until the client goes away.
    Listener(std::string response, std::string endless);
    ~Listener();
    int port() const { return m_port; }
    std::vector<std::string> requests();

private:
    void start();
    void serve();
    int m_socket = -1;
    int m_port = 0;
    std::string m_response;
    std::string m_endless;
    bool m_answer;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

// A port on 127.0.0.1 where nothing listens.
int closedPort();
