// kavo-host as a user runs it: small pages with simulated media and the virtual clock, and the
// trace it writes of what the page's script did and what the controls answered.

#include "host_fixture.h"

#include "host/js_text.h"
#include "host/page.h"
#include "platform/inet/wininet.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using kavo::test::HostFolder;
using kavo::test::HostResult;
using kavo::test::HostTest;
using kavo::test::kPlayer7;
using kavo::test::kTestControl;
using kavo::test::object;
using kavo::test::PageServer;

// The run is on the virtual clock, so a timer set for 2500 ms fires at exactly 2.500 and the trace
// can be compared by its time stamps without any tolerance. The three seconds of --run-for leave
// room for both timers before the page closes.
TEST_F(HostTest, MediaPlayerPropertiesMethodsAndSubObjects) {
    HostResult r = runPage(object("p", kPlayer7) + R"JS(<script>
p.URL = "sim:u1?duration=60";
p.controls.play();
var started = new Date().getTime();
setTimeout(function () { console.log("at", p.controls.position, p.currentMedia.duration); }, 2500);
setTimeout(function () { console.log("Date moved", new Date().getTime() - started); }, 2750);
</script>)JS",
                           {"--run-for", "3"});
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.has("0.000 put p.URL = \"sim:u1?duration=60\"")) << r.dump();
    EXPECT_TRUE(r.has("0.000 get p.controls -> [object]")) << r.dump();
    EXPECT_TRUE(r.has("0.000 call p.controls.play() -> undefined")) << r.dump();
    // Playback starts at 0.000, so 2.5 seconds later the position is 2.5. Reading each property
    // writes its own trace line, and the console.log line follows with both values because its
    // arguments are read first.
    EXPECT_TRUE(r.has("2.500 get p.controls.position -> 2.5")) << r.dump();
    EXPECT_TRUE(r.has("2.500 get p.currentMedia.duration -> 60")) << r.dump();
    EXPECT_TRUE(r.has("2.500 log at 2.5 60")) << r.dump();
    EXPECT_TRUE(r.has("2.750 log Date moved 2750")) << r.dump(); // script time is the clock's
    // The end of the run is two traced steps, the page closing and then its object being
    // destroyed, both stamped with the --run-for time.
    EXPECT_TRUE(r.has("3.000 close")) << r.dump();
    EXPECT_TRUE(r.has("3.000 destroy p")) << r.dump();
}

// One control is driven through integer, floating, text and failing calls, and each result is
// looked for in two places: the line traced for the call and what the script itself got back
// through console.log.
TEST_F(HostTest, ArgumentsAndResultsConvertAsAutomationDoes) {
    HostResult r = runPage(object("t", kTestControl) + R"JS(<script>
t.Add(2, 40);
try { t.Add(40000, 1); } catch (e) { console.log("caught", e.message); }
t.Ratio = 0.25;
t.Ratio = 3;
console.log(t.Ratio, t.SetTitle("한글 \"q\""), t.GetTitle());
console.log(document.getElementById("t").Add(1, 2), document.getElementById("none"), window.t === t);
</script>)JS");
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.has("0.000 call t.Add(2, 40) -> 42")) << r.dump();
    // A refused argument shows up twice: as the result of the traced call, and as an exception in
    // the script. The exception's message has the object and member in front of it, which the
    // trace line states in its own way.
    EXPECT_TRUE(r.has("0.000 call t.Add(40000, 1) -> error: value out of range")) << r.dump();
    EXPECT_TRUE(r.has("0.000 log caught t.Add: value out of range")) << r.dump();
    EXPECT_TRUE(r.has("0.000 put t.Ratio = 0.25")) << r.dump();
    // The whole number 3 is put into a property that held 0.25 a moment before, and the later log
    // reads it back as 3 with no decimals.
    EXPECT_TRUE(r.has("0.000 put t.Ratio = 3")) << r.dump();
    // The script's string holds real quotation marks. The trace writes strings quoted, so they
    // appear as \" there and need a second level of escaping in this literal; console.log in the
    // next check writes the same text bare.
    EXPECT_TRUE(r.has("0.000 call t.SetTitle(\"한글 \\\"q\\\"\") -> true")) << r.dump();
    EXPECT_TRUE(r.has("0.000 log 3 true 한글 \"q\"")) << r.dump();
    // The three values say that getElementById gives an object whose methods can be called (1 + 2
    // is 3), that an unknown id gives null, and that the global t and window.t are one identical
    // object.
    EXPECT_TRUE(r.has("0.000 log 3 null true")) << r.dump();
}

