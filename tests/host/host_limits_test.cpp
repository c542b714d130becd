// What a page's script may take of the container: its time (calls into controls included),
// the run's end while the page still loads, and the depth of scripts entered from inside calls.
// These run on real time, with small budgets.

#include "host_fixture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using kavo::test::HostResult;
using kavo::test::HostTest;
using kavo::test::kLectureControl;
using kavo::test::kTestControl;
using kavo::test::object;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

bool lectureControlBuilt() {
    return std::filesystem::exists(kavo::test::binFolder() + "/KAVOPLAYERVER20.OCX");
}

// The seconds of a trace line ("1.234 error ...").
double secondsOf(const std::string& line) {
    return std::stod(line.substr(0, line.find(' ')));
}

std::string traceLineWith(const HostResult& r, const std::string& part) {
    int at = r.find(part);
    return at < 0 ? std::string() : r.trace[std::size_t(at)];
}

// A script of the lecture control's page that calls `call` in a loop until it is stopped.
std::string callingLoop(const std::string& call) {
    return object("p", kLectureControl, 640, 480) + R"JS(<script>
var s = new Array(65537).join("x");
console.log("looping");
for (;;) )JS" +
           call + ";\n</script>\n";
}

struct LoopCase {
    const char* name;
    const char* call;
};

const LoopCase kCallLoops[] = {
    {"labels", R"(p.SetCtrlName("a", "b", "c", "d"))"},
    {"bookmarks", R"(p.BMarkList("1", "2", "3", "4", "5", "6", "7", "8", "9", "10"))"},
    {"lecture texts of 64 KB, appended", "p.SetLectureInfo(s, s, s)"},
};

// kavo-host started on a page of the folder on real time; its trace is `name`.trace.
struct Running {
    pid_t pid = -1;
    int out = -1;
    std::string trace;
};

Running startPage(const kavo::test::HostFolder& folder, const std::string& name,
                  const std::string& page, std::vector<std::string> extra) {
    folder.write(name + ".html", page);
    Running run;
    run.trace = folder.file(name + ".trace");
    std::vector<std::string> args{folder.file(name + ".html"), "--headless", "--trace", run.trace};
    args.insert(args.end(), extra.begin(), extra.end());
    run.pid = folder.start(args, run.out);
    return run;
}

bool traceHas(const std::string& path, const std::string& part) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

// Waits for the process to end, at most `patience` (then kills it); whether it ended by itself.
bool endsWithin(Running& run, Clock::duration patience) {
    auto until = Clock::now() + patience;
    int status = 0;
    bool ended = false;
    while (!(ended = waitpid(run.pid, &status, WNOHANG) == run.pid) && Clock::now() < until)
        std::this_thread::sleep_for(milliseconds(10));
    if (!ended) {
        kill(run.pid, SIGKILL);
        waitpid(run.pid, &status, 0);
    }
    close(run.out);
    return ended;
}

} // namespace

TEST_F(HostTest, TimeInsideControlCallsCountsTowardTheScriptBudget) {
    if (!lectureControlBuilt())
        GTEST_SKIP() << "the lecture control is not built";
    constexpr double kBudget = 0.3;
    for (const LoopCase& c : kCallLoops) {
        auto started = Clock::now();
        m_folder.write("page.html", callingLoop(c.call));
        HostResult r = m_folder.run(
            {"page.html", "--headless", "--script-timeout", "300", "--run-for", "0.8"});
        auto took = Clock::now() - started;
        std::string begun = traceLineWith(r, " log looping");
        std::string stopped = traceLineWith(r, "RangeError: execution timeout");
        ASSERT_FALSE(begun.empty()) << c.name << "\n" << r.dump();
        ASSERT_FALSE(stopped.empty()) << c.name << "\n" << r.dump();
        // Within the budget and 100 ms; a loaded machine is given as much again.
        EXPECT_LT(secondsOf(stopped) - secondsOf(begun), kBudget + 0.2) << c.name << "\n"
                                                                        << r.dump();
        EXPECT_LT(took, std::chrono::seconds(5)) << c.name;
    }
}

TEST_F(HostTest, AStopSignalStopsTheRunningScriptWhateverItIsDoing) {
    if (!lectureControlBuilt())
        GTEST_SKIP() << "the lecture control is not built";
    // A minute of budget each: only the signal stops them. The last waits in a control's
    // message box for an answer that would come much later.
    m_folder.write("late-ok.txt", "@100 ok\n");
    std::vector<std::pair<std::string, Running>> runs;
    for (const LoopCase& c : kCallLoops)
        runs.emplace_back(c.name, startPage(m_folder, "loop" + std::to_string(runs.size()),
                                            callingLoop(c.call), {"--script-timeout", "60000"}));
    runs.emplace_back(
        "a message box",
        startPage(m_folder, "box",
                  object("t", kTestControl) + "<script>console.log('looping');\n"
                                              "for (;;) t.Warn('wait');</script>",
                  {"--script-timeout", "60000", "--input", m_folder.file("late-ok.txt")}));
    auto until = Clock::now() + std::chrono::seconds(10);
    for (auto& [name, run] : runs) {
        ASSERT_GT(run.pid, 0) << name;
        while (!traceHas(run.trace, " log looping") && Clock::now() < until)
            std::this_thread::sleep_for(milliseconds(10));
    }
    std::this_thread::sleep_for(milliseconds(300)); // well inside the loops
    for (auto& [name, run] : runs)
        kill(run.pid, SIGTERM);
    auto signalled = Clock::now();
    for (auto& [name, run] : runs) {
        // Within a second; a loaded machine is given as much again.
        EXPECT_TRUE(endsWithin(run, signalled + std::chrono::seconds(2) - Clock::now())) << name;
        EXPECT_TRUE(traceHas(run.trace, " close")) << name;
    }
}

