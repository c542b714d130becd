// The lecture control (in kavo-host) reporting to kavo-collect on SQLite: across a collector
// that stops and comes back, one killed between its commit and its answer, and a full disk,
// the database ends up with each unit's report exactly once and the control's outbox keeps
// what was not stored.

#include "tests/collector/collect_process.h"
#include "tests/collector/http_probe.h"
#include "tests/collector/lecture_page.h"
#include "tests/collector/report_samples.h"
#include "tests/collector/stored_rows.h"
#include "tests/host/host_run.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace kavo::test {
namespace {

using namespace std::chrono_literals;

constexpr int kSecondsPerUnit = 3;

// Each test gets a folder holding the page, the control's profile with its outbox, and the
// database. visit() runs one host to its end; storedUnits() and waitingInOutbox() then show on
// which side each report is.
class CollectorEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(binFolder() + "/KAVOPLAYERVER20.OCX"))
            GTEST_SKIP() << "the lecture control is not built";
        m_database = m_folder.file("reports.db");
    }

    // Runs a page of `units` for `user` against the collector on `port`.
    HostResult visit(int port, const std::vector<std::string>& units,
                     const std::string& user = "kim01") {
        m_folder.write("page.html", reportingPage(address(port), user, units, kSecondsPerUnit));
        // For two units this is 2 * 3 + 1 = 7 virtual seconds.
        return m_folder.run({"page.html", "--headless", "--virtual-clock", "--run-for",
                             std::to_string(kSecondsPerUnit * int(units.size()) + 1)});
    }
    static std::string address(int port) {
        return "127.0.0.1:" + std::to_string(port) + "/rep.asp";
    }
    // How often each unit is stored.
    std::map<std::string, int> storedUnits() const {
        std::map<std::string, int> units;
        for (const auto& row : storedReports(m_database))
            ++units[row.report.unitCode];
        return units;
    }
    int waitingInOutbox() const {
        int waiting = 0;
        std::error_code ignored;
        const std::string outbox = m_folder.file("profile/KAVOPLAYERVER20.outbox");
        // The outbox folder may not exist yet; that counts as nothing waiting. Files with another
        // extension are left out.
        if (std::filesystem::exists(outbox))
            for (const auto& entry : std::filesystem::directory_iterator(outbox, ignored))
                waiting += entry.path().extension() == ".report" ? 1 : 0;
        return waiting;
    }

    HostFolder m_folder;
    std::string m_database;
};

// U1 and U2 are stored at once, U3 and U4 wait while the collector is down, and the visit for U5
// must deliver them as well.
TEST_F(CollectorEndToEnd, EachUnitIsStoredOnceAcrossACollectorThatStopsAndComesBack) {
    CollectProcess collector;
    ASSERT_TRUE(collector.start(m_database));
    const int port = collector.port();
    const HostResult first = visit(port, {"U1", "U2"});
    EXPECT_EQ(first.status, 0) << first.dump();

    EXPECT_EQ(collector.stop(), 0);
    const HostResult second = visit(port, {"U3", "U4"});
    EXPECT_EQ(second.status, 0) << second.dump();
    EXPECT_EQ(waitingInOutbox(), 2);

    // Same database and port, so the new process takes over the address the pages used before.
    ASSERT_TRUE(collector.start(m_database, port));
    const HostResult third = visit(port, {"U5"});
    EXPECT_EQ(third.status, 0) << third.dump();
    EXPECT_EQ(waitingInOutbox(), 0);
    EXPECT_EQ(storedUnits(),
              (std::map<std::string, int>{{"U1", 1}, {"U2", 1}, {"U3", 1}, {"U4", 1}, {"U5", 1}}));
    for (const auto& row : storedReports(m_database)) {
        EXPECT_EQ(row.report.userId, "kim01");
        // Only the two units sent while the collector was down carry a first failure.
        EXPECT_EQ(row.firstFailedAt.has_value(),
                  row.report.unitCode == "U3" || row.report.unitCode == "U4")
            << row.report.unitCode;
    }
}

