#pragma once
// An Xvfb server of 1024 x 768 x 24 for tests with real windows, on a display number it picks
// itself (-displayfd); started by the constructor, stopped by the destructor.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace kavo::test {

class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // The server's display name (":N"); empty when it did not start within 15 seconds.
    const std::string& display() const { return m_display; }

    // Writes the whole X screen to `png` (ImageMagick's import); false when that failed.
    bool screenshot(const std::filesystem::path& png) const;

private:
    pid_t m_pid = 0;
    std::string m_display;
};

} // namespace kavo::test
