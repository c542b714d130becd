/*
 * Puts a layer over SQLite's default VFS that holds back consecutive writes to a write-ahead log,
 * so a commit reaches the file in a few large writes instead of two small ones a frame. The first
 * call of vfsName() registers the layer; SQLite then opens files through vfsOpen, which builds a
 * BufferedFile in SQLite's memory and installs kMethods. From there fileWrite gathers, and the
 * calls that depend on the file's contents or size run BufferedFile::write() first and give up
 * with its error if it fails. What remains goes straight to the base VFS.
 */
#include "collector/log_write_buffer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace kavo::collector {

namespace {

constexpr char kVfsName[] = "kavo-log-buffer";
// A frame header in a write-ahead log; bytes 4–7 are nonzero in a commit's last frame.
constexpr int kFrameHeaderBytes = 24;
// Gathered bytes beyond which they are written at once (a commit of about 60 pages).
constexpr std::size_t kMaxGathered = 256 * 1024;
// The most one write hands the base VFS: SQLite's own file layer writes less than 128 KiB a
// call and takes a call it cannot write whole for a full disk.
constexpr std::size_t kWriteBytes = 64 * 1024;

// Set in registered() before SQLite learns of this VFS, so the callbacks below can use it without
// a null check.
sqlite3_vfs* g_base = nullptr;

// One open file: the base VFS's file lies right after it, in the memory SQLite gives.
struct BufferedFile {
    sqlite3_file file; // first: SQLite sees this
    sqlite3_file* base = nullptr;
    bool log = false;
    std::string gathered;
    // The file offset of gathered's first byte; it has a meaning only while gathered is not empty.
    sqlite3_int64 gatheredAt = 0;
    bool commitFrameNext = false; // the header of a commit's last frame is gathered

    // Writes the gathered run in pieces and stops at the first error. With nothing gathered it
    // returns at once, so the callers need not ask whether the file is a log.
    int write() {
        if (gathered.empty())
            return SQLITE_OK;
        int result = SQLITE_OK;
        // For example, 150000 gathered bytes go out as 65536, 65536 and 18928, each at gatheredAt
        // plus what went before.
        for (std::size_t done = 0; result == SQLITE_OK && done < gathered.size();
             done += kWriteBytes) {
            const std::size_t bytes = std::min(kWriteBytes, gathered.size() - done);
            result = base->pMethods->xWrite(base, gathered.data() + done, int(bytes),
                                            gatheredAt + sqlite3_int64(done));
        }
        // Cleared after a failure too: the error goes back to SQLite, and a later call does not
        // write the same bytes again.
        gathered.clear();
        commitFrameNext = false;
        return result;
    }
};

// Rounds the struct's size up to the strictest alignment, since the base VFS puts a struct of its
// own there. A size of 72 with an alignment of 16 gives (72 + 15) / 16 * 16 = 80.
constexpr std::size_t baseOffset() {
    return (sizeof(BufferedFile) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
           alignof(std::max_align_t);
}

// The cast holds because the sqlite3_file is the first member and vfsOpen built a BufferedFile at
// this very address.
BufferedFile& of(sqlite3_file* file) {
    return *reinterpret_cast<BufferedFile*>(file);
}

// A log frame's header is told by its length alone: a page has at least 512 bytes and the log's
// own header 32. The four bytes are the database's size in pages after a commit and zero in other
// frames; testing for nonzero needs no regard to byte order.
bool isCommitHeader(const void* data, int bytes) {
    if (bytes != kFrameHeaderBytes)
        return false;
    const auto* header = static_cast<const unsigned char*>(data);
    return (header[4] | header[5] | header[6] | header[7]) != 0;
}

// Closes the base file even when the last write failed, or its handle would leak; the write's
// error is the one reported. The destructor is called by hand because SQLite owns the memory and
// frees it without knowing of the string inside.
int fileClose(sqlite3_file* file) {
    BufferedFile& self = of(file);
    const int written = self.write();
    const int closed = self.base->pMethods ? self.base->pMethods->xClose(self.base) : SQLITE_OK;
    self.~BufferedFile();
    return written != SQLITE_OK ? written : closed;
}

// The bytes asked for may still be in memory, so they go to the file before the read.
int fileRead(sqlite3_file* file, void* data, int bytes, sqlite3_int64 offset) {
    BufferedFile& self = of(file);
    if (const int written = self.write(); written != SQLITE_OK)
        return written;
    return self.base->pMethods->xRead(self.base, data, bytes, offset);
}

// Gathers a write that starts where the last one ended and otherwise writes out the old run and
// starts a new one. With 4096-byte pages a first frame has its header at offset 32 and its page at
// 56, and the next header follows at 4152; a commit of three such frames is one write of 12360
// bytes instead of six.
int fileWrite(sqlite3_file* file, const void* data, int bytes, sqlite3_int64 offset) {
    BufferedFile& self = of(file);
    if (!self.log)
        return self.base->pMethods->xWrite(self.base, data, bytes, offset);
    // Taken before the gathered bytes may go: this is the commit's last page either way.
    const bool commitPage = self.commitFrameNext;
    // A gap or a step back ends the run, because gathered can describe only one unbroken range of
    // the file.
    const bool follows =
        !self.gathered.empty() && offset == self.gatheredAt + sqlite3_int64(self.gathered.size());
    if (!follows || self.gathered.size() + std::size_t(bytes) > kMaxGathered) {
        if (const int written = self.write(); written != SQLITE_OK)
            return written;
        self.gatheredAt = offset;
    }
    self.gathered.append(static_cast<const char*>(data), std::size_t(bytes));
    // Must come after the write above, which resets the flag.
    self.commitFrameNext = isCommitHeader(data, bytes);
    // The commit's last page: everything goes to the file before SQLite makes it visible.
    return commitPage ? self.write() : SQLITE_OK;
}

// Bytes written after the cut instead of before it could make the file longer again.
int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
    BufferedFile& self = of(file);
    if (const int written = self.write(); written != SQLITE_OK)
        return written;
    return self.base->pMethods->xTruncate(self.base, size);
}

// A sync covers what the file already has; bytes still gathered would miss it while SQLite took
// them for durable.
int fileSync(sqlite3_file* file, int flags) {
    BufferedFile& self = of(file);
    if (const int written = self.write(); written != SQLITE_OK)
        return written;
    return self.base->pMethods->xSync(self.base, flags);
}

// The base file does not count gathered bytes, so its size would come out too small.
int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    BufferedFile& self = of(file);
    if (const int written = self.write(); written != SQLITE_OK)
        return written;
    return self.base->pMethods->xFileSize(self.base, size);
}

