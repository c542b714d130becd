#pragma once
// The fixture of the container's tests: a folder of the test's own with the test control
// registered, a page written into it and run headless under the virtual clock; and a small
// HTTP server on 127.0.0.1 that serves the pages a test gives it and answers 200 with an
// empty body to any other GET (as a report address does), keeping the request lines.

#include "host_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kavo::test {

inline constexpr char kPlayer7[] = "clsid:{6BF52A52-394A-11D3-B153-00C04F79FAA6}";
inline constexpr char kTestControl[] = "progid:Kavo.HostTest.1";
inline constexpr char kLectureControl[] = "clsid:9C651540-F94A-4AF9-BD85-EEDA21F5F35D";

// An <object> element of the class, with a <param> child.
std::string object(const std::string& id, const std::string& classId, int w = 320, int h = 240);

class HostTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.registerModule("kavo_host_test_control.so")); }

    // Writes the page as page.html and runs it with --headless --virtual-clock and `extra`.
    HostResult runPage(const std::string& page, std::vector<std::string> extra = {});

    HostFolder m_folder;
};

class PageServer {
public:
    PageServer();
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:PORT" + path.
    std::string url(const std::string& path) const;
    // Serves `body` at `path` (whatever the query) with the Content-Type header `type`.
    void serve(const std::string& path, const std::string& body,
               const std::string& type = "text/html");
    // Extra header lines ("Set-Cookie: a=1\r\n") of the answers at `path`.
    void answerWith(const std::string& path, const std::string& headers);
    // The request lines seen so far ("GET /page.html HTTP/1.1").
    std::vector<std::string> lines() const;
    // The requests' heads seen so far: request line and header lines.
    std::vector<std::string> requests() const;
    // The request bodies, one for each request line (empty for a GET).
    std::vector<std::string> bodies() const;

private:
    void run();
    void answer(int connection);

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::map<std::string, std::pair<std::string, std::string>> m_pages;
    std::map<std::string, std::string> m_headers;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_requests;
    std::vector<std::string> m_bodies;
    std::thread m_thread;
};

// Whether the build made the lecture control (KAVOPLAYERVER20.OCX).
bool lectureControlBuilt();

// A port on 127.0.0.1 that nobody listens on.
int closedPort();

} // namespace kavo::test
