/*
 * Runs the collector program as a child process, with its output on a pipe and its errors in a
 * temporary file. start() reads the pipe until the listening line gives the port; stop() and
 * kill9() signal the child, wait for it, and only then load the error file. A process id of 0
 * means that nothing runs, so a second stop sends no signal. exportReports() uses the same
 * spawning helper but reads the child's output to its end.
 */
#include "tests/collector/collect_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace kavo::test {

namespace {

std::string collectProgram() {
    const char* bin = std::getenv("KAVO_BIN");
    return std::string(bin ? bin : ".") + "/kavo-collect";
}

// Starts `args` with standard output on a pipe (`out`) and standard error into `errorFile`.
pid_t spawnWithOutput(const std::vector<std::string>& args, int& out,
                      const std::string& errorFile) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 made by dup2 survives the exec, while both original pipe ends close there
    // through O_CLOEXEC.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    // With this copy open, a read would never see end of file after the child ends.
    close(pipeFds[1]);
    out = pipeFds[0];
    return pid;
}

} // namespace

// kill9() comes first because it still reads the error file that is removed at the end.
CollectProcess::~CollectProcess() {
    if (m_pid > 0)
        kill9();
    if (m_out >= 0)
        close(m_out);
    if (!m_errorFile.empty())
        std::remove(m_errorFile.c_str());
}

bool CollectProcess::start(const std::string& database, int port,
                           const std::vector<std::string>& extra) {
    std::vector<std::string> args = {collectProgram(), "serve",
                                     "--db",           database,
                                     "--listen",       "127.0.0.1:" + std::to_string(port)};
    args.insert(args.end(), extra.begin(), extra.end());
    char pattern[] = "/tmp/kavo-collect-err-XXXXXX";
    // Fills in the X characters and creates the file; the child opens it again by name.
    const int fd = mkstemp(pattern);
    if (fd >= 0)
        close(fd);
    m_errorFile = pattern;
    if (m_out >= 0)
        close(m_out);
    m_pid = spawnWithOutput(args, m_out, m_errorFile);
    if (m_pid <= 0)
        return false;
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{m_out, POLLIN, 0};
        // Waits 100 ms at most, so the deadline is checked again even when the child stays silent.
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buffer[512];
        const ssize_t n = read(m_out, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, std::size_t(n));
        const std::size_t at = text.find("listening on 127.0.0.1:");
        // The comma proves that the port arrived whole, since a read may end in the middle of a
        // number. The searched text has 23 characters, so atoi starts at the first digit and stops
        // at the comma.
        if (at != std::string::npos && text.find(',', at) != std::string::npos) {
            m_port = std::atoi(text.c_str() + at + 23);
            return true;
        }
    }
    kill9();
    return false;
}

void CollectProcess::collectErrors() {
    std::ifstream file(m_errorFile);
    std::stringstream text;
    text << file.rdbuf();
    m_errors = text.str();
}

int CollectProcess::stop() {
    if (m_pid <= 0)
        return -1;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = 0;
    collectErrors();
    // Death by a signal gives 128 plus its number, so SIGTERM (15) gives 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void CollectProcess::kill9() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = 0;
    collectErrors();
}

std::string exportReports(const std::string& database, const std::string& format, int& status) {
    char pattern[] = "/tmp/kavo-collect-export-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0)
        close(fd);
    int out = -1;
    const pid_t pid = spawnWithOutput(
        {collectProgram(), "export", "--db", database, "--format", format}, out, pattern);
    std::string text;
    char buffer[8192];
    ssize_t n = 0;
    // Drains the pipe before waiting: a child with more output than the pipe holds would otherwise
    // block in its write.
    while (pid > 0 && (n = read(out, buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(n));
    close(out);
    int waited = 0;
    if (pid > 0)
        waitpid(pid, &waited, 0);
    status = pid > 0 && WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
    std::remove(pattern);
    return text;
}

} // namespace kavo::test
