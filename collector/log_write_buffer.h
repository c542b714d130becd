#pragma once
// An SQLite VFS over the system's default one that gathers the writes SQLite makes to a
// write-ahead log (a 24-byte frame header and a page for every frame, each its own system call)
// and hands them to the file in one write when a commit's last frame has been written, before
// SQLite publishes the commit to other connections. Any other use of the log (a read, a sync,
// its size, a truncation, closing it) first writes what was gathered, so SQLite sees the file
// as if every write had gone straight to it. Files other than logs are passed through.
//
// Threading: a log's gathered writes belong to its file handle, used by one connection at a
// time, as SQLite uses every file handle.

namespace kavo::collector {

class LogWriteBuffer {
public:
    // The name of the VFS (registered once, not as the default) for sqlite3_open_v2; nullptr
    // when it cannot be registered (SQLite then opens with its default VFS).
    static const char* vfsName();
};

} // namespace kavo::collector
