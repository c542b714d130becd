/*
 * Runs CFile against real files in a temporary folder, from the flag values through reading,
 * writing and seeking to failures. Failures reach the caller in two ways. Open returns FALSE and
 * fills in the exception object it was handed, while the constructor and the other operations
 * throw a CFileException pointer. causeOf turns a thrown exception into its cause code, so one
 * comparison covers both the throwing and the quiet outcome.
 */
#include "platform/afx.h"
#include "tests/platform/afx/temp_folder.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kavo::afx::test {
namespace {

// Runs `operation` and returns the cause of the CFileException it throws (none if it
// throws nothing), deleting the exception as a catcher must.
template <typename Operation> int causeOf(Operation&& operation) {
    // Only CFileException pointers are handled here; any other exception passes through to the
    // test runner.
    try {
        operation();
    } catch (CFileException* e) {
        // The cause is copied out first, because Delete frees an exception whose m_bAutoDelete is
        // set.
        int cause = e->m_cause;
        EXPECT_TRUE(e->m_bAutoDelete);
        e->Delete();
        return cause;
    }
    return CFileException::none;
}

TEST(CFileFlags, HaveTheClassLibraryValues) {
    // modeRead is zero, so it is the absence of the write bits and cannot be detected with a mask.
    EXPECT_EQ(CFile::modeRead, 0x0000u);
    EXPECT_EQ(CFile::modeWrite, 0x0001u);
    EXPECT_EQ(CFile::modeReadWrite, 0x0002u);
    EXPECT_EQ(CFile::shareDenyWrite, 0x0020u);
    EXPECT_EQ(CFile::shareDenyNone, 0x0040u);
    EXPECT_EQ(CFile::modeCreate, 0x1000u);
    EXPECT_EQ(CFile::modeNoTruncate, 0x2000u);
    EXPECT_EQ(CFile::typeBinary, 0x8000u);
    EXPECT_EQ(CFile::modeCreate | CFile::modeWrite, 0x1001u);
}

TEST(CFileRoundTrip, WriteSeekReadAndLength) {
    TempFolder folder;
    std::string path = folder.file("data.bin");
    {
        // The inner scope ends this CFile before the same path is opened again below.
        CFile file;
        ASSERT_TRUE(
            file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        file.Write("hello, ", 7);
        file.Write("world", 5);
        EXPECT_EQ(file.GetPosition(), 12u);
        EXPECT_EQ(file.GetLength(), 12u);
        EXPECT_EQ(file.GetFileName(), "data.bin");
        file.Flush();
        file.Close();
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    }
    // This constructor throws on failure instead of returning FALSE. Without modeCreate the 12
    // bytes written above are kept.
    CFile file(path.c_str(), CFile::modeReadWrite | CFile::shareDenyWrite);
    char buffer[32] = {};
    EXPECT_EQ(file.Read(buffer, 5), 5u);
    EXPECT_STREQ(buffer, "hello");
    // The read left the position at 5, so moving on by 2 skips the comma and the space and lands
    // on 7.
    EXPECT_EQ(file.Seek(2, CFile::current), 7);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u); // up to the end only
    EXPECT_EQ(std::string(buffer, 5), "world");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
    // 12 - 5 = 7, the start of "world", so the next write replaces it in place and the length
    // stays 12.
    EXPECT_EQ(file.Seek(-5, CFile::end), 7);
    file.Write("WORLD", 5);
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.SeekToEnd(), 12u);
    // Seeking past the end is allowed; writing there fills the gap with zeros.
    EXPECT_EQ(file.Seek(20, CFile::begin), 20);
    file.Write("!", 1);
    EXPECT_EQ(file.GetLength(), 21u);
    // Cuts off the zero-filled gap and the "!" again, leaving the original 12 bytes.
    file.SetLength(12);
    file.SeekToBegin();
    // Read adds no terminator, so the zeros after the 12 bytes are what ends the string for the
    // comparison.
    std::memset(buffer, 0, sizeof buffer);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 12u);
    EXPECT_STREQ(buffer, "hello, WORLD");
}

TEST(CFileRoundTrip, CreateTruncatesUnlessAskedNotTo) {
    TempFolder folder;
    std::string path = folder.file("keep.txt");
    // The unnamed stream is destroyed at the end of the statement, so all 8 bytes are on disk
    // before CFile opens the path.
    std::ofstream(path) << "existing";
    {
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(),
                              CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
        EXPECT_EQ(file.GetLength(), 8u);
    }
    {
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        EXPECT_EQ(file.GetLength(), 0u);
    }
}

