/*
 * Implements file access on POSIX descriptors while reporting failures as Windows error values.
 * Open stores the descriptor and marks it as owned; the operations that need an open file get it
 * through descriptor(), which throws when there is none. A failed system call goes from errno
 * through windowsError to a CFileException cause. Close and Abort both return the object to its
 * empty state, and only an owned descriptor is really closed.
 */
#include "platform/afx/file.h"
#include "platform/kernel/system.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// The Windows error value for a failed system call's errno.
LONG windowsError(int error) {
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    // OsErrorToException turns this value into the generic cause, which makes throwLastError use
    // its caller's fallback. An EIO during Read is thus reported as hardIO.
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

// A missing file whose folder is missing too is a bad path, as on Windows.
LONG openError(int error, const char* path) {
    if (error != ENOENT)
        return windowsError(error);
    std::string text(path);
    std::size_t slash = text.rfind('/');
    // Without a folder part, or directly under the root, there is no separate folder to look for.
    if (slash == std::string::npos || slash == 0)
        return ERROR_FILE_NOT_FOUND;
    struct stat info {};
    // For "/data/new/a.txt" this tests "/data/new": if that is a folder, only the file is missing;
    // otherwise the path is bad.
    bool folderExists = ::stat(text.substr(0, slash).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    return folderExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

int systemFlags(UINT flags) {
    int access = 0;
    // The low two bits hold the access mode. The value 3 is no mode, and Open reports the -1 as an
    // invalid parameter.
    switch (flags & 3) {
    case CFile::modeRead:
        access = O_RDONLY;
        break;
    case CFile::modeWrite:
        access = O_WRONLY;
        break;
    case CFile::modeReadWrite:
        access = O_RDWR;
        break;
    default:
        return -1;
    }
    // modeCreate alone empties an existing file; with modeNoTruncate its contents stay. For
    // example, 0x1001 becomes O_WRONLY, O_CREAT and O_TRUNC.
    if (flags & CFile::modeCreate)
        access |= O_CREAT | ((flags & CFile::modeNoTruncate) ? 0 : O_TRUNC);
    return access | O_CLOEXEC;
}

} // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

CFile::CFile(int hFile) : m_hFile(static_cast<UINT>(hFile)), m_bCloseOnDelete(FALSE) {}

// Delegating to CFile() completes the object first, so its destructor runs even when the body
// throws. The details are passed on in a new exception, because the local one ends with this
// scope.
CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : CFile() {
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // Reusing the object gives up its current file first, even if the new open then fails.
    if (m_hFile != hFileNull)
        Abort();
    int flags = systemFlags(nOpenFlags);
    LONG error = ERROR_SUCCESS;
    int fd = -1;
    if (!lpszFileName || !*lpszFileName || flags < 0) {
        error = ERROR_INVALID_PARAMETER;
    } else {
        // A signal can interrupt the open before it completes, so it is tried again. The mode 0666
        // is further reduced by the process's umask.
        do
            fd = ::open(lpszFileName, flags, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd < 0)
            error = openError(errno, lpszFileName);
    }
    if (fd < 0) {
        SetLastError(static_cast<DWORD>(error));
        if (pError) {
            pError->m_cause = CFileException::OsErrorToException(error);
            pError->m_lOsError = error;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = static_cast<UINT>(fd);
    // Ownership starts only after a successful open; the descriptor constructor leaves this FALSE.
    m_bCloseOnDelete = TRUE;
    m_strFileName = lpszFileName;
    return TRUE;
}

int CFile::descriptor() const {
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
    return static_cast<int>(m_hFile);
}

void CFile::throwLastError(int fallbackCause) const {
    // errno is read before anything else here can change it.
    LONG error = windowsError(errno);
    int cause = CFileException::OsErrorToException(error);
    AfxThrowFileException(cause == CFileException::generic ? fallbackCause : cause, error,
                          m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    int fd = descriptor();
    // An empty request returns before the buffer check, so a null buffer is accepted with a count
    // of zero.
    if (nCount == 0)
        return 0;
    if (!lpBuf)
        AfxThrowFileException(CFileException::generic, ERROR_INVALID_PARAMETER, m_strFileName);
    auto* out = static_cast<char*>(lpBuf);
    UINT done = 0;
    // One system read may deliver less than asked, as pipes often do, so the loop goes on until
    // the count is met or the file ends. An error throws even if earlier rounds have already
    // filled part of the buffer.
    while (done < nCount) {
        ssize_t n = ::read(fd, out + done, nCount - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throwLastError(CFileException::hardIO);
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    int fd = descriptor();
    if (nCount == 0)
        return;
    if (!lpBuf)
        AfxThrowFileException(CFileException::generic, ERROR_INVALID_PARAMETER, m_strFileName);
    const auto* in = static_cast<const char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = ::write(fd, in + done, nCount - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Writing to a file opened for reading only: Windows calls it access denied.
        if (n < 0 && errno == EBADF)
            AfxThrowFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, m_strFileName);
        // A write that takes no bytes counts as a failure too, otherwise the loop could spin
        // forever.
        if (n <= 0)
            throwLastError(CFileException::hardIO);
        done += static_cast<UINT>(n);
    }
}

LONG CFile::Seek(LONG lOff, UINT nFrom) {
    int fd = descriptor();
    int whence = nFrom == begin     ? SEEK_SET
                 : nFrom == current ? SEEK_CUR
                 : nFrom == end     ? SEEK_END
                                    : -1;
    if (whence < 0)
        AfxThrowFileException(CFileException::badSeek, ERROR_INVALID_PARAMETER, m_strFileName);
    // The base is found without moving, so that a refused seek leaves the position alone.
    off_t base = 0;
    struct stat info {};
    if (whence == SEEK_CUR)
        base = ::lseek(fd, 0, SEEK_CUR);
    else if (whence == SEEK_END)
        base = ::fstat(fd, &info) == 0 ? info.st_size : -1;
    if (base < 0)
        throwLastError(CFileException::badSeek);
    // With a length of 100, an offset of -10 from the end gives 90. An offset of -5 from the
    // beginning gives -5 and is refused as a negative seek.
    off_t target = base + lOff;
    if (target < 0)
        AfxThrowFileException(CFileException::badSeek, ERROR_NEGATIVE_SEEK, m_strFileName);
    // The position is returned as a signed 32-bit LONG, so larger targets are refused before the
    // file moves.
    if (target > 0x7FFFFFFF)
        AfxThrowFileException(CFileException::badSeek, ERROR_INVALID_PARAMETER, m_strFileName);
    if (::lseek(fd, target, SEEK_SET) < 0)
        throwLastError(CFileException::badSeek);
    return static_cast<LONG>(target);
}

DWORD CFile::GetLength() const {
    struct stat info {};
    if (::fstat(descriptor(), &info) != 0)
        throwLastError();
    return static_cast<DWORD>(info.st_size);
}

void CFile::SetLength(DWORD dwNewLen) {
    // Growing the file fills the new part with zeros. The current position does not move, even
    // when the file becomes shorter than it.
    if (::ftruncate(descriptor(), static_cast<off_t>(dwNewLen)) != 0)
        throwLastError();
}

DWORD CFile::GetPosition() const {
    // Moving by zero from the current position only reports it.
    off_t position = ::lseek(descriptor(), 0, SEEK_CUR);
    if (position < 0)
        throwLastError(CFileException::badSeek);
    return static_cast<DWORD>(position);
}

void CFile::Flush() {
    if (m_hFile == hFileNull)
        return;
    // Descriptors that cannot be synchronised, such as pipes, answer EINVAL; that is not treated
    // as a failure.
    if (::fsync(descriptor()) != 0 && errno != EINVAL && errno != EROFS)
        throwLastError();
}

void CFile::Close() {
    if (m_hFile == hFileNull)
        return;
    int fd = static_cast<int>(m_hFile);
    bool owned = m_bCloseOnDelete;
    // The object is emptied before the system call, so a close that throws still leaves it closed
    // and the destructor does not close the descriptor twice.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    if (owned && ::close(fd) != 0 && errno != EINTR)
        AfxThrowFileException(CFileException::OsErrorToException(windowsError(errno)),
                              windowsError(errno));
}

void CFile::Abort() {
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        ::close(static_cast<int>(m_hFile));
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CString CFile::GetFileName() const {
    // For "/tmp/a.txt" the last slash is at 4, and the text from 5 on is "a.txt". A name without a
    // slash is returned whole.
    int slash = m_strFileName.ReverseFind('/');
    return slash < 0 ? m_strFileName : m_strFileName.Mid(slash + 1);
}
