// The files the control's side writes whole or not at all, each in a child process of this
// program: the outbox's report files, the registry and the profile. Traced with strace, each
// syncs its folder after the rename that puts the new file in place; under a file-size limit
// of 0 (EFBIG, with SIGXFSZ ignored as the container does) each says it failed, leaves no
// temporary file and keeps the file it would have replaced.
#include "status/report_outbox.h"

#include "tests/support/child_process.h"
#include "tests/support/output_dir.h"

#include "platform/afx/ini_file.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr char kCaseVariable[] = "KAVO_DURABLE_CASE";
constexpr char kFolderVariable[] = "KAVO_DURABLE_FOLDER";

struct Writer {
    const char* name;
    const char* target; // the file (or, for the outbox, the folder) it writes, in the folder
    bool (*write)(const fs::path& folder, const char* value);
};

bool writeReport(const fs::path& folder, const char* value) {
    return kavo::status::ReportOutbox(folder / "box").add({"127.0.0.1:1/r", value, 1});
}

bool writeRegistry(const fs::path& folder, const char* value) {
    setenv("KAVO_REGISTRY", (folder / "registry").c_str(), 1);
    return RegSetValueA(HKEY_CURRENT_USER, "Software\\Kavo\\Durable", REG_SZ, value, 1) ==
           ERROR_SUCCESS;
}

bool writeProfile(const fs::path& folder, const char* value) {
    return kavo::afx::IniFile((folder / "profile.ini").string()).write("s", "k", value);
}

const Writer kWriters[] = {
    {"outbox", "box", writeReport},
    {"registry", "registry", writeRegistry},
    {"profile", "profile.ini", writeProfile},
};

fs::path folderOf(const char* writer) {
    return kavo::test::outputDir() / "durable" / writer;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the child case of `writer` through `prefix` (a tracer or a shell that sets a limit);
// its exit status.
int runChild(const Writer& writer, std::vector<std::string> prefix) {
    setenv(kCaseVariable, writer.name, 1);
    setenv(kFolderVariable, folderOf(writer.name).c_str(), 1);
    prefix.push_back(fs::read_symlink("/proc/self/exe").string());
    prefix.push_back("--gtest_also_run_disabled_tests");
    prefix.push_back("--gtest_filter=DISABLED_DurableWriteChild.*");
    const pid_t child = kavo::test::spawn(prefix);
    const int status = child > 0 ? kavo::test::reap(child, std::chrono::seconds(60)) : -1;
    unsetenv(kCaseVariable);
    unsetenv(kFolderVariable);
    return status;
}

// The temporary files left in `folder` and below.
std::vector<std::string> temporaries(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.path().filename().string().find(".tmp") != std::string::npos)
            found.push_back(entry.path().filename().string());
    return found;
}

TEST(DurableWrite, EachWriterSyncsTheFolderAfterItsRename) {
    for (const Writer& writer : kWriters) {
        const fs::path folder = folderOf(writer.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path log = folder.string() + ".strace";
        ASSERT_EQ(runChild(writer, {"strace", "-f", "-qq", "-o", log.string(), "-e",
                                    "trace=openat,rename,renameat,renameat2,fsync"}),
                  0)
            << writer.name << ": strace (a project package) runs the child";
        // The last rename into the target's folder, then that folder opened and synced.
        const fs::path dir = writer.name == std::string("outbox") ? folder / writer.target : folder;
        std::istringstream lines(readFile(log));
        std::string line;
        bool renamed = false;
        std::string folderDescriptor;
        bool synced = false;
        const std::regex opened("openat\\(AT_FDCWD, \"" + dir.string() +
                                "/?\", [^)]*O_DIRECTORY[^)]*\\) += ([0-9]+)");
        while (std::getline(lines, line)) {
            std::smatch match;
            if (line.find("rename") != std::string::npos &&
                line.find(dir.string() + "/") != std::string::npos &&
                line.find(" = 0") != std::string::npos) {
                renamed = true;
                synced = false;
                folderDescriptor.clear();
            } else if (renamed && std::regex_search(line, match, opened)) {
                folderDescriptor = match[1];
            } else if (renamed && !folderDescriptor.empty() &&
                       line.find("fsync(" + folderDescriptor + ")") != std::string::npos &&
                       line.find(" = 0") != std::string::npos) {
                synced = true;
            }
        }
        EXPECT_TRUE(renamed) << writer.name << "\n" << readFile(log);
        EXPECT_TRUE(synced) << writer.name << " did not sync " << dir << "\n" << readFile(log);
    }
}

TEST(DurableWrite, AFileSizeLimitIsAFailureThatLeavesNoTemporary) {
    for (const Writer& writer : kWriters) {
        const fs::path folder = folderOf(writer.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The case writes once without the limit first, so that a file is there to keep.
        EXPECT_EQ(runChild(writer, {}), 0) << writer.name;
        const fs::path target = folder / writer.target;
        const std::string before =
            fs::is_regular_file(target) ? readFile(target) : std::string("(a folder)");
        setenv("KAVO_DURABLE_EXPECT_FAILURE", "1", 1);
        EXPECT_EQ(runChild(writer, {"sh", "-c", "ulimit -f 0; trap '' XFSZ; exec \"$0\" \"$@\""}),
                  0)
            << writer.name << ": the write failed and said so";
        unsetenv("KAVO_DURABLE_EXPECT_FAILURE");
        EXPECT_EQ(temporaries(folder), std::vector<std::string>{}) << writer.name;
        if (fs::is_regular_file(target)) {
            EXPECT_EQ(readFile(target), before) << writer.name;
        }
    }
}

// The child of the tests above: one write by the writer named in the environment.
TEST(DISABLED_DurableWriteChild, Writes) {
    const char* name = std::getenv(kCaseVariable);
    const char* folder = std::getenv(kFolderVariable);
    ASSERT_TRUE(name && folder);
    const bool failureExpected = std::getenv("KAVO_DURABLE_EXPECT_FAILURE") != nullptr;
    for (const Writer& writer : kWriters)
        if (writer.name == std::string(name)) {
            EXPECT_EQ(writer.write(folder, failureExpected ? "ID=second" : "ID=first"),
                      !failureExpected)
                << name;
        }
}

} // namespace
