/*
 * Writes files through POSIX descriptors and syncs them. replaceFileDurably chains the other
 * functions: the temporary is written and synced before the rename, so the target's name never
 * points at unsynced content, and the folder is synced last.
 */
#include "platform/base/file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kavo {

namespace {

// Writes all of `bytes`, going on after short writes and interruptions.
bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // Zero bytes written counts as failure too, so the loop cannot spin without progress.
        if (written <= 0)
            return false;
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

} // namespace

bool writeFileDurably(const std::filesystem::path& file, std::string_view bytes) {
    const int descriptor =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return false;
    bool ok = writeAll(descriptor, bytes);
    // The call stands before `&& ok` here and in the next line, so a failed write still reaches
    // fsync and close and the descriptor does not leak.
    ok = ::fsync(descriptor) == 0 && ok;
    return ::close(descriptor) == 0 && ok;
}

bool syncFolder(const std::filesystem::path& folder) {
    // A bare file name such as "a.txt" has an empty parent path, which means the current folder.
    const std::filesystem::path name = folder.empty() ? "." : folder;
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool ok = ::fsync(descriptor) == 0;
    return ::close(descriptor) == 0 && ok;
}

bool replaceFileDurably(const std::filesystem::path& target, const std::filesystem::path& temporary,
                        std::string_view bytes) {
    std::error_code error;
    bool ok = writeFileDurably(temporary, bytes);
    if (ok) {
        std::filesystem::rename(temporary, target, error);
        ok = !error;
    }
    if (!ok) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return syncFolder(target.parent_path());
}

} // namespace kavo
