// The outbox and the delivery round against a site on 127.0.0.1 that is down, then up, or
// failing: what is kept, what is sent, in which order, and that damaged files, two processes
// at once and the bound lose nothing sound.
#include "status/outbox_lock.h"
#include "status/outbox_record.h"
#include "status/report_outbox.h"
#include "status/report_round.h"

#include "tests/status/report_site.h"
#include "tests/support/child_process.h"
#include "tests/support/output_dir.h"

#include "platform/win32.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;
using namespace kavo::status;

namespace {

// Runs delivery rounds over an outbox folder of its own for each fixture test, then compares three
// things: the round's result, the requests a local ReportSite recorded and the reports still
// waiting. The fixture helpers build a new outbox object on every call, so what passes from one
// step to the next is what lies on disk. A test makes deliveries fail or adds records directly,
// then runs a round with or without a report of its own. The two-process test starts this same
// binary again, filtered to the disabled child test, and hands it the folder and address through
// the environment.
constexpr char kChildFolder[] = "KAVO_OUTBOX_CHILD_FOLDER";
constexpr char kChildAddress[] = "KAVO_OUTBOX_CHILD_ADDRESS";
// Has to outlast a whole round of another process: in the two-process test one child may wait
// while the other sends all 20 waiting reports and its own.
constexpr std::chrono::milliseconds kLockWait{10000};

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened reads as an empty
// string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so the file is flushed and closed before the function returns and the
// outbox can read it at once.
void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class OutboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = kavo::test::outputDir() / "outbox" / info->name();
        // Cleared before the test and not after it, so a failed run leaves its files to look at.
        // The folder is not created here, which the test that expects no outbox relies on.
        fs::remove_all(m_folder);
        // With a proxy set in the developer's environment the requests could go there instead of
        // straight to 127.0.0.1.
        unsetenv("http_proxy");
        unsetenv("no_proxy");
        // The timeouts outlive the test object, so TearDown puts them back with an empty value.
        kavo::inet::setTimeouts({2000, 4000});
    }
    void TearDown() override { kavo::inet::setTimeouts({}); }

    ReportOutbox outbox() const { return ReportOutbox(m_folder); }
    // One round: the waiting reports first, then this one, which is kept if it fails in a way that
    // a later try could mend.
    RoundResult deliver(const std::string& address, const std::string& query) {
        return ReportRound(outbox(), kLockWait).deliver(PendingReport{address, query});
    }
    // A round without a report of its own, so only what already waits is sent.
    RoundResult retry() { return ReportRound(outbox(), kLockWait).deliver(std::nullopt); }
    // Keeps the order in which the outbox hands the reports out, so comparing with a list checks
    // the order as well as the content.
    std::vector<std::string> waitingQueries() const {
        std::vector<std::string> found;
        for (const WaitingReport& waiting : outbox().waiting())
            found.push_back(waiting.record.query);
        return found;
    }
    static std::string address(int port) { return "127.0.0.1:" + std::to_string(port) + "/r"; }

    fs::path m_folder;
};

TEST(OutboxRecordText, ARecordReadsBackAsItWasWritten) {
    const OutboxRecord record{"lms.example:8080/rep.asp", "ID=kim%B0%A1&ET=12&T10=0", 1766098215};
    const auto text = outbox_record_text::write(record);
    ASSERT_TRUE(text);
    EXPECT_EQ(outbox_record_text::read(*text), record);
    EXPECT_FALSE(outbox_record_text::write({"a/r", "ID=a\nb", 1}));
    EXPECT_FALSE(outbox_record_text::write({"a/r\r", "ID=a", 1}));
}