TEST_F(HostTest, AMemberNameHoldingANulNamesNoMember) {
    // Cut at the NUL, each name would be another member (and the first one is cached).
    HostResult r = runPage(object("t", kTestControl) + R"JS(<script>
t.GetTitle();
console.log("get", typeof t["GetTitle\u0000x"], typeof t["Add\u0000"]);
try { t["Ratio\u0000y"] = 2; } catch (e) { console.log("caught", e.name); }
console.log("ratio", t.Ratio);
</script>)JS");
    EXPECT_EQ(r.status, 0) << r.dump();
    // typeof on a member that does not exist gives "undefined" without throwing, so this line
    // shows that neither name was resolved. GetTitle was called first so that its plain name had
    // already been looked up.
    EXPECT_TRUE(r.has("0.000 log get undefined undefined")) << r.dump();
    // Reading an unknown member is quiet but writing one throws, so the put has to end in the
    // catch block.
    EXPECT_TRUE(r.has("0.000 log caught TypeError")) << r.dump();
    // Had the name been cut to "Ratio", the put would have stored 2 and this line would be in the
    // trace. The check is negative because the property's initial value does not matter here.
    EXPECT_FALSE(r.has("0.000 log ratio 2")) << r.dump();
}

// Checks the order of nested calls. The names in the event attribute's parentheses, such as title
// or i and half, become the variables that the handler's code uses.
TEST_F(HostTest, EventsReachHandlersWithTheirArgumentsAndHandlersCallBack) {
    HostResult r = runPage(object("t", kTestControl) + R"JS(
<script for="t" event="TitleChanged(title)">
console.log("handler sees", title, "and the control has", t.GetTitle());
if (title == "first") t.Count(2);
</script>
<script for="t" event="Counted(i, half)">console.log("counted", i, half);</script>
<script>window.onload = function () { t.SetTitle("first"); };</script>)JS");
    // A call is traced when it returns, with its result. That is why the lines for Count and
    // SetTitle come after the events fired inside them, the inner call first and SetTitle last.
    EXPECT_EQ(r.status, 0) << r.dump();
    // The handler runs inside SetTitle, calls back into the control, which fires again.
    std::vector<std::string> expected{
        "0.000 event t.TitleChanged(\"first\")",
        "0.000 call t.GetTitle() -> \"first\"",
        "0.000 log handler sees first and the control has first",
        "0.000 event t.Counted(1, 0.5)",
        "0.000 log counted 1 0.5",
        "0.000 event t.Counted(2, 1)",
        "0.000 log counted 2 1",
        "0.000 call t.Count(2) -> undefined",
        "0.000 call t.SetTitle(\"first\") -> true",
    };
    // The expected lines must follow each other without a gap from the first TitleChanged on;
    // whatever the page traced while loading comes earlier and is not compared.
    int at = r.find("event t.TitleChanged");
    // This must stop the test: a missing line gives a negative index, which would wrap around when
    // cast to std::size_t in the loop below.
    ASSERT_GE(at, 0) << r.dump();
    // Past the end of the trace the loop compares with an empty string, which equals none of the
    // expected lines, so a trace that is too short fails instead of being read out of bounds.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(std::size_t(at) + i < r.trace.size() ? r.trace[std::size_t(at) + i] : "",
                  expected[i])
            << r.dump();
}

// Object a is 300 pixels wide and b stands to its right, so the page point (330, 20) falls into b
// at 330 - 300 = 30, 20. The event must carry those window coordinates, not the page's.
TEST_F(HostTest, TimedClickReachesTheControlAtItsPoint) {
    // In an input file a line is a time in seconds after @ and then the command; a line starting
    // with # is a remark.
    m_folder.write("input.txt", "# a click in the second object's window\n@1.5 click 330 20\n");
    HostResult r = runPage(
        object("a", kTestControl, 300, 200) + object("b", kTestControl, 200, 100) +
            R"JS(<script for="b" event="Clicked(x, y)">console.log("b at", x, y);</script>)JS",
        {"--input", "input.txt", "--run-for", "2"});
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.has("0.000 create b Kavo.HostTest.1 200x100 at 300,0")) << r.dump();
    EXPECT_TRUE(r.has("1.500 input click 330 20")) << r.dump();
    EXPECT_TRUE(r.has("1.500 event b.Clicked(30, 20)")) << r.dump();
    EXPECT_TRUE(r.has("1.500 log b at 30 20")) << r.dump();
    // A click delivered to both windows, or to the first one, would leave an event of a in the
    // trace.
    EXPECT_FALSE(r.mentions("event a.")) << r.dump();
}

