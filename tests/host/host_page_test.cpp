// kavo-host on pages written the way lecture sites write them: Korean code-page pages, the
// browser objects such pages use, navigation to another page, pages over HTTP, and timed
// input that answers the menus and message boxes an input line opens.

#include "host_fixture.h"

#include "host/address.h"
#include "host/page_charset.h"
#include "platform/base/codepage.h"

#include <gtest/gtest.h>

#include <filesystem>

using kavo::test::HostResult;
using kavo::test::HostTest;
using kavo::test::kTestControl;
using kavo::test::object;
using kavo::test::PageServer;

namespace {

// The literals in this file are UTF-8, so text that has to reach the host as code page 949 bytes
// is converted here first. A literal passed without this call stays UTF-8, and several cases below
// rely on that difference.
std::string cp949(const std::string& utf8) {
    return kavo::utf8ToCp949(utf8);
}

// A page in code page 949 with Hangul in its markup and its script; its second block has a
// syntax error on line 9 of the page.
std::string koreanPage(const std::string& meta) {
    return cp949(meta + "\n<title>강의 페이지</title>\n<p>한글 본문</p>\n<script>\n"
                        "var title = \"한글 강의\";\nconsole.log(title, title.length);\n"
                        "</script>\n<script>\nvar = \"오류\";\n</script>\n");
}

} // namespace

TEST_F(HostTest, KoreanCodePagePagesAreDecodedByTheirMetaCharset) {
    // The first two labels name the Korean code page in the long http-equiv form and in the short
    // one. The empty third leaves the decoder nothing but the bytes; they are not valid UTF-8, so
    // it falls back to code page 949.
    for (const char* meta :
         {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-kr\">",
          "<meta charset=\"ks_c_5601-1987\">", ""}) {
        SCOPED_TRACE(meta);
        HostResult r = runPage(koreanPage(meta));
        EXPECT_EQ(r.status, 1) << r.dump(); // the second block's error
        // The 5 proves that the script was decoded before it ran: two syllables, a space and two
        // syllables. Counted as raw bytes the same string would be 2 * 4 + 1 = 9 long.
        EXPECT_TRUE(r.has("0.000 log 한글 강의 5")) << r.dump();
        EXPECT_TRUE(r.mentions("0.000 error page.html:9: SyntaxError")) << r.dump();
        EXPECT_FALSE(r.mentions("decode")) << r.dump();
    }

    // A src file takes its own charset attribute, else the page's.
    m_folder.write("own.js", cp949("console.log('자체', 1);"));
    m_folder.write("inherited.js", cp949("console.log('상속', 2);"));
    // This file is written without conversion, so its Hangul comes out right only if the
    // charset=utf-8 on its tag wins over the euc-kr the page declares.
    m_folder.write("utf8.js", "console.log('유니코드', 3);");
    HostResult files =
        runPage(cp949("<meta charset=euc-kr><script src=own.js charset=euc-kr></script>"
                      "<script src=inherited.js></script><script src=utf8.js charset=utf-8>"
                      "</script>"));
    EXPECT_EQ(files.status, 0) << files.dump();
    EXPECT_TRUE(files.has("0.000 log 자체 1")) << files.dump();
    EXPECT_TRUE(files.has("0.000 log 상속 2")) << files.dump();
    EXPECT_TRUE(files.has("0.000 log 유니코드 3")) << files.dump();

    // --charset overrides the page's label.
    HostResult forced = runPage("<meta charset=euc-kr><script>console.log('강제');</script>",
                                {"--charset", "utf-8"});
    // The bytes of this page are UTF-8 although its label says euc-kr, so the word survives only
    // when the option beats the label.
    EXPECT_TRUE(forced.has("0.000 log 강제")) << forced.dump();
    // A charset name the host does not know is a mistake on the command line and gives status 2,
    // as a bad --size does. Errors in the page itself give 1.
    EXPECT_EQ(m_folder.run({"page.html", "--charset", "klingon"}).status, 2);
}