// A file cut anywhere, or with any one byte changed, is not read as a report.
TEST(OutboxRecordText, EveryCutAndEveryChangedByteReadsAsDamaged) {
    const std::string text = *outbox_record_text::write({"127.0.0.1:80/r", "ID=x&ET=3", 42});
    for (std::size_t length = 0; length < text.size(); ++length)
        EXPECT_FALSE(outbox_record_text::read(text.substr(0, length))) << length;
    for (std::size_t at = 0; at < text.size(); ++at) {
        std::string changed = text;
        changed[at] = char(changed[at] ^ 0x01);
        EXPECT_FALSE(outbox_record_text::read(changed)) << at;
    }
    EXPECT_FALSE(outbox_record_text::read(text + "x"));
    EXPECT_FALSE(outbox_record_text::read(std::string(4096, '\0')));
}

// A record whose lines are sound but not as a record is written (a number spelled another
// way), with a check that matches, is not read either: a record has one text.
TEST(OutboxRecordText, OnlyTheTextARecordIsWrittenAsReads) {
    const auto withCheck = [](const std::string& body) {
        std::uint32_t hash = 2166136261u;
        for (unsigned char byte : body)
            hash = (hash ^ byte) * 16777619u;
        char check[16];
        std::snprintf(check, sizeof check, "%08x", hash);
        return body + "check " + check + "\n";
    };
    const std::string tail = "address 127.0.0.1:80/r\nquery ID=a\n";
    EXPECT_TRUE(outbox_record_text::read(withCheck("kavo-report 1\nfailed 7\n" + tail)));
    for (const char* failed : {"-0", "007", "+7", " 7", "7 ", "", "0x7"})
        EXPECT_FALSE(outbox_record_text::read(
            withCheck("kavo-report 1\nfailed " + std::string(failed) + "\n" + tail)))
            << failed;
    // No record holds a carriage return (none is written), in either value.
    EXPECT_FALSE(outbox_record_text::read(
        withCheck("kavo-report 1\nfailed 7\naddress 127.0.0.1:80/r\r\nquery ID=a\n")));
    EXPECT_FALSE(outbox_record_text::read(
        withCheck("kavo-report 1\nfailed 7\naddress 127.0.0.1:80/r\nquery ID=\ra\n")));
}

TEST_F(OutboxTest, TheOutboxLivesBesideTheProfile) {
    // The profile's extension is replaced, not appended to, so each profile name has its own
    // outbox folder.
    EXPECT_EQ(ReportOutbox::folderBeside("/home/u/.config/kavo/KAVOPLAYERVER20.ini"),
              fs::path("/home/u/.config/kavo/KAVOPLAYERVER20.outbox"));
}

TEST_F(OutboxTest, AReportThatFailsWhileTheSiteIsDownArrivesFirstWhenItIsUp) {
    // Nothing listens on this port yet. The site below is opened on the same number, so one
    // address is first down and then up.
    const int port = freePort();
    const RoundResult down = deliver(address(port), "ID=first");
    EXPECT_EQ(down.current, ReportDelivery::SendFailed);
    EXPECT_TRUE(down.currentKept);
    EXPECT_EQ(waitingQueries(), (std::vector<std::string>{"ID=first"}));

    ReportSite site(port);
    // The round sends ID=first before its own report. Only the waiting one counts as resent, hence
    // 1 for two requests.
    const RoundResult up = deliver(address(port), "ID=second");
    EXPECT_EQ(up.current, ReportDelivery::Sent);
    EXPECT_FALSE(up.currentKept);
    EXPECT_EQ(up.resent, 1u);
    const auto requests = site.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].line, "GET /r?ID=first HTTP/1.1");
    EXPECT_EQ(requests[1].line, "GET /r?ID=second HTTP/1.1");
    // The report sent again says since when it waited; the current one is as it always is.
    EXPECT_EQ(requests[0].resent.size(), std::string("2026-12-18T22:50:15Z").size());
    // The time depends on the run, so only the shape is compared: 20 characters with a Z at the
    // end.
    EXPECT_EQ(requests[0].resent.back(), 'Z');
    EXPECT_EQ(requests[1].resent, "");
    EXPECT_TRUE(waitingQueries().empty());
    // Nothing is sent twice.
    retry();
    EXPECT_EQ(site.requests().size(), 2u);
}