// The same page runs twice. With a menu line in the input the menu stays open from 1.000 until the
// choice at 1.500; without one it is closed at the moment it opens.
TEST_F(HostTest, PopupMenuItemsAreChosenByTextAndUnansweredMenusAreDismissed) {
    m_folder.write("input.txt", "@1 rclick 50 60\n@1.5 menu Beta\n");
    std::string page =
        object("t", kTestControl) +
        R"JS(<script for="t" event="Chosen(c)">console.log("chosen", c);</script>)JS";
    HostResult r = runPage(page, {"--input", "input.txt", "--run-for", "2"});
    EXPECT_EQ(r.status, 0) << r.dump();
    // The trace writes the menu as one string: items are parted by bars, a submenu follows its
    // item in braces after >, and & stays as the control wrote it.
    EXPECT_TRUE(r.has("1.000 menu 0 shown \"Alpha||Beta|More>{Gamma|&Delta}\"")) << r.dump();
    EXPECT_TRUE(r.has("1.500 input menu \"Beta\"")) << r.dump();
    EXPECT_TRUE(r.has("1.500 event t.Chosen(102)")) << r.dump();

    // Nothing in this input answers the menu. Waiting for an answer would block the control's
    // call, so the host dismisses the menu and the control reports command 0, still at 1.000.
    m_folder.write("input.txt", "@1 rclick 50 60\n");
    HostResult dismissed = runPage(page, {"--input", "input.txt", "--run-for", "2"});
    EXPECT_TRUE(dismissed.has("1.000 menu closed")) << dismissed.dump();
    EXPECT_TRUE(dismissed.has("1.000 event t.Chosen(0)")) << dismissed.dump();
}

// The item is named by its own text without the path through "More". Delta is written "&Delta" in
// the menu, so finding it as "Delta" also shows that the & is not part of the text compared.
TEST_F(HostTest, PopupMenuItemsInSubmenusAreChosenByText) {
    std::string page =
        object("t", kTestControl) +
        R"JS(<script for="t" event="Chosen(c)">console.log("chosen", c);</script>)JS";
    // The pairs hold the item text and the command the control must report for it.
    for (auto [item, command] : {std::pair{"Gamma", 103}, std::pair{"Delta", 104}}) {
        m_folder.write("input.txt", std::string("@1 rclick 50 60\n@1.5 menu ") + item + "\n");
        HostResult r = runPage(page, {"--input", "input.txt", "--run-for", "2"});
        EXPECT_EQ(r.status, 0) << r.dump();
        EXPECT_TRUE(r.has("1.500 event t.Chosen(" + std::to_string(command) + ")")) << r.dump();
    }
}

TEST_F(HostTest, TheSnapshotShowsThePlayersPicture) {
    std::string shot = m_folder.file("player.png");
    // The video is given the size 320 x 240 inside a 640 x 480 page. The picture is taken when the
    // run ends, hence the stamp 2.000 in the trace.
    HostResult r = runPage(object("p", kPlayer7) +
                               "<script>p.URL = 'sim:u1?duration=60&width=320&height=240'; "
                               "p.controls.play();</script>",
                           {"--run-for", "2", "--size", "640x480", "--snapshot", shot});
    EXPECT_EQ(r.status, 0) << r.dump();
    // The trace quotes the path, so the expected line is built with the same jsQuoted function; a
    // path with a backslash or a quotation mark would otherwise not match.
    EXPECT_TRUE(r.has("2.000 snapshot " + kavo::host::jsQuoted(shot))) << r.dump();
    std::FILE* file = std::fopen(shot.c_str(), "rb");
    // The test has to stop here if there is no file, since fread and fclose below need a valid
    // stream.
    ASSERT_NE(file, nullptr);
    unsigned char signature[8] = {};
    EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
    std::fclose(file);
    // A PNG file begins with the byte 0x89 and then the letters PNG, so index 1 is the P. The
    // array starts zeroed, so a short read cannot match by chance.
    EXPECT_EQ(signature[1], 'P');
}