TEST_F(HostTest, AByteOrderMarkDecidesTheCharset) {
    // The three bytes EF BB BF are the UTF-8 mark, and the label after them claims euc-kr. The
    // Hangul in the script reads correctly only if the mark is believed over the label.
    HostResult r = runPage("\xEF\xBB\xBF<meta charset=\"euc-kr\">\n<script>\n"
                           "console.log('표시', typeof document);\n</script>");
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.has("0.000 log 표시 object")) << r.dump();
}

TEST_F(HostTest, DocumentAllFindsObjectsByIdAndNameAsPropertyAndCall) {
    HostResult r =
        runPage("<object id=\"t\" name=\"player\" classid=\"progid:Kavo.HostTest.1\"></object>\n" +
                object("u", kTestControl) + R"JS(<script>
console.log(document.all.t === t, document.all("t") === t, document.all.player === t,
            document.all.item("player") === t, document.all("none"));
var list = document.getElementsByTagName("OBJECT");
console.log(list.length, list[1] === u, document.getElementsByTagName("div").length);
console.log(document.all.u.Add(2, 3));
</script>)JS");
    EXPECT_EQ(r.status, 0) << r.dump();
    // The same object is reached by its id as a property, by its id as a call, by its name
    // attribute and through item(). The last value is the lookup of an unknown name as a call,
    // which gives null and raises no error.
    EXPECT_TRUE(r.has("0.000 log true true true true null")) << r.dump();
    // The lookup by tag name ignores case, since the page is asked for OBJECT, and it lists the
    // objects in page order, so index 1 is u. A tag that does not occur gives an empty list whose
    // length is 0.
    EXPECT_TRUE(r.has("0.000 log 2 true 0")) << r.dump();
    EXPECT_TRUE(r.has("0.000 log 5")) << r.dump();
}

TEST_F(HostTest, MarkupWrittenWhileThePageLoadsCreatesItsObjectsAndRunsItsScripts) {
    // The closing tag of the written script is split into two strings, because a whole one inside
    // the literal would end the block that is doing the writing. The handler for w stands ahead of
    // everything else, before any object w exists.
    HostResult r =
        runPage(R"JS(<script for="w" event="TitleChanged(x)">console.log("w title", x);</script>
<script>
document.write('<object id="w" classid="progid:Kavo.HostTest.1" width="100" height="50">');
document.writeln('</object>');
document.write('<script>console.log("written block", w.Add(1, 2));</scr' + 'ipt>');
console.log("while writing", typeof w);
</script>
<script>
w.SetTitle("hi");
setTimeout(function () { document.write("<p>late</p>"); }, 500);
</script>)JS");
    EXPECT_EQ(r.status, 0) << r.dump();
    // Written markup is taken up when the writing block has ended, not during the call. So w is
    // still undefined inside that block, then the object is created, then the written script uses
    // it, and the handler runs last, when the following block sets the title.
    int writing = r.find("0.000 log while writing undefined");
    int created = r.find("0.000 create w Kavo.HostTest.1 100x50 at 0,0");
    int block = r.find("0.000 log written block 3");
    int handler = r.find("0.000 log w title hi");
    EXPECT_TRUE(writing >= 0 && writing < created && created < block && block < handler)
        << r.dump();
    // A write from a timer at 0.5 s comes when loading is over. It is traced as skipped and does
    // not replace the page.
    EXPECT_TRUE(r.has("0.500 skip document.write after the page has loaded")) << r.dump();
    // The handler names an object that appears later, so looking for its target before the written
    // markup has been taken in would report it as missing.
    EXPECT_FALSE(r.mentions("no object w")) << r.dump();
}