// Locks, shared memory and the questions about the device neither read nor change the file's
// contents, so they pass through without a write first.
int fileLock(sqlite3_file* file, int level) {
    return of(file).base->pMethods->xLock(of(file).base, level);
}

int fileUnlock(sqlite3_file* file, int level) {
    return of(file).base->pMethods->xUnlock(of(file).base, level);
}

int fileCheckReservedLock(sqlite3_file* file, int* reserved) {
    return of(file).base->pMethods->xCheckReservedLock(of(file).base, reserved);
}

int fileControl(sqlite3_file* file, int operation, void* argument) {
    BufferedFile& self = of(file);
    if (const int written = self.write(); written != SQLITE_OK)
        return written;
    return self.base->pMethods->xFileControl(self.base, operation, argument);
}

int fileSectorSize(sqlite3_file* file) {
    return of(file).base->pMethods->xSectorSize(of(file).base);
}

int fileDeviceCharacteristics(sqlite3_file* file) {
    return of(file).base->pMethods->xDeviceCharacteristics(of(file).base);
}

// SQLite keeps the log's index in shared memory reached through the database file's handle, not
// the log's. Nothing here could therefore write the log's gathered bytes; fileWrite has to have
// done it when the commit's last page came.
int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    return of(file).base->pMethods->xShmMap(of(file).base, region, size, extend, memory);
}

int fileShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return of(file).base->pMethods->xShmLock(of(file).base, offset, count, flags);
}

void fileShmBarrier(sqlite3_file* file) {
    of(file).base->pMethods->xShmBarrier(of(file).base);
}

int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
    return of(file).base->pMethods->xShmUnmap(of(file).base, deleteFlag);
}

// A mapped page shows what the file holds, so gathered bytes must be in it first.
int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int bytes, void** pages) {
    BufferedFile& self = of(file);
    if (const int written = self.write(); written != SQLITE_OK)
        return written;
    return self.base->pMethods->xFetch(self.base, offset, bytes, pages);
}

int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* pages) {
    return of(file).base->pMethods->xUnfetch(of(file).base, offset, pages);
}