TEST_F(HostTest, TheRunsEndStopsAPageThatIsStillLoading) {
    // Five blocks that would each spin for three seconds, with a second to run.
    std::string page =
        "<script for=\"window\" event=\"onunload\">console.log('unload');</script>\n";
    for (int i = 0; i < 5; ++i)
        page += "<script>console.log('block " + std::to_string(i) + "'); for (;;) {}</script>\n";
    m_folder.write("page.html", page);
    auto started = Clock::now();
    HostResult r =
        m_folder.run({"page.html", "--headless", "--script-timeout", "3000", "--run-for", "1"});
    EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(2500)) << r.dump();
    std::string stopped = traceLineWith(r, "error page.html:2: RangeError: execution timeout");
    ASSERT_FALSE(stopped.empty()) << r.dump();
    EXPECT_LT(secondsOf(stopped), 1.5) << r.dump();
    EXPECT_FALSE(r.mentions("log block 1")) << r.dump();
    int unload = r.find(" log unload");
    EXPECT_TRUE(unload >= 0 && unload < r.find(" close")) << r.dump();

    // A page whose server takes the connection and never answers.
    int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    getsockname(silent, reinterpret_cast<sockaddr*>(&a), &size);
    std::string url = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/page.html";
    started = Clock::now();
    HostResult fetch = m_folder.run({url, "--headless", "--run-for", "1"});
    close(silent);
    EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(2500)) << fetch.dump();
    EXPECT_EQ(fetch.status, 1) << fetch.dump();
    EXPECT_NE(fetch.err.find(url + ": the run has ended"), std::string::npos) << fetch.dump();
}

TEST_F(HostTest, ScriptsEnteredFromInsideCallsNestAtMost64Deep) {
    // Setting the title fires TitleChanged from inside the call, whose handler sets it again.
    HostResult r = runPage(object("t", kTestControl) + R"JS(
<script for="t" event="TitleChanged(title)">
++depth; t.SetTitle("again");
</script>
<script>
var depth = 0;
t.SetTitle("first");
console.log("depth", depth);
</script>)JS",
                           {"--run-for", "1"});
    EXPECT_EQ(r.status, 1) << r.dump();
    EXPECT_TRUE(r.has("0.000 error page.html:4: RangeError: scripts nested more than 64 deep"))
        << r.dump();
    EXPECT_TRUE(r.has("0.000 log depth 63")) << r.dump();
    EXPECT_TRUE(r.has("1.000 destroy t")) << r.dump();
}

TEST_F(HostTest, ModalUiWaitingForItsAnswerDoesNotSpendTheBudget) {
    m_folder.write("input.txt", "@0.8 ok\n");
    m_folder.write("page.html",
                   object("t", kTestControl) +
                       "<script>t.Warn('answer me'); console.log('went on');</script>");
    HostResult r = m_folder.run({"page.html", "--headless", "--script-timeout", "300", "--input",
                                 "input.txt", "--run-for", "1.5"});
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.mentions(" log went on")) << r.dump();
}

TEST_F(HostTest, APageHoldsAtMost64Objects) {
    std::string objects;
    for (int i = 0; i < 66; ++i)
        objects += object("o" + std::to_string(i), kTestControl, 8, 8);
    HostResult r = runPage(objects + R"JS(<script>
document.write('<object id="late" classid="progid:Kavo.HostTest.1"></object>');
</script>
<script>
console.log('ran', typeof o63.Add, o63.readyState, typeof o64.Add, o64.readyState, late.readyState);
</script>)JS");
    EXPECT_EQ(r.status, 1) << r.dump();
    EXPECT_TRUE(r.mentions(" create o63 ")) << r.dump();
    EXPECT_FALSE(r.mentions(" create o64 ")) << r.dump();
    EXPECT_TRUE(r.has("0.000 fail page.html:65: the object o64 (Kavo.HostTest.1) cannot be "
                      "created: a page holds at most 64 objects"))
        << r.dump();
    EXPECT_TRUE(r.mentions("the object late (Kavo.HostTest.1) cannot be created: a page holds at "
                           "most 64 objects"))
        << r.dump();
    EXPECT_TRUE(r.has("0.000 log ran function 4 undefined 0 0")) << r.dump();
}