TEST_F(HostTest, ConfirmAndPromptAreMessageBoxesAnsweredByInputLines) {
    std::string page = R"JS(<script>
setTimeout(function () { console.log("confirm", confirm("계속할까요?")); }, 500);
setTimeout(function () { console.log("prompt", prompt("이름", "kim")); }, 1500);
setTimeout(function () { console.log("prompt", prompt("again", "lee")); }, 2500);
</script>)JS";
    // Each answer comes half a second after its box opens: 0.5 to 1, 1.5 to 2 and 2.5 to 3. The
    // script call does not return until the box is answered, so the log lines below carry the time
    // of the answer and not that of the timer.
    m_folder.write("input.txt", "@1 cancel\n@2 ok\n@3 cancel\n");
    HostResult r = runPage(page, {"--input", "input.txt", "--run-for", "4"});
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.has("0.500 msgbox \"kavo-host\" \"계속할까요?\"")) << r.dump();
    EXPECT_TRUE(r.has("1.000 msgbox closed (Cancel)")) << r.dump();
    EXPECT_TRUE(r.has("1.000 log confirm false")) << r.dump();
    EXPECT_TRUE(r.has("2.000 msgbox closed")) << r.dump();
    // Nothing was typed, so ok gives back the default text of the prompt. Cancel gives null below,
    // and not the default or an empty string.
    EXPECT_TRUE(r.has("2.000 log prompt kim")) << r.dump();
    EXPECT_TRUE(r.has("3.000 log prompt null")) << r.dump();

    // The same page without an input file: nobody can answer, so each box is closed as OK at the
    // moment it opens. That makes confirm true and prompt its default, with no time passing in
    // between.
    HostResult headless = runPage(page, {"--run-for", "4"});
    EXPECT_TRUE(headless.has("0.500 msgbox closed (OK)")) << headless.dump();
    EXPECT_TRUE(headless.has("0.500 log confirm true")) << headless.dump();
    EXPECT_TRUE(headless.has("1.500 log prompt kim")) << headless.dump();
}

TEST_F(HostTest, LocationLeavesThePageWhoseReportGoesOutBeforeTheNextPageOpens) {
    PageServer reports;
    std::string report = "127.0.0.1:" + std::to_string(reports.port()) + "/rep.asp?ID=u1";
    // The second page has a control and an unload handler of its own, so leaving it at the end of
    // the run repeats the closing steps seen for the first page.
    m_folder.write("second.html", object("s", kTestControl) + R"JS(<script>
console.log("second", location.search, location.hash, location.href.indexOf("file:///") == 0,
            location.pathname.split("/").pop());
window.onunload = function () { console.log("second unload", s.Add(2, 2)); };
</script>)JS");
    HostResult r = runPage(
        object("t", kTestControl) + "<body onunload=\"console.log('unload', " +
            "t.Add(1, 1))\">\n<script>t.ReportUrl = \"" + report + "\";\n" +
            R"JS(console.log(location.protocol, location.host === "", location.pathname.split("/").pop());
setTimeout(function () { location.href = "second.html?x=1#h"; console.log("went on"); }, 1000);
</script>)JS",
        {"--run-for", "2"});
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.has("0.000 log file: true page.html")) << r.dump();
    // Setting location.href only asks for the move, so the script goes on to its next statement.
    // The unload handler runs while t can still be called (1 + 1 gives 2), the report is sent as t
    // goes away, and after that the next page is opened. The second page ends at 2.000 because the
    // clock carries on across pages.
    std::vector<int> order{r.find("1.000 navigate \"file:///"),
                           r.find("1.000 log went on"),
                           r.find("1.000 log unload 2"),
                           r.find("1.000 close"),
                           r.find("1.000 http GET " + report),
                           r.find("1.000 destroy t"),
                           r.find("1.000 page \"file:///"),
                           r.find("1.000 create s"),
                           r.find("1.000 log second ?x=1 #h true second.html"),
                           r.find("2.000 log second unload 4"),
                           r.find("2.000 close"),
                           r.find("2.000 destroy s")};
    // find gives -1 for a missing line, so the first test is needed: without it a missing entry at
    // the front would pass as earlier than its successor. The index is printed to tell which step
    // was out of order.
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_TRUE(order[i] >= 0 && (i == 0 || order[i - 1] < order[i])) << i << "\n" << r.dump();
    // Only the control on the first page was given a report address, so one request is expected
    // although two controls were destroyed. The ASSERT also stops the test here if the report went
    // missing.
    ASSERT_EQ(reports.lines().size(), 1u);

    // A page that leaves while it loads: its later blocks do not run, the next page runs on.
    m_folder.write("third.html", "<body onunload=\"location.href = 'page.html'\">"
                                 "<script>setTimeout(function () { console.log('third'); }, 500);"
                                 "</script>");
    HostResult early = runPage("<script>location.replace('third.html');</script>\n"
                               "<script>console.log('not run');</script>",
                               {"--run-for", "1"});
    EXPECT_EQ(early.status, 0) << early.dump();
    EXPECT_FALSE(early.mentions("not run")) << early.dump();
    EXPECT_TRUE(early.has("0.500 log third")) << early.dump();
    EXPECT_TRUE(early.has("1.000 close")) << early.dump(); // no navigation while unloading
    // The unload handler of third.html sets location.href while the run is closing. That request
    // is ignored; obeying it would open a further page after the end of the run.
    EXPECT_EQ(early.find("1.000 navigate"), -1) << early.dump();

    // A page that reloads itself for ever ends the run.
    HostResult loop = runPage("<script>location.reload();</script>");
    // The block asks for a reload each time it is loaded, so the page would never settle. A limit
    // on the number of pages ends the run and reports it as a failure.
    EXPECT_EQ(loop.status, 1) << loop.dump();
    EXPECT_NE(loop.err.find("more than 64 pages in one run"), std::string::npos) << loop.dump();
}