// 5xx: the server failed and may take it later. Any other answer is an arrived report.
TEST_F(OutboxTest, AServerErrorIsKeptAndAClientErrorIsNot) {
    ReportSite site;
    site.answerWith(503);
    const RoundResult unavailable = deliver(address(site.port()), "ID=a");
    EXPECT_EQ(unavailable.current, ReportDelivery::ServerError);
    EXPECT_TRUE(unavailable.currentKept);
    EXPECT_FALSE(report_request::showsSendError(unavailable.current));

    site.answerWith(404);
    const RoundResult missing = deliver(address(site.port()), "ID=b");
    EXPECT_EQ(missing.current, ReportDelivery::Sent);
    EXPECT_FALSE(missing.currentKept);
    EXPECT_EQ(site.queries(), (std::vector<std::string>{"ID=a", "ID=a", "ID=b"}));
    EXPECT_TRUE(waitingQueries().empty());
}

TEST_F(OutboxTest, TheFirstFailureStopsTheRoundAndKeepsTheRestInOrder) {
    ReportSite site;
    site.answerWith(500);
    deliver(address(site.port()), "ID=1");
    deliver(address(site.port()), "ID=2");
    // ID=1 fails again at the head of this round, so ID=3 is stored without having been tried.
    // That is why currentReached is false while current carries the ServerError that ID=1 met.
    const RoundResult stopped = deliver(address(site.port()), "ID=3");
    // Each round tried only the oldest.
    EXPECT_EQ(site.queries(), (std::vector<std::string>{"ID=1", "ID=1", "ID=1"}));
    EXPECT_FALSE(stopped.currentReached);
    EXPECT_TRUE(stopped.currentKept);
    EXPECT_EQ(stopped.current, ReportDelivery::ServerError);
    EXPECT_EQ(waitingQueries(), (std::vector<std::string>{"ID=1", "ID=2", "ID=3"}));

    site.answerWith(200);
    const RoundResult all = retry();
    EXPECT_EQ(all.resent, 3u);
    // Three failed tries of ID=1, one in each earlier round, then the three that arrived in this
    // one.
    EXPECT_EQ(site.queries(),
              (std::vector<std::string>{"ID=1", "ID=1", "ID=1", "ID=1", "ID=2", "ID=3"}));
    EXPECT_TRUE(waitingQueries().empty());
}

// A site gone for good holds back only its own reports.
TEST_F(OutboxTest, AFailedServerDoesNotHoldBackTheReportsOfAnother) {
    ReportSite live;
    const std::string gone = "127.0.0.1:" + std::to_string(freePort()) + "/r";
    // The two addresses alternate, so a round that stopped at the first failure would never get to
    // live1, and one that lost the order would show it in the queries.
    ASSERT_TRUE(outbox().add({gone, "ID=gone1", 1}));
    ASSERT_TRUE(outbox().add({address(live.port()), "ID=live1", 2}));
    ASSERT_TRUE(outbox().add({gone, "ID=gone2", 3}));
    ASSERT_TRUE(outbox().add({address(live.port()), "ID=live2", 4}));
    const RoundResult round = deliver(address(live.port()), "ID=live3");
    EXPECT_EQ(round.current, ReportDelivery::Sent);
    // Counts live1 and live2. live3 is the round's own report, and the two for the dead address
    // stay in their order.
    EXPECT_EQ(round.resent, 2u);
    EXPECT_EQ(live.queries(), (std::vector<std::string>{"ID=live1", "ID=live2", "ID=live3"}));
    EXPECT_EQ(waitingQueries(), (std::vector<std::string>{"ID=gone1", "ID=gone2"}));
    // Without a report of its own, a round tells the failure that stopped it.
    EXPECT_EQ(retry().current, ReportDelivery::SendFailed);
}