// A snapshot that cannot be written in full (a full disk) is said on standard error and
// never traced as taken.
TEST_F(HostTest, ASnapshotOnAFullDiskIsNotTracedAsTaken) {
    // On Linux /dev/full opens like a normal file and fails each write with "no space left". The
    // failure therefore comes while the picture is written, not when the file is opened.
    HostResult r = runPage(object("p", kPlayer7), {"--run-for", "1", "--snapshot", "/dev/full"});
    // No part of the trace may speak of a snapshot, because a reader of the trace would take such
    // a line to mean that the picture exists.
    EXPECT_FALSE(r.mentions("snapshot")) << r.dump();
    EXPECT_NE(r.err.find("kavo-host: the snapshot cannot be written"), std::string::npos)
        << r.dump();
}

// The click at 1 second gives the control the focus, and the keys at 2 seconds go to whatever
// window has it. Without the click the keys would have no stated target.
TEST_F(HostTest, KeysReachTheControlWithTheFocus) {
    m_folder.write("input.txt", "@1 click 10 10\n@2 key F5\n@2 type aB\n");
    HostResult r =
        runPage(object("t", kTestControl) +
                    R"JS(<script for="t" event="KeyDown(k)">console.log("key", k);</script>)JS",
                {"--input", "input.txt", "--run-for", "3"});
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.has("2.000 event t.KeyDown(116)")) << r.dump(); // VK_F5
    // Virtual-key codes for letters are those of the capitals, so the typed "a" arrives as 65.
    // What sets the "B" apart is the shift key pressed in front of it.
    EXPECT_TRUE(r.has("2.000 event t.KeyDown(65)")) << r.dump();
    EXPECT_TRUE(r.has("2.000 event t.KeyDown(16)")) << r.dump(); // the shift of "B"
    EXPECT_TRUE(r.has("2.000 event t.KeyDown(66)")) << r.dump();
}

// Text passes from the script through the control to a message box and must come out readable in
// the trace. The doubled backslash in the C++ literal leaves \n for the script, which turns it
// into a real line break; the trace writes it as \n again.
TEST_F(HostTest, AControlsMessageBoxIsTracedInUtf8) {
    HostResult r = runPage(object("t", kTestControl) + "<script>t.Warn('전송 오류\\n');</script>");
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.has("0.000 msgbox \"NORVELLE - Player\" \"전송 오류\\n\"")) << r.dump();
    EXPECT_TRUE(r.has("0.000 call t.Warn(\"전송 오류\\n\") -> undefined")) << r.dump();
}

// ShowDialog does not return while its dialog is open, yet the virtual clock goes on. The call
// made at 1.000 is therefore traced at 3.000, when the input line "ok" ends the dialog.
TEST_F(HostTest, AControlsModalDialogIsTracedAndAnswered) {
    m_folder.write("input.txt", "@3 ok\n");
    HostResult r =
        runPage(object("t", kTestControl) +
                    "<script>setTimeout(function () { t.ShowDialog(); }, 1000);</script>",
                {"--input", "input.txt", "--run-for", "4"});
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.has("1.000 dialog 207 shown")) << r.dump();
    EXPECT_TRUE(r.has("3.000 dialog 207 closed")) << r.dump();
    EXPECT_TRUE(r.has("3.000 call t.ShowDialog() -> 7")) << r.dump(); // the dialog's own OK

    // With no input to wait for, the dialog is closed as soon as it opens. The result is then 1,
    // the value of IDOK, and not the 7 that the dialog's own OK handler returned above.
    HostResult headless = runPage(object("t", kTestControl) + "<script>t.ShowDialog();</script>");
    EXPECT_TRUE(headless.has("0.000 dialog 207 closed (OK)")) << headless.dump();
    EXPECT_TRUE(headless.has("0.000 call t.ShowDialog() -> 1")) << headless.dump();
}