TEST(CFileFailures, OpenReportsTheCauseWithoutThrowing) {
    TempFolder folder;
    struct Case {
        std::string path;
        UINT flags;
        int cause;
        // The Windows error code that goes with the cause: 2 file not found, 3 path not found, 5
        // access denied, 87 invalid parameter.
        LONG osError;
    };
    std::string readOnly = folder.file("readonly.txt");
    std::ofstream(readOnly) << "x";
    ::chmod(readOnly.c_str(), 0444);
    // Root ignores permission bits, so the read-only file below can only be refused to an ordinary
    // user.
    bool root = ::geteuid() == 0;
    // A missing file in an existing folder is told apart from a missing folder, even when
    // creating. The last case passes 3, which is modeWrite and modeReadWrite together and no valid
    // access mode.
    const Case cases[] = {
        {folder.file("missing.txt"), CFile::modeRead, CFileException::fileNotFound, 2},
        {folder.file("no/such/folder.txt"), CFile::modeRead, CFileException::badPath, 3},
        {folder.file("no/such/folder.txt"), CFile::modeCreate | CFile::modeWrite,
         CFileException::badPath, 3},
        {folder.path().string(), CFile::modeWrite, CFileException::accessDenied, 5},
        {"", CFile::modeRead, CFileException::generic, 87},
        {folder.file("x"), 3, CFileException::generic, 87},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_EQ(error.m_lOsError, c.osError);
        // The same code is also left as the thread's last error, for callers that pass no
        // exception object.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.osError));
        EXPECT_FALSE(error.m_bAutoDelete); // it lives on the stack
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    }
    if (!root) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(readOnly.c_str(), CFile::modeWrite, &error));
        EXPECT_EQ(error.m_cause, CFileException::accessDenied);
        EXPECT_EQ(error.m_strFileName, readOnly.c_str());
        char message[128];
        EXPECT_TRUE(error.GetErrorMessage(message, sizeof message));
        EXPECT_NE(std::string(message).find("access was denied"), std::string::npos);
    }
    CFile quiet;
    EXPECT_FALSE(
        quiet.Open(folder.file("missing.txt").c_str(), CFile::modeRead)); // no exception object
}

TEST(CFileFailures, OperationsThrowFileExceptions) {
    TempFolder folder;
    std::string path = folder.file("data.bin");
    std::ofstream(path) << "abc";

    EXPECT_EQ(causeOf([&] { CFile file(folder.file("missing").c_str(), CFile::modeRead); }),
              CFileException::fileNotFound);

    CFile reader(path.c_str(), CFile::modeRead);
    EXPECT_EQ(causeOf([&] { reader.Write("x", 1); }),
              CFileException::accessDenied); // opened for reading
    EXPECT_EQ(causeOf([&] { reader.Seek(-1, CFile::begin); }), CFileException::badSeek);
    // The file has 3 bytes, so 4 back from the end would be position -1.
    EXPECT_EQ(causeOf([&] { reader.Seek(-4, CFile::end); }), CFileException::badSeek);
    EXPECT_EQ(causeOf([&] { reader.Seek(0, 7); }), CFileException::badSeek);
    EXPECT_EQ(reader.GetPosition(), 0u); // a failed seek does not move

    CFile closed;
    char buffer[4];
    EXPECT_EQ(causeOf([&] { closed.Read(buffer, 4); }), CFileException::invalidFile);
    EXPECT_EQ(causeOf([&] { closed.Write(buffer, 4); }), CFileException::invalidFile);
    EXPECT_EQ(causeOf([&] { closed.GetLength(); }), CFileException::invalidFile);
    // Closing a file that was never opened is a no-op, unlike the other calls on it.
    EXPECT_EQ(causeOf([&] { closed.Close(); }), CFileException::none);
    EXPECT_EQ(causeOf([&] { AfxThrowFileException(CFileException::diskFull, 112); }),
              CFileException::diskFull);
}

TEST(CFileFailures, ExceptionsKnowTheirClass) {
    CFileException e;
    // IsKindOf follows the chain of base classes, here CFileException, CException, CObject. CFile
    // is not on that chain.
    EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CFileException)));
    EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CException)));
    EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(e.IsKindOf(RUNTIME_CLASS(CFile)));
    e.Delete(); // a stack object is left alone
    EXPECT_EQ(CFileException::OsErrorToException(2), CFileException::fileNotFound);
    EXPECT_EQ(CFileException::OsErrorToException(5), CFileException::accessDenied);
    // A code without a mapping of its own falls back to generic.
    EXPECT_EQ(CFileException::OsErrorToException(12345), CFileException::generic);
}

} // namespace
} // namespace kavo::afx::test