TEST_F(OutboxTest, AReportThatCanNeverBeSentIsNotKeptAndDoesNotBlockOthers) {
    // The blank in the query is not encoded. No later try could change that, so the report is
    // dropped instead of kept; the same holds for an address without a host below.
    const RoundResult refused = deliver("127.0.0.1:1/r", "ID=a b");
    EXPECT_EQ(refused.current, ReportDelivery::Refused);
    EXPECT_FALSE(refused.currentKept);
    const RoundResult noHost = deliver("report.asp", "ID=a");
    EXPECT_EQ(noHost.current, ReportDelivery::NotConnected);
    EXPECT_FALSE(noHost.currentKept);
    EXPECT_TRUE(outbox().waiting().empty());

    // One that got in all the same (written by hand) is dropped on the way.
    ReportSite site;
    // add takes the record without judging its query, so the round itself has to recognise a
    // report that can never go and remove it. Otherwise it would sit ahead of the others for good.
    ASSERT_TRUE(outbox().add({"127.0.0.1:1/r", "ID=a b", 1}));
    ASSERT_TRUE(outbox().add({address(site.port()), "ID=sound", 2}));
    const RoundResult round = retry();
    EXPECT_EQ(round.resent, 1u);
    EXPECT_EQ(site.queries(), (std::vector<std::string>{"ID=sound"}));
    EXPECT_TRUE(waitingQueries().empty());
}

TEST_F(OutboxTest, ARetryWithNothingWaitingMakesNoOutbox) {
    // Sent is also the result of a round that had nothing to send, so callers cannot read it as
    // proof of a request.
    EXPECT_EQ(retry().current, ReportDelivery::Sent);
    EXPECT_FALSE(fs::exists(m_folder));
}

// Files cut short, overwritten with garbage, empty or huge are set aside; every sound report
// beside them still goes, in order.
TEST_F(OutboxTest, DamagedFilesAreSetAsideAndTheSoundOnesDelivered) {
    ReportSite site;
    ASSERT_TRUE(outbox().add({address(site.port()), "ID=1", 1}));
    ASSERT_TRUE(outbox().add({address(site.port()), "ID=2", 2}));
    auto files = outbox().waiting();
    ASSERT_EQ(files.size(), 2u);
    const std::string sound = readFile(files[0].file);
    // The damaged files take the stem of the oldest report plus a suffix, so they look like outbox
    // files and lie among the sound ones.
    const std::string name = files[0].file.stem().string();
    writeFile(m_folder / (name + "a-torn.report"), sound.substr(0, sound.size() / 2));
    writeFile(m_folder / (name + "b-garbage.report"), "\x89PNG\r\n\x1a\n\xff\xfe garbage");
    writeFile(m_folder / (name + "c-empty.report"), "");
    writeFile(m_folder / (name + "d-huge.report"), std::string(1 << 20, 'k'));
    writeFile(m_folder / (name + "e-unfinished.tmp"), sound.substr(0, 10));
    // Added once the damaged files are there, to show that they do not keep a new report from
    // being stored.
    ASSERT_TRUE(outbox().add({address(site.port()), "ID=3", 3}));

    const RoundResult round = deliver(address(site.port()), "ID=4");
    // ID=1, ID=2 and ID=3. Files set aside are not counted.
    EXPECT_EQ(round.resent, 3u);
    EXPECT_EQ(site.queries(), (std::vector<std::string>{"ID=1", "ID=2", "ID=3", "ID=4"}));
    EXPECT_TRUE(waitingQueries().empty());
    // The suffix is appended to the full name. The extension is then no longer .report, and the
    // content stays on disk.
    for (const char* kept : {"a-torn", "b-garbage", "c-empty", "d-huge"})
        EXPECT_TRUE(fs::exists(m_folder / (name + kept + ".report.damaged"))) << kept;
    // A temporary file is left to its writer until it is old.
    EXPECT_TRUE(fs::exists(m_folder / (name + "e-unfinished.tmp")));
}

