/*
 * Describes a failed file operation by a cause, a system error value and a file name, and turns
 * them into a message for the user. ThrowOsError derives the cause from the error value with
 * OsErrorToException, then hands over to AfxThrowFileException, which allocates the exception with
 * new so that the catcher's Delete() frees it.
 */
#include "platform/afx/file_exception.h"
#include "platform/kernel/system.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CFileException, CException)

CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
    // The cause is the index into this table, so the texts must stay in the order of the cause
    // values, with endOfFile last.
    static const char* const kCauses[] = {"no error",
                                          "an unspecified error",
                                          "the file was not found",
                                          "the path is not valid",
                                          "too many files are open",
                                          "access was denied",
                                          "the file handle is not valid",
                                          "the current folder cannot be removed",
                                          "the folder is full",
                                          "the seek failed",
                                          "a hardware error",
                                          "a sharing violation",
                                          "a lock violation",
                                          "the disk is full",
                                          "the end of the file was reached"};
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0)
        return FALSE;
    // A cause outside the table, such as -1, gets the generic text instead of reading past the
    // array.
    const char* cause = m_cause >= 0 && m_cause <= endOfFile ? kCauses[m_cause] : kCauses[generic];
    // The text is cut to fit and always terminated. A missing "a.txt" gives "a.txt: the file was
    // not found"; without a name the message starts with "file".
    std::snprintf(lpszError, nMaxError, "%s: %s",
                  m_strFileName.IsEmpty() ? "file" : static_cast<LPCSTR>(m_strFileName), cause);
    return TRUE;
}

int CFileException::OsErrorToException(LONG lOsError) {
    switch (static_cast<DWORD>(lOsError)) {
    case ERROR_SUCCESS:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    // A file that already exists is reported as denied access; the original value is still
    // available in m_lOsError when the caller passes it on.
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return invalidFile;
    case ERROR_NEGATIVE_SEEK:
        return badSeek;
    case ERROR_SHARING_VIOLATION:
        return sharingViolation;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    case ERROR_DISK_FULL:
        return diskFull;
    default:
        return generic;
    }
}

void CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName) {
    // Zero means success, so a caller can pass a result straight in and continue when nothing
    // failed.
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName) {
    // Owned by the catcher, who frees it with Delete().
    throw new CFileException(cause, lOsError, lpszFileName);
}
