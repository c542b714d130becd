#include "platform/media/local_media.h"

#include <glib.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavo::media {

namespace {

// More links than this in one resolution is a loop, as the kernel counts (ELOOP).
constexpr int kMaxLinks = 40;

bool isSystemFolder(const std::string& path) {
    for (const char* folder : {"/dev", "/proc"}) {
        const std::size_t n = std::strlen(folder);
        if (path.compare(0, n, folder) == 0 && (path.size() == n || path[n] == '/'))
            return true;
    }
    return false;
}

// Appends the components of `path` in front of `pending`, in order.
void pushComponents(const std::string& path, std::deque<std::string>& pending) {
    std::deque<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > start)
            parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    pending.insert(pending.begin(), parts.begin(), parts.end());
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// Follows `path` one component and one link at a time; `resolved` is where it ends. The
// reason when a step lies in a system folder, a link loops or a step cannot be looked at.
std::string resolve(const std::string& path, std::string& resolved) {
    std::deque<std::string> pending;
    pushComponents(path, pending);
    std::string current = "/";
    int links = 0;
    while (!pending.empty()) {
        const std::string part = pending.front();
        pending.pop_front();
        if (part == ".")
            continue;
        if (part == "..") {
            current = parentOf(current);
            continue;
        }
        const std::string next = current == "/" ? "/" + part : current + "/" + part;
        if (isSystemFolder(next))
            return next + ": devices and the files of /proc are not played";
        struct stat info {};
        if (lstat(next.c_str(), &info) != 0)
            return next + ": " + std::strerror(errno);
        if (!S_ISLNK(info.st_mode)) {
            current = next;
            continue;
        }
        if (++links > kMaxLinks)
            return path + ": " + std::strerror(ELOOP);
        std::string target(std::size_t(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        const ssize_t n = readlink(next.c_str(), target.data(), target.size());
        if (n < 0)
            return next + ": " + std::strerror(errno);
        target.resize(std::size_t(n));
        if (!target.empty() && target[0] == '/')
            current.assign(1, '/');
        pushComponents(target, pending);
    }
    resolved = current;
    return {};
}

} // namespace

std::string refusalOfLocalMedia(const std::string& path) {
    if (path.empty() || path[0] != '/')
        return path + ": not an absolute path";
    std::string resolved;
    if (std::string reason = resolve(path, resolved); !reason.empty())
        return reason;
    // Without O_NONBLOCK the open of a FIFO waits for a writer.
    const int fd =
        open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return path + ": " + std::strerror(errno);
    struct stat info {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return regular ? std::string() : path + ": is not a regular file";
}

std::string localPathOfUri(const std::string& uri) {
    gchar* host = nullptr;
    gchar* path = g_filename_from_uri(uri.c_str(), &host, nullptr);
    std::string local =
        path && (!host || !*host || std::strcmp(host, "localhost") == 0) ? path : "";
    g_free(path);
    g_free(host);
    return local;
}

} // namespace kavo::media
