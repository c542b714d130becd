// kavo-host against what a careless site or an attacker hands it: devices and endless files
// as pages and scripts, script files outside the page's folder, absurd numbers on the command
// line, an object named after the window, page timers that outlast the page, and reports
// with control characters.

#include "host_fixture.h"

#include "host/report_sink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using kavo::test::HostResult;
using kavo::test::HostTest;
using kavo::test::kTestControl;
using kavo::test::object;

TEST_F(HostTest, DevicesAndOversizedFilesAreNotReadAsPagesScriptsOrInput) {
    // /dev/zero never reaches an end of file, so a host that simply read it would not come back.
    HostResult zero = m_folder.run({"/dev/zero", "--headless"});
    EXPECT_EQ(zero.status, 1) << zero.dump();
    EXPECT_NE(zero.err.find("/dev/zero: is not a regular file"), std::string::npos) << zero.dump();

    std::string big = m_folder.file("big.html");
    // The comma expression creates the file and yields its name; resize_file then extends it to
    // 16777217 bytes, one past the limit, without writing the contents.
    std::filesystem::resize_file((std::ofstream(big), big), 16 * 1024 * 1024 + 1);
    HostResult large = m_folder.run({big, "--headless"});
    EXPECT_EQ(large.status, 1) << large.dump();
    EXPECT_NE(large.err.find("big.html: larger than 16777216 bytes"), std::string::npos)
        << large.dump();

    // Opening a FIFO for reading normally blocks until a writer comes, and none does here. It lies
    // inside the folder, so it gets as far as the file type check, while zero.js is a link that
    // leads out of the folder and is refused for that.
    ASSERT_EQ(mkfifo(m_folder.file("fifo.js").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", m_folder.file("zero.js"));
    HostResult scripts = runPage("<script src=\"fifo.js\"></script>\n<script src=zero.js>"
                                 "</script>\n<script>console.log('page goes on');</script>");
    EXPECT_EQ(scripts.status, 1) << scripts.dump();
    EXPECT_TRUE(scripts.mentions("0.000 error page.html:1: script src \"fifo.js\": "))
        << scripts.dump();
    EXPECT_TRUE(scripts.mentions("is not a regular file")) << scripts.dump();
    EXPECT_TRUE(scripts.has("0.000 refuse page.html:2: script src \"zero.js\": outside the "
                            "page's folder"))
        << scripts.dump();
    // Neither failed script keeps the later block from running, though the exit status still
    // becomes 1.
    EXPECT_TRUE(scripts.has("0.000 log page goes on")) << scripts.dump();

    HostResult input = runPage("<p>", {"--input", "/dev/zero"});
    EXPECT_EQ(input.status, 1) << input.dump();
    EXPECT_NE(input.err.find("/dev/zero: is not a regular file"), std::string::npos);
}

TEST_F(HostTest, ScriptFilesComeOnlyFromThePagesFolderAndBelow) {
    std::filesystem::create_directories(m_folder.file("sub"));
    m_folder.write("sub/inside.js", "console.log('inside');");
    // Lands beside the test's folder, in its parent; the process id in the name keeps test
    // programs running at once apart. It is removed right after the run, before the checks.
    std::ofstream(m_folder.path() + "/../outside-" + std::to_string(getpid()) + ".js")
        << "console.log('outside');";
    HostResult r = runPage("<script src=\"/proc/self/environ\"></script>\n"
                           "<script src=\"../outside-" +
                           std::to_string(getpid()) +
                           ".js\"></script>\n<script src=\"sub/./inside.js\"></script>\n"
                           "<script src=\"file:///etc/passwd\"></script>\n"
                           "<script src=\"http://127.0.0.1:9/x.js\"></script>\n");
    std::filesystem::remove(m_folder.path() + "/../outside-" + std::to_string(getpid()) + ".js");
    EXPECT_EQ(r.status, 1) << r.dump();
    EXPECT_TRUE(r.has("0.000 refuse page.html:1: script src \"/proc/self/environ\": outside the "
                      "page's folder"))
        << r.dump();
    EXPECT_TRUE(r.mentions("0.000 refuse page.html:2: script src \"../outside-")) << r.dump();
    EXPECT_TRUE(r.has("0.000 log inside")) << r.dump();
    EXPECT_TRUE(r.mentions("0.000 refuse page.html:4: script src \"file:///etc/passwd\""))
        << r.dump();
    EXPECT_TRUE(r.has("0.000 refuse page.html:5: script src \"http://127.0.0.1:9/x.js\": a page "
                      "from a file loads scripts only from its own folder"))
        << r.dump();
    EXPECT_FALSE(r.mentions("outside')")) << r.dump();
    // Nothing of the environment shows.
    EXPECT_EQ(r.err.find("KAVO_REGISTRY="), std::string::npos) << r.dump();
    EXPECT_FALSE(r.mentions("KAVO_REGISTRY=")) << r.dump();
}

TEST_F(HostTest, NumbersTooLargeForTimersAreRefusedOnTheCommandLine) {
    m_folder.write("page.html", "<p>");
    // 2147484 seconds are 2147484000 ms, just over the 2147483647 a signed 32-bit integer holds.
    // The script timeout is already in milliseconds, so 3e9 is too large as it stands.
    for (std::vector<std::string> args : {std::vector<std::string>{"--run-for", "1e12"},
                                          {"--run-for", "2147484"},
                                          {"--script-timeout", "3e9"},
                                          {"--report-sink", "70000"}}) {
        // With the page in front, args[1] is the option and args[2] its value, as the checks below
        // use them.
        args.insert(args.begin(), "page.html");
        HostResult r = m_folder.run(args);
        EXPECT_EQ(r.status, 2) << args[1] << " " << args[2] << "\n" << r.dump();
        EXPECT_NE(r.err.find(args[1] + ": at most "), std::string::npos) << r.dump();
    }
    m_folder.write("input.txt", "@1e12 click 1 1\n");
    // A bad time inside the input file ends with status 1, unlike the status 2 of a bad command
    // line.
    HostResult input = runPage("<p>", {"--input", "input.txt"});
    EXPECT_EQ(input.status, 1) << input.dump();
    EXPECT_NE(input.err.find("input.txt:1: a line starts with @SECONDS"), std::string::npos);
    // The largest accepted values: 2147483 seconds are 2147483000 ms, which still fits. The
    // virtual clock lets this run of almost 25 days finish at once.
    HostResult longest = runPage("<script>console.log('ran');</script>",
                                 {"--run-for", "2147483", "--script-timeout", "2147483647"});
    EXPECT_EQ(longest.status, 0) << longest.dump();
    EXPECT_TRUE(longest.has("0.000 log ran")) << longest.dump();
}

TEST_F(HostTest, AnObjectNamedAfterTheWindowLeavesTheGlobalObjectAlone) {
    // Both objects take names that the global object already has. The script checks that the
    // built-ins are still in place, then reaches the controls through the document, where Add
    // gives 1 + 2 = 3 and 2 + 2 = 4.
    HostResult r = runPage(object("window", kTestControl) + object("alert", kTestControl) +
                           R"JS(<script>
console.log(typeof window.setTimeout, window === this, typeof alert,
            document.all.window.Add(1, 2), document.getElementById("alert").Add(2, 2));
</script>)JS");
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.has("0.000 skip global window: the name is the browser's own; the object is "
                      "document.all.window"))
        << r.dump();
    EXPECT_TRUE(r.has("0.000 log function true function 3 4")) << r.dump();
}

TEST_F(HostTest, NoPageTimerRunsAfterThePageClosesAndAStopSignalEndsTheRunAtOnce) {
    // Real time: a timer that would spin for a minute, an interval that opens the control's
    // message box, and an interval whose callback takes longer than its period.
    m_folder.write("page.html", object("t", kTestControl) + R"JS(<script>
setTimeout(function () { console.log("spin"); for (;;) {} }, 700);
setInterval(function () { t.Warn("again"); }, 200);
setInterval(function () {
  var end = new Date().getTime() + 150;
  while (new Date().getTime() < end) {}
  console.log("tick");
}, 100);
</script>)JS");
    int out = -1;
    // With a script budget of 60000 ms, the endless loop can't be ended by its own timeout within
    // this test, only by the signal.
    pid_t host = m_folder.start({m_folder.file("page.html"), "--headless", "--script-timeout",
                                 "60000", "--trace", m_folder.file("trace.txt")},
                                out);
    ASSERT_GT(host, 0);
    // Long enough for the timer due at 700 ms to be in its endless loop when the signal comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    auto signalled = std::chrono::steady_clock::now();
    kill(host, SIGTERM);
    int status = -1;
    // Polls without blocking, so a host that ignores the signal costs ten seconds and doesn't hang
    // the test.
    while (waitpid(host, &status, WNOHANG) == 0 &&
           std::chrono::steady_clock::now() - signalled < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto took = std::chrono::steady_clock::now() - signalled;
    // If the loop above has already reaped the host, this returns -1 and status keeps its value.
    // Only a process still running gives 0 and is killed.
    if (waitpid(host, &status, WNOHANG) == 0) {
        kill(host, SIGKILL);
        waitpid(host, &status, 0);
    }
    close(out);
    EXPECT_LT(took, std::chrono::seconds(3));
    // The host has to leave by its own exit; death by SIGTERM or by the SIGKILL above fails here.
    EXPECT_TRUE(WIFEXITED(status)) << status;
    std::ifstream in(m_folder.file("trace.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    auto closed = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.size() > 6 && l.compare(l.size() - 6, 6, " close") == 0;
    });
    ASSERT_NE(closed, lines.end());
    // From the close line to the end of the trace, no interval may tick, open a message box or
    // call the control.
    for (auto it = closed; it != lines.end(); ++it) {
        EXPECT_EQ(it->find("log tick"), std::string::npos) << *it;
        EXPECT_EQ(it->find("msgbox"), std::string::npos) << *it;
        EXPECT_EQ(it->find("call t."), std::string::npos) << *it;
    }
    // Shows that the spinning timer had really started before the close, without which the checks
    // above would prove little.
    EXPECT_TRUE(std::any_of(lines.begin(), closed, [](const std::string& l) {
        return l.find("log spin") != std::string::npos;
    }));
}

TEST(HostReport, ControlCharactersFromTheNetworkAreShownEscaped) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    // The escapes are percent-decoded before printing, so %1B becomes a real ESC byte that must
    // come out as the text \x1B. The bytes B0 A1 are 가 in EUC-KR and are printed as UTF-8.
    kavo::host::printReport({"/rep%1B]0;x%07.asp", "ID=a%1B%5B2Jb&N%00X=%00x%7F&K=%B0%A1", "", ""},
                            out);
    std::fclose(out);
    // fclose has brought text and size up to date. Building from the size keeps a stray NUL in the
    // string for the loop below, and the buffer is the caller's to free.
    std::string printed(text, size);
    free(text);
    EXPECT_NE(printed.find("report /rep\\x1B]0;x\\x07.asp\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("  ID    a\\x1B[2Jb\n"), std::string::npos) << printed;
    // Names are padded to a column: ID and K are followed by spaces up to six characters, while
    // the escaped N\x00X fills six itself and gets a single space.
    EXPECT_NE(printed.find("  N\\x00X \\x00x\\x7F\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("  K     가\n"), std::string::npos) << printed;
    // The cast matters because the UTF-8 bytes of 가 are negative where char is signed and would
    // fail the comparison.
    for (char c : printed)
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
}

TEST_F(HostTest, WrittenMarkupIsBoundedInSizeAndDepth) {
    // Joining 1048577 empty slots gives 1 MiB of x, so 16 writes reach exactly 16777216 bytes and
    // the 17th goes over. The closing script tags are split or escaped so that the page's parser
    // doesn't end the block early. The last block wraps a script in 20 levels of document.write,
    // past the limit of 16.
    HostResult r = runPage(R"JS(<script>
var big = new Array(1024 * 1024 + 1).join("x");
for (var i = 0; i < 20; ++i) document.write(big);
console.log("wrote");
</script>
<script>
document.write("<script>document.write('<scr' + 'ipt>console.log(2)</scr' + 'ipt>');</scr" + "ipt>");
document.write('<script for="window" event="onload">console.log("written onload");</scr' + 'ipt>');
</script>
<script>
var nest = "console.log('deep');";
for (var d = 0; d < 20; ++d)
  nest = "document.write(" +
         JSON.stringify("<script>" + nest + "</scr" + "ipt>").replace(/<\//g, "<\\/") + ");";
eval(nest);
console.log("after nesting");
</script>)JS");
    // Going over the limit drops the write but raises no error in the script, which runs on to its
    // log.
    EXPECT_TRUE(r.has("0.000 log wrote")) << r.dump();
    EXPECT_TRUE(r.mentions("0.000 skip document.write: more than 16777216 bytes from one block"))
        << r.dump();
    EXPECT_TRUE(r.has("0.000 skip document.write: written markup nested more than 16 deep"))
        << r.dump();
    EXPECT_TRUE(r.has("0.000 log 2")) << r.dump();
    EXPECT_TRUE(r.has("0.000 log after nesting")) << r.dump();
    EXPECT_TRUE(r.has("0.000 log written onload")) << r.dump();
    // The innermost script lies below the depth limit, so it must never run.
    EXPECT_FALSE(r.mentions("log deep")) << r.dump();
}
