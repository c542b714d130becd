/*
 * Starts kavo-host and kavo-regsvr as child processes whose registry, profile and output files lie
 * in one folder, and gathers what they leave there. The constructor empties that folder, and
 * programs started later from the same object share its files, so a registration or a kept report
 * carries over from one run to the next. A blocking run returns the exit status with the trace and
 * both outputs as text, while a plain start hands the live process and its pipe to the caller.
 */
#include "host_run.h"

#include "tests/support/output_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kavo::test {

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The pointer arrays borrow the strings of argv and env, which must outlive the posix_spawn call,
// and both arrays need the closing null. argv[0] is used as a path, with no PATH search. A result
// of -1 means no child to wait for; any other pid must be reaped by the caller.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            posix_spawn_file_actions_t* actions) {
    std::vector<char*> args, envs;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env)
        envs.push_back(const_cast<char*>(e.c_str()));
    envs.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0].c_str(), actions, nullptr, args.data(), envs.data()) != 0)
        return -1;
    return pid;
}

} // namespace

std::string binFolder() {
    const char* bin = std::getenv("KAVO_BIN");
    return bin ? bin : ".";
}

bool HostResult::has(const std::string& line) const {
    for (const auto& l : trace)
        if (l == line)
            return true;
    return false;
}

bool HostResult::mentions(const std::string& part) const {
    return find(part) >= 0;
}

int HostResult::find(const std::string& part) const {
    for (std::size_t i = 0; i < trace.size(); ++i)
        if (trace[i].find(part) != std::string::npos)
            return int(i);
    return -1;
}

std::string HostResult::dump() const {
    std::string text = "exit " + std::to_string(status) + "\n-- trace\n";
    for (const auto& l : trace)
        text += l + "\n";
    return text + "-- stdout\n" + out + "-- stderr\n" + err;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

HostFolder::HostFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "host";
    // A parameterised test has slashes in its name, which would otherwise make nested folders:
    // "A/B.C/0" becomes "A_B.C_0".
    for (char& c : name)
        if (c == '/')
            c = '_';
    // Absolute, because run() changes the child's directory and the paths handed over in the
    // environment must still lead here.
    m_path = std::filesystem::absolute(outputDir() / name).string();
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

void HostFolder::write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
}

void HostFolder::setVariable(const std::string& name, const std::string& value) {
    m_variables[name] = value;
}

std::vector<std::string> HostFolder::environment() const {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        // Inherited entries that are set again below are left out, so no name appears twice.
        // DISPLAY is dropped too, and reaches the child only through setVariable.
        if (name != "KAVO_REGISTRY" && name != "DISPLAY" && name != "KAVO_PROFILE_DIR" &&
            !m_variables.contains(name))
            env.push_back(entry);
    }
    env.push_back("KAVO_REGISTRY=" + file("registry"));
    // The profile, and the report outbox beside it, are the folder's own too.
    env.push_back("KAVO_PROFILE_DIR=" + file("profile"));
    for (const auto& [name, value] : m_variables)
        env.push_back(name + "=" + value);
    return env;
}

bool HostFolder::registerModule(const std::string& module) const {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, file("regsvr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The file is truncated at each call, so regsvr.txt holds the output of the last module
    // registered.
    pid_t pid =
        spawn({binFolder() + "/kavo-regsvr", binFolder() + "/" + module}, environment(), &actions);
    posix_spawn_file_actions_destroy(&actions);
    int status = -1;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

HostResult HostFolder::run(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{binFolder() + "/kavo-host"};
    for (const auto& a : args)
        argv.push_back(a);
    argv.push_back("--trace");
    argv.push_back(file("trace.txt"));
    // Without this, a host that ended before opening its trace would be judged by the previous
    // run's lines.
    std::filesystem::remove(file("trace.txt"));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Lets args name files relative to the folder, such as "page.html".
    posix_spawn_file_actions_addchdir_np(&actions, m_path.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, file("stdout.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, file("stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    HostResult result;
    pid_t pid = spawn(argv, environment(), &actions);
    posix_spawn_file_actions_destroy(&actions);
    int status = -1;
    // An exit code is kept as it is and a signal becomes 128 plus its number, so SIGKILL (9) gives
    // 137. When the host could not be started, the status stays -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::istringstream trace(readAll(file("trace.txt")));
    for (std::string line; std::getline(trace, line);)
        result.trace.push_back(line);
    result.out = readAll(file("stdout.txt"));
    result.err = readAll(file("stderr.txt"));
    return result;
}

// Unlike run(), this neither changes the directory nor adds a trace option, so args need full
// paths. The caller reaps the pid and closes outFd, which is set even when the spawn fails, but
// not when the pipe does.
pid_t HostFolder::start(const std::vector<std::string>& args, int& outFd) const {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    std::vector<std::string> argv{binFolder() + "/kavo-host"};
    for (const auto& a : args)
        argv.push_back(a);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = spawn(argv, environment(), &actions);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end, or a reader of outFd would never see end of
    // file after the host exits.
    close(pipeFds[1]);
    outFd = pipeFds[0];
    return pid;
}

} // namespace kavo::test
