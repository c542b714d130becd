#pragma once
// CFile: an unbuffered binary file, with the class library's open flags and its way of
// reporting: Open returns FALSE (filling the given CFileException), every other operation
// throws a CFileException* on failure. Reaching the end of the file is not a failure: Read
// returns fewer bytes. The share flags are accepted and not enforced (the system has no
// share modes). Not thread-safe.

#include "platform/afx/afx_string.h"
#include "platform/afx/file_exception.h"

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };
    static constexpr UINT hFileNull = static_cast<UINT>(-1);

    CFile();
    // Adopts an open file descriptor; it is not closed by the destructor.
    explicit CFile(int hFile);
    // Opens the file or throws a CFileException*.
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    // Closes the file if this object opened it; errors are ignored here.
    ~CFile() override;

    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    // The new position from the start of the file.
    virtual LONG Seek(LONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
    virtual DWORD GetLength() const;
    virtual void SetLength(DWORD dwNewLen);
    virtual DWORD GetPosition() const;
    virtual void Flush();
    virtual void Close();
    // Closes without reporting errors.
    virtual void Abort();

    CString GetFileName() const;
    CString GetFilePath() const { return m_strFileName; }

    UINT m_hFile;

protected:
    BOOL m_bCloseOnDelete;
    CString m_strFileName;

private:
    [[noreturn]] void throwLastError(int fallbackCause = CFileException::generic) const;
    int descriptor() const;
};
