#pragma once
// A kavo-collect process ($KAVO_BIN/kavo-collect serve) that a test starts, stops and kills.

#include <sys/types.h>

#include <string>
#include <vector>

namespace kavo::test {

class CollectProcess {
public:
    CollectProcess() = default;
    ~CollectProcess();
    CollectProcess(const CollectProcess&) = delete;
    CollectProcess& operator=(const CollectProcess&) = delete;

    // Serves `database` on 127.0.0.1 (`port` 0 picks one) with `extra` arguments; waits until
    // it listens. False when it did not start (its output is in output()).
    bool start(const std::string& database, int port = 0,
               const std::vector<std::string>& extra = {});
    int port() const { return m_port; }
    pid_t pid() const { return m_pid; }
    // SIGTERM and wait: its exit status.
    int stop();
    // SIGKILL and wait.
    void kill9();
    // What it wrote to standard error (collected when it ended).
    const std::string& errors() const { return m_errors; }

private:
    void collectErrors();

    pid_t m_pid = 0;
    int m_port = 0;
    int m_out = -1;
    std::string m_errorFile;
    std::string m_errors;
};

// Runs kavo-collect export on `database`; its standard output, and the exit status in `status`.
std::string exportReports(const std::string& database, const std::string& format, int& status);

} // namespace kavo::test
