#pragma once
// Runs the built kavo-host ($KAVO_BIN) for the tests: on a page written into a folder of the
// test's own, with a registry file and a profile folder of its own, and gives back the exit
// status, the trace lines and what it wrote to standard output and error.

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kavo::test {

std::string binFolder();
// The whole text of a file; empty when it cannot be read.
std::string readFile(const std::string& path);

struct HostResult {
    int status = -1;
    std::vector<std::string> trace; // lines
    std::string out;
    std::string err;
    // Whether some trace line is exactly `line`, or contains `part`.
    bool has(const std::string& line) const;
    bool mentions(const std::string& part) const;
    // Index of the first line that contains `part`, -1 when none.
    int find(const std::string& part) const;
    std::string dump() const;
};

class HostFolder {
public:
    // A fresh folder named after the running test, holding the registry file.
    HostFolder();
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    void write(const std::string& name, const std::string& text) const;
    // Sets an environment variable (not the registry or profile ones, which are the
    // folder's) for every later program run here, over the test's own.
    void setVariable(const std::string& name, const std::string& value);
    // Registers a module of $KAVO_BIN into this folder's registry with kavo-regsvr.
    bool registerModule(const std::string& module) const;
    // Runs kavo-host with `args` (the page file name first) in this folder.
    HostResult run(const std::vector<std::string>& args) const;

    // Starts kavo-host with `args`, its standard output on a pipe; returns the pid.
    pid_t start(const std::vector<std::string>& args, int& outFd) const;

private:
    std::vector<std::string> environment() const;
    std::string m_path;
    std::map<std::string, std::string> m_variables;
};

} // namespace kavo::test