// Three ways an alert can be answered: by an input line while the page runs, by an input line
// while it is still loading, and by the host itself when no input is given.
TEST_F(HostTest, AlertIsAMessageBoxAnsweredByInputOrByTheHeadlessRun) {
    m_folder.write("input.txt", "@4 ok\n");
    HostResult r = runPage(R"JS(<script>
setTimeout(function () { alert("first"); console.log("after first"); }, 1000);
</script>)JS",
                           {"--input", "input.txt", "--run-for", "5"});
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.has("1.000 msgbox \"kavo-host\" \"first\"")) << r.dump();
    EXPECT_TRUE(r.has("4.000 msgbox closed")) << r.dump();
    // The statement after alert runs at 4.000 and not at 1.000, so the script really stood still
    // until the box was closed.
    EXPECT_TRUE(r.has("4.000 log after first")) << r.dump();

    // Opened while the page loads, before its loop runs.
    m_folder.write("input.txt", "@1 ok\n");
    // The script runs as part of loading the page. The clock and the input must work inside the
    // alert's own wait, or the "ok" at 1 second would not arrive and loading would not go on.
    HostResult loading = runPage("<script>alert('loading'); console.log('loaded');</script>",
                                 {"--input", "input.txt"});
    EXPECT_TRUE(loading.has("1.000 msgbox closed")) << loading.dump();
    EXPECT_TRUE(loading.has("1.000 log loaded")) << loading.dump();

    // Without an input file nobody can answer, so the box closes at once with OK and the script
    // continues at the same instant.
    HostResult unanswered = runPage("<script>alert('alone'); console.log('went on');</script>");
    EXPECT_TRUE(unanswered.has("0.000 msgbox \"kavo-host\" \"alone\"")) << unanswered.dump();
    EXPECT_TRUE(unanswered.has("0.000 msgbox closed (OK)")) << unanswered.dump();
    EXPECT_TRUE(unanswered.has("0.000 log went on")) << unanswered.dump();
}

TEST_F(HostTest, ScriptErrorsAreReportedWithTheirLineAndTheLoadFails) {
    HostResult r =
        runPage("<html>\n<script>\nvar a = 1;\nnoSuchFunction();\n</script>\n"
                "<script>console.log('second block runs');</script>\n"
                "<script>\nsetTimeout(function () {\n  null.x = 1;\n}, 500);\n</script>\n");
    // A script error during loading makes the exit status 1 although the run goes on to its end:
    // the next block and the timer still work.
    EXPECT_EQ(r.status, 1) << r.dump();
    EXPECT_TRUE(r.mentions("0.000 error page.html:4: ReferenceError")) << r.dump();
    EXPECT_NE(r.err.find("page.html:4: ReferenceError"), std::string::npos) << r.dump();
    EXPECT_TRUE(r.has("0.000 log second block runs")) << r.dump();
    EXPECT_TRUE(r.mentions("0.500 error page.html:9: TypeError")) << r.dump();

    // For a script from a file the name and line are those of the file. The variable set before
    // the throw keeps its value, which the block after it reads.
    m_folder.write("lib.js", "var ok = 1;\nthrow new Error('from the file');\n");
    HostResult file =
        runPage("<script src=\"lib.js\"></script><script>console.log('ok', ok);</script>");
    EXPECT_TRUE(file.has("0.000 error lib.js:2: Error: from the file")) << file.dump();
    EXPECT_TRUE(file.has("0.000 log ok 1")) << file.dump();

    HostResult syntax = runPage("<script>\n\nvar = ;</script>");
    EXPECT_EQ(syntax.status, 1) << syntax.dump();
    EXPECT_TRUE(syntax.mentions("error page.html:3: SyntaxError")) << syntax.dump();
}

// Two endless loops are cut off, one in an event handler called by the control and one in a timer.
// What matters is that the control's call returns and that later timers still fire.
TEST_F(HostTest, ARunawayHandlerIsStoppedAndThePageGoesOn) {
    HostResult r = runPage(object("t", kTestControl) + R"JS(
<script for="t" event="TitleChanged(title)">for (;;) {}</script>
<script>
setTimeout(function () { t.SetTitle("spin"); console.log("control returned"); }, 1000);
setTimeout(function () { for (;;) { try { while (true) {} } catch (e) {} } }, 2000);
setTimeout(function () { console.log("still running"); }, 3000);
</script>)JS",
                           {"--script-timeout", "200", "--run-for", "4"});
    // The errors here come after the page has loaded, and they leave the exit status at 0, unlike
    // an error during loading.
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.mentions("1.000 error page.html:3: RangeError")) << r.dump();
    // The handler was stopped, but SetTitle came back normally to the script that called it. The
    // stamp is still 1.000 because spinning in a script does not move the virtual clock.
    EXPECT_TRUE(r.has("1.000 log control returned")) << r.dump();
    // This loop catches every exception inside itself and starts again, so stopping it must work
    // past the script's own catch.
    EXPECT_TRUE(r.mentions("2.000 error page.html")) << r.dump();
    EXPECT_TRUE(r.has("3.000 log still running")) << r.dump();
}