TEST_F(HostTest, NavigatorTellsThePageItRunsInAnActiveXCapableBrowser) {
    HostResult r = runPage(R"JS(<script>
if (navigator.appName == "Microsoft Internet Explorer" && window.ActiveXObject &&
    navigator.userAgent.indexOf("MSIE") >= 0)
  console.log("activex path", navigator.platform, navigator.javaEnabled());
else
  console.log("other path");
try { new ActiveXObject("No.Such"); } catch (e) { console.log("refused"); }
</script>)JS");
    // The page catches the exception from creating an unknown class, so the refusal reaches the
    // script as an ordinary error and does not change the exit status.
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.has("0.000 log activex path Win32 false")) << r.dump();
    EXPECT_TRUE(r.has("0.000 log refused")) << r.dump();
}

TEST_F(HostTest, VBScriptBlocksAreSkippedAndEveryHandlerOfAnEventRuns) {
    HostResult r = runPage(object("t", kTestControl) + R"JS(<script language="VBScript">
Sub t_TitleChanged(s)
  MsgBox s
End Sub
</script>
<script type="text/vbscript">Dim x</script>
<script for="t" event="TitleChanged(a)">console.log("first", a);</script>
<script for="t" event="TitleChanged(b)">console.log("second", b);</script>
<script>t.SetTitle("x");</script>)JS");
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.has("0.000 skip page.html:2: a VBScript block")) << r.dump();
    EXPECT_TRUE(r.has("0.000 skip page.html:7: a VBScript block")) << r.dump();
    // Both blocks are bound to the same event, each with its own parameter name, and they run in
    // page order. A later one must not replace an earlier one.
    int first = r.find("0.000 log first x");
    int second = r.find("0.000 log second x");
    EXPECT_TRUE(first >= 0 && first < second) << r.dump();
    EXPECT_FALSE(r.mentions("error")) << r.dump();
}