// The delay holds the answer back after the commit. Killing the collector in between leaves the
// database with the report and the control without an answer, so the control sends it again and
// the collector must recognise it.
TEST_F(CollectorEndToEnd, AReportCommittedWhenTheCollectorIsKilledBeforeAnsweringIsStoredOnce) {
    CollectProcess collector;
    ASSERT_TRUE(collector.start(m_database, 0, {"--answer-delay", "10000"}));
    const int port = collector.port();
    m_folder.write("page.html", reportingPage(address(port), "kim01", {"U1"}, kSecondsPerUnit));
    int out = -1;
    // Started without waiting, unlike visit(), because the kill has to happen while the host still
    // runs.
    const pid_t host = m_folder.start({m_folder.file("page.html"), "--headless", "--virtual-clock",
                                       "--run-for", std::to_string(kSecondsPerUnit)},
                                      out);
    ASSERT_GT(host, 0);
    bool committed = false;
    // Polls for up to 500 * 20 ms = 10 s of sleep. Indexing the returned map gives 0 for a unit
    // not stored yet.
    for (int i = 0; i < 500 && !committed; ++i) {
        committed = storedUnits()["U1"] == 1;
        if (!committed)
            std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(committed) << "the report never reached the database";
    collector.kill9();
    int status = -1;
    waitpid(host, &status, 0);
    close(out);
    EXPECT_EQ(waitingInOutbox(), 1) << "the control did not keep the unanswered report";

    ASSERT_TRUE(collector.start(m_database, port));
    const HostResult next = visit(port, {"U2"});
    EXPECT_EQ(next.status, 0) << next.dump();
    EXPECT_EQ(waitingInOutbox(), 0);
    EXPECT_EQ(storedUnits(), (std::map<std::string, int>{{"U1", 1}, {"U2", 1}}));
    // U1 arrived twice but kept one row, which counts the one resend; U2 was stored the first
    // time.
    for (const auto& row : storedReports(m_database))
        EXPECT_EQ(row.resentCount, row.report.unitCode == "U1" ? 1 : 0) << row.report.unitCode;
}

// A small file system of the test's own (tmpfs; needs root), filled up while the collector runs.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& folder) : m_folder(folder) {
        std::filesystem::create_directories(folder);
        // geteuid() is checked first, so mount() is tried by root only. A failure leaves m_mounted
        // false, and the test skips.
        m_mounted =
            geteuid() == 0 && mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=2m,mode=0700") == 0;
    }
    ~SmallDisk() {
        // MNT_DETACH takes the mount out of the tree even while files on it are open.
        if (m_mounted)
            umount2(m_folder.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    // Writes a filler file until the file system is full.
    void fill() {
        std::ofstream filler(m_folder + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        // The flush sends each block to the file system at once, so a full disk ends the loop here
        // instead of staying hidden in the stream's buffer. 2 MiB take at most 512 such blocks.
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }
    void free() { std::filesystem::remove(m_folder + "/filler"); }

private:
    std::string m_folder;
    bool m_mounted = false;
};

TEST_F(CollectorEndToEnd, AFullDiskIsAnswered503AndTheControlKeepsTheReport) {
    // Declared before the collector, so it is destroyed after it: the process is gone before its
    // disk is unmounted.
    SmallDisk disk(m_folder.file("disk"));
    if (!disk.mounted())
        GTEST_SKIP() << "a small file system needs root and tmpfs";
    const std::string database = m_folder.file("disk/reports.db");
    CollectProcess collector;
    ASSERT_TRUE(collector.start(database));
    const int port = collector.port();
    disk.fill();
    // The database's last free pages go, then every commit fails.
    int status = 200;
    // The first reply other than 200 ends the loop; 2000 is the limit if the disk never fills.
    for (int n = 0; n < 2000 && status == 200; ++n)
        status = httpGet(port, "/rep.asp?" + sampleQuery("fill" + std::to_string(n))).status;
    ASSERT_EQ(status, 503);

    const HostResult full = visit(port, {"U1"});
    EXPECT_EQ(full.status, 0) << full.dump();
    EXPECT_EQ(waitingInOutbox(), 1) << "the control dropped a report the collector did not store";

    // With room again, the visit for U2 must deliver the waiting U1 too.
    disk.free();
    const HostResult freed = visit(port, {"U2"});
    EXPECT_EQ(freed.status, 0) << freed.dump();
    EXPECT_EQ(waitingInOutbox(), 0);
    EXPECT_EQ(collector.stop(), 0) << "the collector did not stay up";
    std::map<std::string, int> units;
    // The filling reports are in the same database, so only visit()'s default user is counted.
    // storedUnits() reads m_database, not this one.
    for (const auto& row : storedReports(database))
        if (row.report.userId == "kim01")
            ++units[row.report.unitCode];
    EXPECT_EQ(units, (std::map<std::string, int>{{"U1", 1}, {"U2", 1}}));
}

} // namespace
} // namespace kavo::test