// Version 3 promises SQLite xFetch and xUnfetch as well, which is why vfsOpen insists on a base
// file of that version.
const sqlite3_io_methods kMethods = {
    .iVersion = 3,
    .xClose = fileClose,
    .xRead = fileRead,
    .xWrite = fileWrite,
    .xTruncate = fileTruncate,
    .xSync = fileSync,
    .xFileSize = fileSize,
    .xLock = fileLock,
    .xUnlock = fileUnlock,
    .xCheckReservedLock = fileCheckReservedLock,
    .xFileControl = fileControl,
    .xSectorSize = fileSectorSize,
    .xDeviceCharacteristics = fileDeviceCharacteristics,
    .xShmMap = fileShmMap,
    .xShmLock = fileShmLock,
    .xShmBarrier = fileShmBarrier,
    .xShmUnmap = fileShmUnmap,
    .xFetch = fileFetch,
    .xUnfetch = fileUnfetch,
};

// Builds the wrapper in the szOsFile bytes SQLite provides and opens the base file behind it. On
// failure all that was built is taken down again.
int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = new (file) BufferedFile;
    self->base = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + baseOffset());
    // Lets the check below tell whether the base VFS really opened something.
    self->base->pMethods = nullptr;
    self->log = (flags & SQLITE_OPEN_WAL) != 0;
    const int opened = g_base->xOpen(g_base, name, self->base, flags, outFlags);
    if (opened != SQLITE_OK || !self->base->pMethods || self->base->pMethods->iVersion < 3) {
        if (opened == SQLITE_OK && self->base->pMethods)
            self->base->pMethods->xClose(self->base);
        self->~BufferedFile();
        // A null pMethods tells SQLite that there is nothing to close, so fileClose never runs on
        // the destroyed object.
        file->pMethods = nullptr;
        return opened == SQLITE_OK ? SQLITE_CANTOPEN : opened;
    }
    file->pMethods = &kMethods;
    return SQLITE_OK;
}

// Everything else is the base VFS's own.
int vfsDelete(sqlite3_vfs*, const char* name, int syncDirectory) {
    // The base gets its own pointer, not this VFS's, because a VFS may find its own data through
    // it.
    return g_base->xDelete(g_base, name, syncDirectory);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* result) {
    return g_base->xAccess(g_base, name, flags, result);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_base->xFullPathname(g_base, name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) {
    return g_base->xDlOpen(g_base, name);
}
void vfsDlError(sqlite3_vfs*, int size, char* message) {
    g_base->xDlError(g_base, size, message);
}
void (*vfsDlSym(sqlite3_vfs*, void* library, const char* symbol))() {
    return g_base->xDlSym(g_base, library, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* library) {
    g_base->xDlClose(g_base, library);
}
int vfsRandomness(sqlite3_vfs*, int size, char* out) {
    return g_base->xRandomness(g_base, size, out);
}
int vfsSleep(sqlite3_vfs*, int microseconds) {
    return g_base->xSleep(g_base, microseconds);
}
int vfsCurrentTime(sqlite3_vfs*, double* now) {
    return g_base->xCurrentTime(g_base, now);
}
int vfsLastError(sqlite3_vfs*, int size, char* message) {
    return g_base->xGetLastError ? g_base->xGetLastError(g_base, size, message) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return g_base->xCurrentTimeInt64(g_base, now);
}

// Looks up the default VFS and registers a wrapper under kVfsName. Version 2 of the base is needed
// because vfsCurrentTimeInt64 calls a method that came with it.
const char* registered() {
    g_base = sqlite3_vfs_find(nullptr);
    if (!g_base || g_base->iVersion < 2)
        return nullptr;
    // Static because SQLite keeps the pointer for as long as the VFS is registered.
    static sqlite3_vfs vfs{};
    vfs.iVersion = 2;
    // Room for both structs: SQLite allocates this many bytes for each file, and vfsOpen puts the
    // base file at baseOffset().
    vfs.szOsFile = int(baseOffset()) + g_base->szOsFile;
    vfs.mxPathname = g_base->mxPathname;
    vfs.zName = kVfsName;
    vfs.xOpen = vfsOpen;
    vfs.xDelete = vfsDelete;
    vfs.xAccess = vfsAccess;
    vfs.xFullPathname = vfsFullPathname;
    vfs.xDlOpen = vfsDlOpen;
    vfs.xDlError = vfsDlError;
    vfs.xDlSym = vfsDlSym;
    vfs.xDlClose = vfsDlClose;
    vfs.xRandomness = vfsRandomness;
    vfs.xSleep = vfsSleep;
    vfs.xCurrentTime = vfsCurrentTime;
    vfs.xGetLastError = vfsLastError;
    vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? kVfsName : nullptr;
}

} // namespace

const char* LogWriteBuffer::vfsName() {
    // Initialised once even when several threads call at the same time; a failed registration is
    // remembered as nullptr and not tried again.
    static const char* const name = registered();
    return name;
}

} // namespace kavo::collector