TEST_F(HostTest, APageAndItsScriptsComeOverHttp) {
    PageServer server;
    PageServer other;
    // The page is sent as code page 949, labelled only in the HTTP header. lib.js is served
    // without a charset and so takes that of the page, while util.js and the script with the
    // Korean name hold plain ASCII source.
    server.serve("/lec/page.asp",
                 cp949("<script src=\"lib.js\"></script><script src=\"한 글.js\"></script>\n"
                       "<script src=\"../common/util.js\">"
                       "</script>\n<script src=\"" +
                       other.url("/x.js") +
                       "\"></script>\n"
                       "<script>console.log(greet(), location.host === \"127.0.0.1:" +
                       std::to_string(server.port()) + "\", location.search);</script>"),
                 "text/html; charset=euc-kr");
    server.serve("/lec/lib.js", cp949("function greet() { return '안녕 ' + util(); }"),
                 "application/x-javascript");
    server.serve("/common/util.js", "function util() { return 'util'; }");
    server.serve("/lec/%ED%95%9C%20%EA%B8%80.js", "console.log('named in Korean');");
    other.serve("/x.js", "console.log('foreign');");
    HostResult r = m_folder.run({server.url("/lec/page.asp?u=1"), "--headless", "--virtual-clock"});
    EXPECT_EQ(r.status, 1) << r.dump(); // the refused script
    EXPECT_TRUE(r.has("0.000 log 안녕 util true ?u=1")) << r.dump();
    EXPECT_TRUE(r.has("0.000 log named in Korean")) << r.dump();
    // The foreign server has the same host and differs only in its port, which is enough to make
    // it another origin. The empty request list checked next shows that the script was refused
    // before anything was sent.
    EXPECT_TRUE(r.mentions("0.000 refuse " + server.url("/lec/page.asp?u=1") + ":3: script src \"" +
                           other.url("/x.js") + "\": not at the page's origin"))
        << r.dump();
    EXPECT_TRUE(other.lines().empty());
    std::vector<std::string> lines = server.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "GET /lec/page.asp?u=1 HTTP/1.1");
    EXPECT_EQ(lines[1], "GET /lec/lib.js HTTP/1.1");
    // The name was in code page 949 bytes in the page but is requested as percent-encoded UTF-8:
    // the first syllable becomes ED 95 9C, the space 20 and the second syllable EA B8 80. The
    // requests follow the order of the tags.
    EXPECT_EQ(lines[2], "GET /lec/%ED%95%9C%20%EA%B8%80.js HTTP/1.1");
    EXPECT_EQ(lines[3], "GET /common/util.js HTTP/1.1");

    // A page over HTTP opens no local file; it may go to another page of its server.
    server.serve("/nav.asp", "<script>location.href = 'file:///etc/passwd';\n"
                             "location.assign('/next.asp');</script>");
    server.serve("/next.asp", "<script>console.log('next', location.pathname);</script>");
    HostResult nav = m_folder.run({server.url("/nav.asp"), "--headless", "--virtual-clock"});
    // A refused navigation leaves the script running, so the second statement still moves to
    // next.asp. Unlike the refused script above, it does not make the run fail.
    EXPECT_EQ(nav.status, 0) << nav.dump();
    EXPECT_TRUE(nav.has("0.000 refuse navigation to \"file:///etc/passwd\": a page over HTTP "
                        "opens no local file"))
        << nav.dump();
    EXPECT_TRUE(nav.has("0.000 log next /next.asp")) << nav.dump();

    std::string nowhere = "http://127.0.0.1:" + std::to_string(kavo::test::closedPort()) + "/p.asp";
    HostResult unreachable = m_folder.run({nowhere, "--headless"});
    EXPECT_EQ(unreachable.status, 1) << unreachable.dump();
    EXPECT_NE(unreachable.err.find("kavo-host: " + nowhere + ": cannot connect"), std::string::npos)
        << unreachable.dump();
    // A scheme the host cannot open counts as a page that cannot be loaded, status 1, and not as a
    // usage mistake, status 2.
    EXPECT_EQ(m_folder.run({"ftp://127.0.0.1/p.html", "--headless"}).status, 1);
}

