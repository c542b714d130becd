#pragma once
// Counts how often a file is replaced by a rename over it (an atomic write), from construction
// on, through inotify on its folder. Header-only, like test_registry.h.

#include <cerrno>
#include <filesystem>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

namespace kavo::test {

class FileReplacements {
public:
    explicit FileReplacements(const std::filesystem::path& file)
        : m_name(file.filename().string()), m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd >= 0)
            // Both halves of each rename are watched: inotify merges an event into an
            // identical one queued just before it, and the halves alternate.
            inotify_add_watch(m_fd, file.parent_path().c_str(), IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~FileReplacements() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    // Replacements seen so far; -1 when the folder cannot be watched.
    int count() {
        if (m_fd < 0)
            return -1;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return m_count;
            for (char* at = buffer; at < buffer + n;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                if ((event->mask & IN_MOVED_TO) && event->len > 0 && m_name == event->name)
                    ++m_count;
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

private:
    std::string m_name;
    int m_fd;
    int m_count = 0;
};

} // namespace kavo::test