TEST_F(OutboxTest, BeyondTheBoundTheOldestAreDroppedAndDebugOutputSaysSo) {
    // Each case passes one limit and stays under the other. With 53 queries of 40 KB, 52 would
    // still take 2080 KB, more than the 2048 KB of 2 MB, so two must go to leave 51.
    struct Bound {
        const char* name;
        std::size_t reports;
        std::size_t queryBytes;
        std::size_t dropped;
    } bounds[] = {{"count", ReportOutbox::kMaxReports + 2, 8, 2},
                  // 40 KB each: 51 fit in 2 MB.
                  {"bytes", 53, 40 * 1024, 2}};
    // The line about dropped reports is read from stderr further down, and this variable switches
    // such output on.
    setenv("KAVO_DEBUG", "1", 1);
    for (const Bound& bound : bounds) {
        fs::remove_all(m_folder);
        const int port = freePort();
        ::testing::internal::CaptureStderr();
        for (std::size_t n = 0; n < bound.reports; ++n) {
            std::string query = "ID=" + std::to_string(n) + "&X=";
            // queryBytes counts the filler alone; it is added to the length of the prefix that
            // tells the reports apart.
            query.resize(bound.queryBytes + query.size(), 'x');
            // All but the last are added directly and the last goes through a failing round, so
            // the excess is dropped in one go and the message names both reports together.
            if (n + 1 < bound.reports)
                ASSERT_TRUE(outbox().add({address(port), query, std::int64_t(n)}));
            else
                deliver(address(port), query); // fails and keeps it: the bound applies
        }
        const std::string debug = ::testing::internal::GetCapturedStderr();
        const auto waiting = outbox().waiting();
        ASSERT_EQ(waiting.size(), bound.reports - bound.dropped) << bound.name;
        // With 0 and 1 dropped the oldest is ID=2&, five characters. The & keeps ID=20 from
        // passing for it.
        EXPECT_EQ(waiting.front().record.query.substr(0, 5),
                  "ID=" + std::to_string(bound.dropped) + "&")
            << bound.name;
        EXPECT_NE(debug.find("Report outbox: full (at most 500 reports or 2 MB); dropped the " +
                             std::to_string(bound.dropped) + " oldest\n"),
                  std::string::npos)
            << bound.name << ": " << debug;
    }
    unsetenv("KAVO_DEBUG");
}

// A report kept after the wall clock stepped back (here: one kept "in the future") still
// comes after the reports kept before it.
TEST_F(OutboxTest, OrderSurvivesTheClockSteppingBack) {
    ASSERT_TRUE(outbox().add({address(1), "ID=now", 1}));
    const auto kept = outbox().waiting();
    ASSERT_EQ(kept.size(), 1u);
    // The same report, as a clock one hour ahead named it; the clock has now stepped back.
    const long long ahead = std::stoll(kept[0].file.filename().string().substr(0, 16)) + 3600000;
    char name[64];
    std::snprintf(name, sizeof name, "%016lld-1-000000.report", ahead);
    fs::rename(kept[0].file, m_folder / name);
    ASSERT_TRUE(outbox().add({address(1), "ID=after-the-step", 2}));
    ASSERT_TRUE(outbox().add({address(1), "ID=later", 3}));
    EXPECT_EQ(waitingQueries(),
              (std::vector<std::string>{"ID=now", "ID=after-the-step", "ID=later"}));
}