TEST_F(HostTest, TheFullScreenMenuAndMessageBoxAreAnsweredByInputLinesOnTime) {
    if (!std::filesystem::exists(kavo::test::binFolder() + "/KAVOPLAYERVER20.OCX"))
        GTEST_SKIP() << "the lecture control is not built";
    // Entering full screen shows the keys dialog (207) first.
    m_folder.write("input.txt", "@2.5 ok\n@3 rclick 100 100\n@3.5 menu 전체화면복구\n@4.25 ok\n"
                                "@5 dblclick 100 100\n@5.5 ok\n@5.75 move 10 10\n");
    // SetFullMode holds the page at 2 s until the dialog is closed at 2.5. The menu opened at 3 is
    // answered at 3.5 by the item that leaves full screen, so the call at 4 enters it again and
    // its dialog is closed at 4.25. Moving one of these times means moving the input lines with
    // it.
    HostResult r =
        runPage(std::string("<object id=\"kavo\" classid=\"") + kavo::test::kLectureControl +
                    R"JS(" width="640" height="480"></object>
<script for="kavo" event="ResFullScreen(n)">console.log("restored", n);</script>
<script>
kavo.FileOpen("sim:u1?duration=60", "U1", 0, "2026-12-18");
setTimeout(function () { kavo.SetFullMode(1); }, 2000);
setTimeout(function () { kavo.SetFullMode(1); }, 4000);
</script>)JS",
                {"--input", "input.txt", "--run-for", "6"});
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.has("2.000 dialog 207 shown")) << r.dump();
    EXPECT_TRUE(r.has("2.500 dialog 207 closed")) << r.dump();
    EXPECT_TRUE(r.has("2.500 call kavo.SetFullMode(1) -> true")) << r.dump();
    EXPECT_TRUE(r.mentions(
        "3.000 menu 202 shown \"시작|일시정지|정지||볼륨>{크게|작게|음소거}||BMark>{BookMark|"))
        << r.dump();
    EXPECT_TRUE(r.has("3.500 input menu \"전체화면복구\"")) << r.dump();
    EXPECT_TRUE(r.has("3.500 event kavo.ResFullScreen(1)")) << r.dump();
    EXPECT_TRUE(r.has("4.250 call kavo.SetFullMode(1) -> true")) << r.dump();
    EXPECT_TRUE(r.mentions("5.000 msgbox ")) << r.dump();
    EXPECT_TRUE(r.has("5.500 msgbox closed")) << r.dump();
    // The move comes after the last message box is closed, which shows that input still reaches
    // the page once the nested waits have ended.
    EXPECT_TRUE(r.has("5.750 input move 10 10")) << r.dump();
}