// The control sends its report while it is being shut down, so the host must still be able to
// carry out and trace a request between closing the page and destroying the object.
TEST_F(HostTest, ClosingThePageDestroysTheControlWhichSendsItsRequest) {
    PageServer listener;
    std::string address = "127.0.0.1:" + std::to_string(listener.port()) + "/rep.asp?ID=u1&B1=1";
    HostResult r =
        runPage(object("t", kTestControl) + "<script>t.ReportUrl = \"" + address + "\";</script>",
                {"--run-for", "1"});
    EXPECT_EQ(r.status, 0) << r.dump();
    int close = r.find("1.000 close");
    int http = r.find("1.000 http GET " + address + " -> 200");
    int destroy = r.find("1.000 destroy t");
    // A line that is not found gives a negative index. Asking for close >= 0 and then for rising
    // indexes therefore also proves that the other two lines exist.
    EXPECT_TRUE(close >= 0 && close < http && http < destroy) << r.dump();
    // Exactly one request must arrive, and the test stops otherwise, because the next check reads
    // the first element.
    ASSERT_EQ(listener.lines().size(), 1u);
    EXPECT_EQ(listener.lines()[0], "GET /rep.asp?ID=u1&B1=1 HTTP/1.1");

    // A port with no listener makes the connection fail. The trace must then give the reason in
    // place of a status.
    std::string nowhere =
        "127.0.0.1:" + std::to_string(kavo::test::closedPort()) + "/rep.asp?ID=u2";
    HostResult failed =
        runPage(object("t", kTestControl) + "<script>t.ReportUrl = \"" + nowhere + "\";</script>",
                {"--run-for", "1"});
    EXPECT_TRUE(failed.has("1.000 http GET " + nowhere + " -> failed: cannot connect"))
        << failed.dump();
}

TEST_F(HostTest, TheLectureControlIsRegisteredOnFirstRunAndPlaysWhatThePageOpens) {
    // The lecture control is a separate module, so a build without it skips the test instead of
    // failing it.
    if (!std::filesystem::exists(kavo::test::binFolder() + "/KAVOPLAYERVER20.OCX"))
        GTEST_SKIP() << "the lecture control is not built";
    // The control is opened from the body's onload, when the object on the page already exists.
    // Its clock is read five seconds into a unit of thirty, so the unit is still playing.
    HostResult r = runPage(R"JS(<body onload="start()">
<object id="kavo" classid="clsid:9C651540-F94A-4AF9-BD85-EEDA21F5F35D" width="640" height="480"></object>
<script>
function start() {
  kavo.FileOpen("sim:u1?duration=30", "U1", 0, "2026-12-18");
  setTimeout(function () { kavo.GetCurClock(); }, 5000);
}
</script>)JS",
                           {"--run-for", "6"});
    EXPECT_EQ(r.status, 0) << r.dump();
    // The page names the control only by its class id. The module has to be registered before the
    // object can be created, and the trace shows the host doing so itself.
    EXPECT_TRUE(r.has("0.000 register KAVOPLAYERVER20.OCX -> ok")) << r.dump();
    EXPECT_TRUE(r.has(
        "0.000 call kavo.FileOpen(\"sim:u1?duration=30\", \"U1\", 0, \"2026-12-18\") -> true"))
        << r.dump();
    EXPECT_TRUE(r.has("5.000 call kavo.GetCurClock() -> \"00:00:05\"")) << r.dump();
    EXPECT_TRUE(r.has("6.000 destroy kavo")) << r.dump();
}

