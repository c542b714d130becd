// Several lecture controls (each its own kavo-host, profile and outbox) reporting to three
// kavo-collect processes on one PostgreSQL database, beside a load of other reports, with one
// collector killed and brought back in the middle: every unit of every viewer is stored once.

#include "tests/collector/collect_process.h"
#include "tests/collector/fresh_database.h"
#include "tests/collector/http_probe.h"
#include "tests/collector/lecture_page.h"
#include "tests/collector/report_samples.h"
#include "tests/collector/stored_rows.h"
#include "tests/host/host_run.h"
#include "tests/support/output_dir.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

extern char** environ;

namespace kavo::test {
namespace {

using namespace std::chrono_literals;

// One viewer's machine: a folder with its own registry file, profile and report outbox.
class ViewerFolder {
public:
    // Clears what an earlier run left, so the outbox starts empty. visit() clears nothing, so a
    // second visit finds the reports the first could not deliver.
    explicit ViewerFolder(int number)
        : m_path((outputDir() / ("viewer" + std::to_string(number))).string()) {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    // Runs kavo-host on `page` for `seconds` of virtual time; its exit status.
    int visit(const std::string& page, int seconds) const {
        std::ofstream(m_path + "/page.html", std::ios::binary) << page;
        std::vector<std::string> env;
        // Drops inherited values of the two variables set below, since a lookup could find the old
        // entry first, and drops DISPLAY without a replacement.
        for (char** e = environ; *e; ++e)
            if (!std::string(*e).starts_with("KAVO_REGISTRY=") &&
                !std::string(*e).starts_with("KAVO_PROFILE_DIR=") &&
                !std::string(*e).starts_with("DISPLAY="))
                env.push_back(*e);
        env.push_back("KAVO_REGISTRY=" + m_path + "/registry");
        env.push_back("KAVO_PROFILE_DIR=" + m_path + "/profile");
        const std::vector<std::string> args = {binFolder() + "/kavo-host",
                                               m_path + "/page.html",
                                               "--headless",
                                               "--virtual-clock",
                                               "--run-for",
                                               std::to_string(seconds),
                                               "--trace",
                                               m_path + "/trace.txt"};
        // These arrays hold pointers into args and env, which must stay unchanged until the spawn;
        // both need a closing null pointer.
        std::vector<char*> argv, envp;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const auto& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Appending keeps the output of both visits in one file per stream.
        posix_spawn_file_actions_addopen(&actions, 1, (m_path + "/stdout.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (m_path + "/stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        pid_t pid = 0;
        const bool spawned =
            posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        int status = -1;
        // -1 stands for a process that never ran or could not be waited for; it cannot be mistaken
        // for an exit status, which is 0 to 255.
        if (!spawned || waitpid(pid, &status, 0) != pid)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    std::string m_path;
};

// Four load threads run throughout while six viewers watch U1 to U4 and then U5, two viewers per
// collector. Collector 1 dies during the first round and is back for the second, so what viewers 1
// and 4 could not send must arrive late. The stored rows are then counted per viewer and unit.
TEST(CollectorEndToEndPostgres, ThreeCollectorsOnOneDatabaseStoreEveryViewersUnitsOnce) {
    if (!std::filesystem::exists(binFolder() + "/KAVOPLAYERVER20.OCX"))
        GTEST_SKIP() << "the lecture control is not built";
    std::string reason;
    if (!databasesAvailable(reason))
        GTEST_SKIP() << reason;
    const std::string database = freshDatabase();
    constexpr int kCollectors = 3;
    constexpr int kViewers = 6;
    const std::vector<std::string> units = {"U1", "U2", "U3", "U4"};
    CollectProcess collectors[kCollectors];
    int ports[kCollectors];
    for (int c = 0; c < kCollectors; ++c) {
        // Port 0, the default, lets each collector pick its port; the numbers are kept because
        // collector 1 must come back on the same one.
        ASSERT_TRUE(collectors[c].start(database)) << collectors[c].errors();
        ports[c] = collectors[c].port();
    }

    // The load beside the viewers: reports of other users to every collector.
    std::atomic<bool> loading = true;
    std::vector<std::thread> load;
    for (int t = 0; t < 4; ++t)
        load.emplace_back([&, t] {
            // Replies are ignored, since requests to the killed collector can fail. n %
            // kCollectors goes round the ports 0, 1, 2, 0; the limit ends the loop even if the
            // flag is never cleared.
            for (int n = 0; loading && n < 100000; ++n)
                httpGet(ports[n % kCollectors],
                        "/rep.asp?" +
                            sampleQuery("load" + std::to_string(t) + "x" + std::to_string(n)));
        });

    std::vector<std::unique_ptr<ViewerFolder>> folders;
    for (int v = 0; v < kViewers; ++v)
        folders.push_back(std::make_unique<ViewerFolder>(v));
    // Runs all viewers at once and returns when the last has ended. Each thread uses only its own
    // folder.
    auto visitAll = [&](const std::vector<std::string>& pageUnits) {
        std::vector<std::thread> viewers;
        for (int v = 0; v < kViewers; ++v)
            viewers.emplace_back([&, v] {
                const std::string address =
                    "127.0.0.1:" + std::to_string(ports[v % kCollectors]) + "/rep.asp";
                // Three virtual seconds per unit and one more: 13 for four units, 4 for one.
                EXPECT_EQ(folders[std::size_t(v)]->visit(
                              reportingPage(address, "viewer" + std::to_string(v), pageUnits, 3),
                              3 * int(pageUnits.size()) + 1),
                          0);
            });
        for (std::thread& viewer : viewers)
            viewer.join();
    };
    // One collector is killed as the viewers start and comes back after their visit: its
    // viewers' reports wait in their outboxes meanwhile.
    std::thread killer([&] { collectors[1].kill9(); });
    // Runs alongside the kill, so whether a given report meets a live collector is left to timing.
    visitAll(units);
    killer.join();
    // The old port is needed: the pages for viewers 1 and 4 still take their address from
    // ports[1].
    ASSERT_TRUE(collectors[1].start(database, ports[1])) << collectors[1].errors();
    // A last unit for everyone: what waits in an outbox goes first.
    visitAll({"U5"});
    loading = false;
    for (std::thread& thread : load)
        thread.join();

    std::map<std::string, int> stored;
    std::size_t loadReports = 0;
    std::size_t waited = 0;
    for (const auto& row : storedReports(database)) {
        if (row.report.userId.starts_with("viewer")) {
            ++stored[row.report.userId + "/" + row.report.unitCode];
            waited += row.firstFailedAt ? 1 : 0;
        } else {
            ++loadReports;
        }
    }
    std::map<std::string, int> expected;
    for (int v = 0; v < kViewers; ++v)
        for (const char* unit : {"U1", "U2", "U3", "U4", "U5"})
            expected["viewer" + std::to_string(v) + "/" + unit] = 1;
    // 30 entries, 6 viewers by 5 units. Comparing whole maps catches a lost unit (no entry), a
    // doubled one (count 2) and an unexpected one.
    EXPECT_EQ(stored, expected);
    EXPECT_GT(loadReports, 100u);
    // Without a delayed report the kill would have interrupted nothing, and the counts above would
    // say little about recovery.
    EXPECT_GT(waited, 0u) << "no report waited in an outbox";
}

} // namespace
} // namespace kavo::test