TEST(HostAddress, ReferencesResolveAgainstThePageAsABrowserResolvesThem) {
    kavo::host::Address base;
    std::string error;
    ASSERT_TRUE(
        kavo::host::parseAddress("HTTP://Lms.Example:8080/lec/a/page.asp?x=1#top", base, error));
    // Scheme and host are lowered in case and the port stays part of the host. The path keeps its
    // own case rules, and the origin is built from scheme, host and port alone.
    EXPECT_EQ(base.host, "lms.example:8080");
    EXPECT_EQ(base.origin(), "http://lms.example:8080");
    struct Case {
        const char* reference;
        const char* href;
    } cases[] = {
        {"lib.js", "http://lms.example:8080/lec/a/lib.js"},
        {"js\\lib.js", "http://lms.example:8080/lec/a/js/lib.js"},
        {"./sub/../lib.js", "http://lms.example:8080/lec/a/lib.js"},
        {"../../../../up.js", "http://lms.example:8080/up.js"},
        {"/root.js?v=2", "http://lms.example:8080/root.js?v=2"},
        {"//cdn.example/x.js", "http://cdn.example/x.js"},
        {"?y=2", "http://lms.example:8080/lec/a/page.asp?y=2"},
        {"#end", "http://lms.example:8080/lec/a/page.asp?x=1#end"},
        {"", "http://lms.example:8080/lec/a/page.asp?x=1"},
        {"https://other.example/p", "https://other.example/p"},
        {"file:///lectures/a%20b.html", "file:///lectures/a%20b.html"},
    };
    // The base folder is /lec/a/, two levels deep, so four steps up stop at the root and give
    // /up.js. A query alone keeps the path, a fragment alone keeps path and query, and an empty
    // reference drops the old #top but keeps ?x=1.
    for (const Case& c : cases) {
        kavo::host::Address resolved;
        ASSERT_TRUE(kavo::host::resolveAddress(base, c.reference, resolved, error)) << error;
        EXPECT_EQ(resolved.href(), c.href) << c.reference;
    }
    kavo::host::Address file;
    ASSERT_TRUE(kavo::host::resolveAddress(base, "file:///lectures/a%20b.html", file, error));
    // The address keeps %20 as written, while the path handed to the file system has it decoded to
    // a space.
    EXPECT_EQ(file.filePath(), "/lectures/a b.html");
    EXPECT_TRUE(file.origin().empty());
    kavo::host::Address relative;
    ASSERT_TRUE(kavo::host::parseAddress("file:page.html", relative, error));
    EXPECT_EQ(relative.filePath(), (std::filesystem::current_path() / "page.html").string());
    kavo::host::Address refused;
    EXPECT_FALSE(kavo::host::resolveAddress(base, "javascript:alert(1)", refused, error));
    EXPECT_FALSE(kavo::host::parseAddress("http:///nohost", refused, error));
}

TEST(HostCharset, PageTextIsDecodedByMarkLabelTransportOrBytes) {
    using kavo::host::decodePage;
    std::string hangul = cp949("한글");
    struct Case {
        std::string bytes, forced, transport, text, charset;
    } cases[] = {
        {"\xEF\xBB\xBFok", "", "euc-kr", "ok", "UTF-8"},
        {std::string("\xFF\xFEh\0i\0", 6), "", "", "hi", "UTF-16LE"},
        {"<meta charset=euc-kr>" + hangul, "", "utf-8", "<meta charset=euc-kr>한글", "CP949"},
        {hangul, "", "EUC-KR", "한글", "CP949"},
        {hangul, "", "", "한글", "CP949"}, // not UTF-8: the Korean code page
        {"한글", "", "", "한글", "UTF-8"},
        {"한글", "", "no-such-set", "한글", "UTF-8"},
        {"caf\xE9", "iso-8859-1", "", "café", "ISO-8859-1"},
    };
    // The rows show the precedence: a mark beats the transport, a label in the page beats the
    // transport too, and an unknown transport name is passed over so that the bytes decide. The
    // name reported is the decoder's own, so euc-kr comes back as CP949. The UTF-16 row gives its
    // length because its NUL bytes would cut the literal short.
    for (const Case& c : cases) {
        kavo::host::DecodedText text = decodePage(c.bytes, c.forced, c.transport);
        EXPECT_EQ(text.utf8, c.text) << c.charset;
        EXPECT_EQ(text.charset, c.charset) << c.text;
    }
    // C0 AF is an overlong spelling of the slash, which UTF-8 forbids. E3 81 below starts a
    // three-byte sequence and lacks its last byte, and the four-byte sequence after it is
    // complete.
    EXPECT_FALSE(kavo::host::isValidUtf8("\xC0\xAF"));
    EXPECT_FALSE(kavo::host::isValidUtf8("\xE3\x81"));
    EXPECT_TRUE(kavo::host::isValidUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(kavo::host::charsetOfContentType("text/html; Charset=\"EUC-KR\""), "EUC-KR");
}