// Whatever stands where the lock file belongs, the lock is taken on a regular file of the
// folder itself, and nothing outside the folder is made or changed.
TEST_F(OutboxTest, ALockEntryThatIsNotARegularFileIsReplaced) {
    const fs::path outside = m_folder.parent_path() / (m_folder.filename().string() + "-outside");
    struct Entry {
        const char* name;
        void (*make)(const fs::path& lock, const fs::path& outside);
    } entries[] = {
        {"a folder",
         [](const fs::path& lock, const fs::path&) { fs::create_directories(lock / "x"); }},
        {"a dangling link",
         [](const fs::path& lock, const fs::path& outside) { fs::create_symlink(outside, lock); }},
        {"a link to a file",
         [](const fs::path& lock, const fs::path& outside) {
             writeFile(outside, "keep");
             fs::create_symlink(outside, lock);
         }},
        {"a pipe",
         [](const fs::path& lock, const fs::path&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }},
    };
    for (const Entry& entry : entries) {
        fs::remove_all(m_folder);
        fs::remove(outside);
        fs::create_directories(m_folder);
        const fs::path lock = m_folder / "lock";
        entry.make(lock, outside);
        {
            const OutboxLock taken(m_folder, std::chrono::milliseconds(100));
            EXPECT_TRUE(taken.held()) << entry.name;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock))) << entry.name;
            // Taken for real: a second holder has to wait.
            EXPECT_FALSE(OutboxLock(m_folder, std::chrono::milliseconds(50)).held()) << entry.name;
        }
        EXPECT_TRUE(!fs::exists(outside) || readFile(outside) == "keep") << entry.name;
    }
    fs::remove(outside);
}

// Two processes that deliver at the same moment take turns: each waiting report arrives
// once, and each process's own report too.
TEST_F(OutboxTest, TwoProcessesAtOnceSendEachWaitingReportOnce) {
    constexpr int kWaiting = 20;
    ReportSite site;
    // Slow answers stretch each round, so the two children really overlap.
    site.delayAnswers(20);
    for (int n = 0; n < kWaiting; ++n)
        ASSERT_TRUE(outbox().add({address(site.port()), "ID=w" + std::to_string(n), n}));
    // Set before the spawns, because the children read both values from the environment they
    // inherit.
    setenv(kChildFolder, m_folder.c_str(), 1);
    setenv(kChildAddress, address(site.port()).c_str(), 1);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // The child test is disabled so that an ordinary run skips it; the first flag lifts that and
    // the filter leaves nothing else to run.
    const std::vector<std::string> child{self, "--gtest_also_run_disabled_tests",
                                         "--gtest_filter=DISABLED_OutboxChild.*"};
    // Both are started before either is waited for. Reaping the first in between would run them
    // one after the other and test nothing.
    const pid_t first = kavo::test::spawn(child);
    const pid_t second = kavo::test::spawn(child);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(kavo::test::reap(first, std::chrono::seconds(60)), 0);
    EXPECT_EQ(kavo::test::reap(second, std::chrono::seconds(60)), 0);
    unsetenv(kChildFolder);
    unsetenv(kChildAddress);

    const auto queries = site.queries();
    // 20 waiting reports and one from each child make 22. As many distinct queries as requests
    // means that none was sent twice.
    EXPECT_EQ(queries.size(), std::size_t(kWaiting + 2));
    const std::set<std::string> distinct(queries.begin(), queries.end());
    EXPECT_EQ(distinct.size(), queries.size());
    for (int n = 0; n < kWaiting; ++n)
        EXPECT_TRUE(distinct.count("ID=w" + std::to_string(n))) << n;
    // The rest of the query is the child's process id, so only the prefix is compared.
    EXPECT_EQ(std::count_if(queries.begin(), queries.end(),
                            [](const std::string& q) { return q.rfind("ID=child", 0) == 0; }),
              2);
    EXPECT_TRUE(waitingQueries().empty());
}

// The child of the test above: one round with a report of its own.
TEST(DISABLED_OutboxChild, DeliversOneRound) {
    const char* folder = std::getenv(kChildFolder);
    const char* address = std::getenv(kChildAddress);
    // Both values come from the parent, so running this test by hand without them fails here.
    ASSERT_TRUE(folder && address);
    const RoundResult result =
        ReportRound(ReportOutbox(folder), kLockWait)
            .deliver(PendingReport{address, "ID=child" + std::to_string(::getpid())});
    // Holds for the child that had to wait its turn as well: waiting must not cost it its own
    // report.
    EXPECT_EQ(result.current, ReportDelivery::Sent);
}

} // namespace