// Each case must name the cause on standard error. A page that cannot run gives exit status 1,
// while a command line that cannot be understood gives 2.
TEST_F(HostTest, PagesThatCannotRunEndWithAClearMessage) {
    HostResult missing = m_folder.run({"no-such-page.html", "--headless"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no-such-page.html: cannot be read"), std::string::npos)
        << missing.dump();

    // The class id is well formed but registered nowhere, so the failure comes from creating the
    // object and not from reading the page.
    HostResult unknown = runPage(object("x", "clsid:{01234567-89AB-CDEF-0123-456789ABCDEF}"));
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(
        unknown.err.find("the object x ({01234567-89AB-CDEF-0123-456789ABCDEF}) cannot be created: "
                         "the class is not registered"),
        std::string::npos)
        << unknown.dump();

    // The missing classid is noticed in the page's text, so this message can name the line.
    HostResult noClass = runPage("<object id=\"y\" width=\"5\"></object>");
    EXPECT_EQ(noClass.status, 1);
    EXPECT_NE(noClass.err.find("page.html:1: the object y has no classid"), std::string::npos)
        << noClass.dump();

    HostResult usage = m_folder.run({"page.html", "--size", "huge"});
    EXPECT_EQ(usage.status, 2);
}

// Runs the sink as a separate process, sends it one report over HTTP and reads the table it prints
// through a pipe.
TEST_F(HostTest, TheReportSinkPrintsADecodedReport) {
    int out = -1;
    // Port 0 lets the system pick a free port, so the test must learn the real one from the sink's
    // first line of output.
    pid_t sink = m_folder.start({"--report-sink", "0", "--run-for", "60"}, out);
    ASSERT_GT(sink, 0);
    std::string text;
    // Reads the pipe until the marker appears, adding to the shared text, so output read early is
    // still there for later searches. It gives up after 200 rounds of at most 50 ms, about ten
    // seconds, or when the pipe ends.
    auto readUntil = [&](const std::string& marker) {
        for (int i = 0; i < 200 && text.find(marker) == std::string::npos; ++i) {
            pollfd p{out, POLLIN, 0};
            if (poll(&p, 1, 50) > 0) {
                char buffer[4096];
                ssize_t n = read(out, buffer, sizeof buffer);
                // Zero is the end of the pipe and a negative value an error; in both cases waiting
                // longer would bring nothing.
                if (n <= 0)
                    break;
                text.append(buffer, std::size_t(n));
            }
        }
        return text.find(marker) != std::string::npos;
    };
    // Waiting for the line break, and not just for the address, makes sure that all digits of the
    // port have arrived.
    ASSERT_TRUE(readUntil("\n")) << text;
    std::size_t colon = text.find("127.0.0.1:");
    ASSERT_NE(colon, std::string::npos) << text;
    std::string host = "127.0.0.1:" + std::to_string(std::atoi(text.c_str() + colon + 10));

    // "가" is B0 A1 in code page 949.
    std::string query = "ID=kim%B0%A1&LRN=R7&LHF=0&IP=10.0.0.1&LCD=L1&UCD=U2&TM=2026-12-18&ET=59";
    // B1 to B9 are 1 and B10 is 0, so the last column of the printed table differs from the
    // others.
    for (int n = 1; n <= 10; ++n)
        query += "&B" + std::to_string(n) + "=" + (n < 10 ? "1" : "0");
    // T1 to T9 are 6, 12 and so on up to 54, and T10 is 0 to go with the tenth that was not seen.
    for (int n = 1; n <= 10; ++n)
        query += "&T" + std::to_string(n) + "=" + std::to_string(n < 10 ? n * 6 : 0);
    // The report is sent through the WinINet calls. The port travels inside the host string, which
    // is why the port argument of InternetConnectA is 0.
    HINTERNET session = InternetOpenA(nullptr, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    HINTERNET connection =
        InternetConnectA(session, host.c_str(), 0, "", "", INTERNET_SERVICE_HTTP, 0, 0);
    std::string object = "/rep.asp?" + query;
    HINTERNET request =
        HttpOpenRequestA(connection, "GET", object.c_str(), "HTTP/1.1", nullptr, nullptr, 0, 0);
    EXPECT_TRUE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
    // With HTTP_QUERY_FLAG_NUMBER the status is written as a number into a DWORD and not as text,
    // so size has to be the size of that DWORD.
    DWORD status = 0, size = sizeof status;
    HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                   nullptr);
    EXPECT_EQ(status, 200u);
    // The handles are closed from the innermost outward: the request, its connection, then the
    // session.
    for (HINTERNET h : {request, connection, session})
        InternetCloseHandle(h);

    // The last row of the table has begun when this marker appears. Stopping the sink before it
    // could cut the report off.
    EXPECT_TRUE(readUntil("  at s")) << text;
    kill(sink, SIGTERM);
    int exit = -1;
    waitpid(sink, &exit, 0);
    // Output written before the sink ended is still in the pipe and is collected here. The result
    // is not checked, since the end of the pipe is as good a reason to stop as the blank line.
    readUntil("\n\n");
    close(out);
    // A process killed by SIGTERM would not count as exited. This asks that the sink handle the
    // signal and end with status 0.
    EXPECT_TRUE(WIFEXITED(exit) && WEXITSTATUS(exit) == 0) << exit;
    EXPECT_NE(text.find("report /rep.asp\n"), std::string::npos) << text;
    // The two bytes B0 A1 were sent percent-encoded; the sink must decode them and print the
    // character in UTF-8.
    EXPECT_NE(text.find("  ID    kim가\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  ET    59\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  seen       1     1     1     1     1     1     1     1     1     0"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  at s       6    12    18    24    30    36    42    48    54     0"),
              std::string::npos)
        << text;
}

TEST(HostText, NumbersAndStringsAsScriptShowsThem) {
    using kavo::host::jsNumber;
    // The values sit around the points where the notation changes: 1e20 is written out in full and
    // 1e21 with an exponent, 0.000001 is still plain and 1.5e-7 is not. Negative zero loses its
    // sign, and 1/3 shows as many digits as are needed to read the same number back.
    struct Case {
        double value;
        const char* text;
    } cases[] = {{65, "65"},
                 {0.5, "0.5"},
                 {-0.0, "0"},
                 {1e21, "1e+21"},
                 {1e20, "100000000000000000000"},
                 {1.5e-7, "1.5e-7"},
                 {0.000001, "0.000001"},
                 {1.0 / 3, "0.3333333333333333"},
                 {-2.25, "-2.25"},
                 {123456789.125, "123456789.125"}};
    for (const Case& c : cases)
        EXPECT_EQ(jsNumber(c.value), c.text) << c.value;
    // A line break has a short escape of its own, while another control character such as 1 is
    // written as \x and two hex digits.
    EXPECT_EQ(kavo::host::jsQuoted("a\"b\\c\nd\x01"), "\"a\\\"b\\\\c\\nd\\x01\"");
    // The last character lies beyond U+FFFF, so in UTF-16 it takes a surrogate pair. The round
    // trip fails if its halves are converted one by one.
    EXPECT_EQ(kavo::host::utf16ToUtf8(kavo::host::utf8ToUtf16("한글 \xF0\x9F\x98\x80")),
              "한글 \xF0\x9F\x98\x80");
    // C3 opens a two-byte sequence that never comes. The broken piece becomes one U+FFFD
    // replacement character instead of vanishing.
    EXPECT_EQ(kavo::host::utf8ToUtf16("\xC3"), u"\uFFFD");
}

// The sample mixes upper and lower case, quoted and unquoted values and tags broken over lines,
// all of which the scanner must accept.
TEST(HostPage, TheScannerFindsObjectsScriptsAndHandlers) {
    kavo::host::Page page;
    std::string error;
    ASSERT_TRUE(kavo::host::scanPage(
        "<!-- <object id=hidden classid=clsid:{X}> -->\n<OBJECT ID=kavo "
        "CLASSID='CLSID:9C651540-F94A-4AF9-BD85-EEDA21F5F35D'\n"
        " width=640 height=480><PARAM name=a value=b></OBJECT>\n"
        "<script language=\"JavaScript\" for=\"kavo\" "
        "event=\"SelectDanwonList(strCode)\">\nx(strCode); if (a</b) {}</script>\n"
        "<body onload=\"start()\">",
        "folder/p.html", page, error))
        << error;
    // The object inside the HTML comment must not count, which leaves one.
    ASSERT_EQ(page.objects.size(), 1u);
    EXPECT_EQ(page.objects[0].id, "kavo");
    // The prefix goes whatever its case, and the id gets braces even though the page wrote it
    // without them.
    EXPECT_EQ(page.objects[0].classId, "{9C651540-F94A-4AF9-BD85-EEDA21F5F35D}");
    EXPECT_EQ(page.objects[0].width, 640);
    EXPECT_EQ(page.objects[0].line, 2);
    ASSERT_EQ(page.scripts.size(), 1u);
    EXPECT_EQ(page.scripts[0].forId, "kavo");
    // The event attribute is split at the parenthesis: the name goes here and the parameter list
    // into its own field.
    EXPECT_EQ(page.scripts[0].event, "SelectDanwonList");
    EXPECT_EQ(page.scripts[0].parameters, "strCode");
    // The text "</b" inside the code must not end the block. The line break right after the tag is
    // kept, so lines counted within the code still agree with the page.
    EXPECT_EQ(page.scripts[0].code, "\nx(strCode); if (a</b) {}");
    EXPECT_EQ(page.scripts[0].line, 4);
    EXPECT_EQ(page.bodyOnload, "start()");

    kavo::host::Page unterminated;
    // A script block that runs to the end of the page without a closing tag is accepted, while the
    // next check shows that a classid of another kind than clsid: makes the scan fail.
    EXPECT_TRUE(kavo::host::scanPage("<script>var a = '<", "p.html", unterminated, error));
    EXPECT_FALSE(
        kavo::host::scanPage("<object id=o classid=\"java:x\">", "p.html", unterminated, error));
}
