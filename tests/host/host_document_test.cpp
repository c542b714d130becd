// kavo-host on the document of a page: markup read as browsers read tag soup, every element
// reachable from script, forms sent to a site, and the bounds a hostile page meets.

#include "host_fixture.h"

#include "host/form_data.h"
#include "host/html_tree.h"
#include "host/page.h"
#include "platform/base/codepage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using kavo::test::HostResult;
using kavo::test::HostTest;
using kavo::test::kTestControl;
using kavo::test::object;
using kavo::test::PageServer;

// The markup leaves tags unclosed, crosses them and omits the table's body on purpose. The page's
// own script then reports the tree that came out of it.
TEST_F(HostTest, TagSoupIsReadAsBrowsersReadIt) {
    // The head script runs before the cell with id late is parsed, so its lookup gives null and
    // early becomes "object". The script inside the select writes two options while the page is
    // still being read; the second is marked selected, hence value b and index 1.
    HostResult r = runPage(R"JS(<HTML><HEAD><TITLE>강의 &amp; 시험</TITLE>
<SCRIPT LANGUAGE="JavaScript">
<!--
var early = typeof document.getElementById("late");
//-->
</SCRIPT></HEAD>
<BODY onload="document.write('<p>late')">
<P CLASS=intro TITLE=a&amp;b>first<P>second <B>bold <I>both</B> italic</I>
<UL><LI>one<LI>two<LI>three</UL>
<!-- <object id=hidden classid="progid:Kavo.HostTest.1"></object> -->
<noscript><object id=quiet classid="progid:Kavo.HostTest.1"></object></noscript>
<OBJECT ID=t CLASSID="progid:Kavo.HostTest.1" WIDTH=100 HEIGHT=50>
  <PARAM NAME=a VALUE=b><object data="fallback.wmv" type="video/x-ms-wmv"></object>
</OBJECT>
<table><tr><td id=late>cell<select id=sel><script>document.write("<option>a<option selected>b");</script></select></table>
<script>
var p = document.getElementsByTagName("p");
console.log(document.title, early, p.length, p[0].className, p[0].getAttribute("title"));
console.log(document.getElementsByTagName("li").length, document.getElementsByTagName("i").length,
            document.getElementsByTagName("b")[0].innerHTML);
console.log(typeof hidden, typeof quiet, typeof t.Add, document.getElementsByTagName("object").length);
console.log(late.parentNode.tagName, late.parentNode.parentNode.tagName, sel.options.length,
            sel.value, sel.selectedIndex);
</script>
)JS");
    EXPECT_EQ(r.status, 0) << r.dump();
    // Two paragraphs are counted, as the one written from onload is refused. The entity in the
    // unquoted title attribute is decoded to a plain ampersand.
    EXPECT_TRUE(r.has("0.000 log 강의 & 시험 object 2 intro a&b")) << r.dump();
    // Three list items come from tags that were never closed. The end tag of the bold element also
    // closes the italic one inside it, which is opened again for the rest of the text, so there
    // are two italic elements and the bold one holds the first.
    EXPECT_TRUE(r.has("0.000 log 3 2 bold <i>both</i>")) << r.dump();
    // The comment's and the noscript's objects are not made, nor the object's fallback (an
    // element of the document all the same).
    EXPECT_TRUE(r.has("0.000 log undefined undefined function 3")) << r.dump();
    // Both hidden and quiet stand before t in the markup, so had either been created, the first
    // create line would be its own and not that of t.
    EXPECT_EQ(r.find("create"), r.find("create t")) << r.dump();
    // The table gets its implied body; written options are parsed inside the select.
    EXPECT_TRUE(r.has("0.000 log TR TBODY 2 b 1")) << r.dump();
    // Markup written from onload comes after the page has loaded (it was lost without a word).
    EXPECT_TRUE(r.has("0.000 skip document.write after the page has loaded")) << r.dump();
}

// This checks the scanner without running a host: scanPage reads a whole page, scanFragment a
// piece of markup that belongs inside a given element.
TEST(HostHtml, ThePartsOfAPageAreReadInDocumentOrderWithTheirLines) {
    kavo::host::Page page;
    std::string error;
    ASSERT_TRUE(kavo::host::scanPage("<frameset rows=*,*><frame name=top src=a.html>\n"
                                     "<frame src=b.html id=low></frameset>",
                                     "p.html", page, error));
    ASSERT_EQ(page.frames.size(), 2u);
    EXPECT_EQ(page.frames[0].name, "top");
    EXPECT_EQ(page.frames[1].name, "low");
    EXPECT_EQ(page.frames[1].line, 2);
    kavo::host::Page written;
    // The context "table" matters, because a row and a cell outside a table would be dropped by
    // the parsing rules and the script's parent would not be td. The final 7 is the line where the
    // fragment starts, so the script on its first line reports 7.
    ASSERT_TRUE(kavo::host::scanFragment("<tr><td><script>x()</script>", "table", "p.html", written,
                                         error, 7));
    ASSERT_EQ(written.scripts.size(), 1u);
    EXPECT_EQ(written.scripts[0].parentTag, "td");
    EXPECT_EQ(written.scripts[0].line, 7);
}

// Depth and element count are bounded apart from each other, so each of the two texts is built to
// trip one limit.
TEST(HostHtml, HostileMarkupIsBoundedInElementsAndDepth) {
    std::string deep;
    // The div tags are never closed, so each one nests inside the one before and the depth reaches
    // three times the limit.
    for (int i = 0; i < 3 * kavo::host::kMaxMarkupDepth; ++i)
        deep += "<div>";
    kavo::host::ParsedHtml nested = kavo::host::parseHtml(deep);
    EXPECT_TRUE(nested.tooDeep);
    // The depth limit must be reported without the count limit, which this much smaller number of
    // elements does not reach.
    EXPECT_FALSE(nested.tooManyElements);
    std::string many;
    // A br element cannot have children, so these stay side by side and add to the count without
    // adding depth.
    for (int i = 0; i < kavo::host::kMaxParsedElements + 10; ++i)
        many += "<br>";
    kavo::host::ParsedHtml wide = kavo::host::parseHtml(many);
    EXPECT_TRUE(wide.tooManyElements);
    // A br tag is four characters long, so the part of the text that holds the permitted number of
    // elements is four times that number. The ten extra tags lie beyond it.
    EXPECT_EQ(kavo::host::boundedMarkupLength(many), 4u * kavo::host::kMaxParsedElements);
}

// Elements are read and changed through every route old pages used: bare globals named by id or
// name, document.all, form members and the style object. The last steps follow a control that is
// created and destroyed through innerHTML.
TEST_F(HostTest, EveryElementIsReachableFromScript) {
    // Names such as status, box and logo are used without a declaration and must resolve to
    // elements. The second script then declares its own spSpeed, which must win over the element
    // of that id.
    HostResult r = runPage(R"JS(<body>
<div id="box" class="panel" style="color: red; font-size: 9pt">
  <span id="status">대기</span><span name="speed" id="spSpeed">1.0</span>
  <a id="link" href="next.html?x=1">next</a><img name="logo" src="img/logo.gif">
</div>
<form name="f"><input name="user" value="kim"><input type="checkbox" name="agree" checked>
<select name="unit"><option value="u1">첫째<option value="u2" selected>둘째</select>
<textarea name="memo">메모</textarea><input type="text" id="later" disabled></form>
<script>
var box = document.getElementById("box");
console.log(box.tagName, box.className, box.style.color, box.style.fontSize, box.children.length,
            box.childNodes.length > box.children.length, status.parentNode === box);
status.innerHTML = "<b>재생</b> 중";
spSpeed.innerHTML = "1.5";
console.log(document.getElementById("status").innerText, status.innerHTML, spSpeed.innerText,
            document.getElementsByName("speed")[0] === spSpeed);
console.log(document.all.status === status, document.all("spSpeed") === spSpeed,
            document.all.item("box") === box, document.all[0].tagName, document.all.length > 10,
            document.all.logo === logo);
box.style.display = "none";
box.setAttribute("title", "상자");
console.log(box.style.display, box.getAttribute("title"), box.title, box.getAttribute("nothing"));
console.log(link.href.indexOf("file:///") === 0, link.href.split("/").pop(), logo.src.split("/").slice(-2).join("/"));
var f = document.f;
console.log(f.user.value, f.agree.checked, f.unit.selectedIndex, f.unit.value, f.memo.value, later.disabled);
f.user.value = "lee"; f.agree.checked = false; f.unit.selectedIndex = 0; later.disabled = false;
console.log(f.elements.length, f.elements.user.value, f.agree.checked, f.unit.value, later.disabled,
            document.forms[0] === f, document.forms.f === f);
box.innerHTML = '<object id="w" classid="progid:Kavo.HostTest.1" width="80" height="40"></object>';
console.log("added", w.Add(20, 3), document.getElementById("w") === w, box.children[0] === w);
</script>
<script>
var spSpeed = "own";
console.log(spSpeed, typeof box);
box.innerHTML = "";
console.log("removed", typeof document.getElementById("w"));
</script>
</body>)JS");
    EXPECT_EQ(r.status, 0) << r.dump();
    // The four children are two spans, the link and the image. childNodes is longer because it
    // also counts the white space between them.
    EXPECT_TRUE(r.has("0.000 log DIV panel red 9pt 4 true true")) << r.dump();
    // Assigning innerHTML parses the markup, so innerText gives the words alone while innerHTML
    // gives the tags back.
    EXPECT_TRUE(r.has("0.000 log 재생 중 <b>재생</b> 중 1.5 true")) << r.dump();
    // document.all works as an object with named members, as a function, through item and by
    // index. Index 0 is the HTML element, which the markup never wrote and the parser supplied.
    EXPECT_TRUE(r.has("0.000 log true true true HTML true true")) << r.dump();
    // setAttribute shows up in the title property as well. An attribute that is not there reads as
    // null, not as an empty string.
    EXPECT_TRUE(r.has("0.000 log none 상자 상자 null")) << r.dump();
    // href and src read as full addresses resolved against the page, so the script compares just
    // their beginnings and last parts.
    EXPECT_TRUE(r.has("0.000 log true next.html?x=1 img/logo.gif")) << r.dump();
    EXPECT_TRUE(r.has("0.000 log kim true 1 u2 메모 true")) << r.dump();
    // The five elements are user, agree, unit, memo and the input later, which counts although it
    // has an id and no name. Choosing index 0 changes the select's value to u1.
    EXPECT_TRUE(r.has("0.000 log 5 lee false u1 false true true")) << r.dump();
    // Assigning innerHTML creates the control before the next statement runs, which is why the
    // script can call Add at once and log 20 + 3 = 23.
    int created = r.find("0.000 create w Kavo.HostTest.1 80x40");
    int added = r.find("0.000 log added 23 true true");
    int own = r.find("0.000 log own object");
    int destroyed = r.find("0.000 destroy w");
    // The lookup of the removed element gives null, and typeof null is "object". The word in this
    // line therefore means that the element is gone.
    int removed = r.find("0.000 log removed object");
    EXPECT_TRUE(created >= 0 && created < added && added < own && own < destroyed &&
                destroyed < removed)
        << r.dump();
    EXPECT_EQ(r.find("destroy w"), destroyed) << r.dump(); // once, not again at the close
}

// Names and values are both converted to the charset first and then escaped byte by byte, so the
// same text gives different output for different charsets.
TEST(HostForm, FieldsAreEncodedAsBrowsersSendThemInThePagesCharset) {
    std::vector<std::pair<std::string, std::string>> fields{
        {"TM", "2027-01-04 13:26:54"}, {"이름", "김 철수"}, {"x", "a&b=c+d/e*f~"}};
    // A space becomes a plus sign, so a real plus must become %2B. The asterisk stays as it is
    // while the tilde is escaped. The two syllables of the second name take two bytes each in
    // CP949, hence four escapes.
    EXPECT_EQ(
        kavo::host::encodeFormData(fields, "CP949"),
        "TM=2027-01-04+13%3A26%3A54&%C0%CC%B8%A7=%B1%E8+%C3%B6%BC%F6&x=a%26b%3Dc%2Bd%2Fe*f%7E");
    // The same syllable that gives %B1%E8 in CP949 takes three bytes in UTF-8.
    EXPECT_EQ(kavo::host::encodeFormData({{"n", "김"}}, "UTF-8"), "n=%EA%B9%80");
}

// The chain runs over three pages of one server: the first is left by a script's submit with POST,
// the second by a click on a button with GET. The control's closing report has to reach the server
// between the first page and its answer.
TEST_F(HostTest, AFormIsSentAndItsAnswerOpensAfterTheControlsReport) {
    PageServer site;
    // The address has no scheme. The control's request for it is expected in the trace in the same
    // short form.
    std::string report = "127.0.0.1:" + std::to_string(site.port()) + "/rep.asp?ID=u1";
    // The page is served in CP949 and says so in its meta tag, so the form must send the name back
    // in that charset. The unchecked box is left out, and so is the button go, because submit()
    // called from script presses no button.
    site.serve("/lec/view.asp",
               kavo::utf8ToCp949(
                   "<meta charset=euc-kr>" + object("t", kTestControl) +
                   "<body onunload=\"console.log('unload')\">\n"
                   "<form name=form1 method=post action=\"save.asp?s=1\">\n"
                   "<input type=hidden name=result><input name=who value=\"김\">"
                   "<input type=checkbox name=off><input type=submit name=go value=ok></form>\n"
                   "<script>t.ReportUrl = \"" +
                   report +
                   "\";\nsetTimeout(function () { document.form1.result.value = t.Add(40, 2);\n"
                   "document.form1.submit(); }, 1000);</script>"),
               "text/html");
    // Clicking go sends that button's pair and not the one of no. Of the two radio buttons, the
    // checked one gives r=y.
    site.serve("/lec/save.asp",
               "<form action=\"done.asp\"><input name=a value=\"1 2\">"
               "<input type=radio name=r value=x><input type=radio name=r value=y checked>"
               "<input type=submit name=go value=go><input type=submit name=no value=no></form>"
               "<script>console.log('answer');"
               "setTimeout(function () { document.forms[0].go.click(); }, 500);</script>");
    site.serve("/lec/done.asp", "<script>console.log('done', location.search);</script>");
    // The submit comes at 1 second and the click 500 ms after the answer opens, so 3 seconds cover
    // both.
    HostResult r = m_folder.run(
        {site.url("/lec/view.asp"), "--headless", "--virtual-clock", "--run-for", "3"});
    EXPECT_EQ(r.status, 0) << r.dump();
    std::string action = site.url("/lec/save.asp?s=1");
    // Leaving a page has a fixed order: the form's data is collected while the page is alive, then
    // unload runs, the page closes, the control reports and is destroyed, and only then does the
    // answer open. Collecting later would lose the result 40 + 2 = 42 set just before.
    std::vector<int> order{r.find("1.000 submit POST " + action + " result=42&who=%B1%E8"),
                           r.find("1.000 log unload"),
                           r.find("1.000 close"),
                           r.find("1.000 http GET " + report),
                           r.find("1.000 destroy t"),
                           r.find("1.000 page \"" + action + "\""),
                           r.find("1.000 log answer"),
                           r.find("1.500 submit GET " + site.url("/lec/done.asp?a=1+2&r=y&go=go")),
                           r.find("1.500 log done ?a=1+2&r=y&go=go")};
    // Each line must exist and come after the one before. The test for i == 0 keeps the first step
    // from looking at an entry before the vector.
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_TRUE(order[i] >= 0 && (i == 0 || order[i - 1] < order[i])) << i << "\n" << r.dump();
    std::vector<std::string> lines = site.lines();
    std::vector<std::string> bodies = site.bodies();
    // The four requests are the view page, the report, the save page and the done page. The checks
    // below index lines and bodies alike, so the count must hold first.
    ASSERT_EQ(lines.size(), 4u);
    // Second place shows that the report arrived at the server before the form did, not just that
    // it was traced earlier.
    EXPECT_EQ(lines[1], "GET /rep.asp?ID=u1 HTTP/1.1");
    EXPECT_EQ(lines[2], "POST /lec/save.asp?s=1 HTTP/1.1");
    EXPECT_EQ(bodies[2], "result=42&who=%B1%E8");
}

TEST_F(HostTest, AHostilePageMeetsTheDocumentsBounds) {
    // Each slice of 4 * 19000 characters holds 19000 br elements. Six of them put into the same
    // box replace each other and stay far below 100000, while six put into separate paragraphs
    // would make 114000.
    HostResult r =
        runPage(R"JS(<div id=box></div><form name=f action=x.html><input name=a></form><script>
var deep = "";
for (var i = 0; i < 600; ++i) deep += "<span>";
box.innerHTML = deep;
var many = "";
for (var i = 0; i < 25000; ++i) many += "<br>";
box.innerHTML = many;
console.log("still", document.getElementsByTagName("br").length);
for (var i = 0; i < 6; ++i) box.innerHTML = many.slice(0, 4 * 19000); // replaced, not added
box.innerHTML = "<p id=b0></p><p id=b1></p><p id=b2></p><p id=b3></p><p id=b4></p><p id=b5></p>";
for (var i = 0; i < 6; ++i) document.getElementById("b" + i).innerHTML = many.slice(0, 4 * 19000);
console.log("total", document.getElementsByTagName("br").length);
var big = new Array(1100000).join("x");
document.f.a.value = big;
document.f.submit();
console.log("not sent");
</script>)JS",
                {"--script-timeout", "60000"}); // the markup's work is the script's
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.has("0.000 skip markup: elements nested more than 256 deep are left out"))
        << r.dump();
    EXPECT_TRUE(
        r.has("0.000 skip markup: more than 20000 elements in one text; the rest is left out"))
        << r.dump();
    // Of 25000 elements the first 20000 are kept, and the script goes on after the cut.
    EXPECT_TRUE(r.has("0.000 log still 20000")) << r.dump();
    EXPECT_EQ(r.find("skip markup: the document would"),
              r.find("0.000 skip markup: the document would have more than 100000 elements"))
        << r.dump();
    // Five paragraphs fit with 5 * 19000 = 95000. The sixth would pass 100000 and is refused as a
    // whole, with no part of it filled in.
    EXPECT_TRUE(r.has("0.000 log total 95000")) << r.dump();
    // The value has 1099999 characters, more than the 1048576 bytes allowed. The refusal raises no
    // error in the script, which goes on to its last log.
    EXPECT_TRUE(r.has("0.000 refuse submit: the form's data is larger than 1048576 bytes"))
        << r.dump();
    EXPECT_TRUE(r.has("0.000 log not sent")) << r.dump();
}

// Two frames share one run, each with its own globals and document. One of them navigates halfway,
// and the other must stay untouched until the end.
TEST_F(HostTest, FramesAreDocumentsWithWindowsOfTheirOwn) {
    PageServer reports;
    std::string report = "127.0.0.1:" + std::to_string(reports.port()) + "/rep.asp?ID=";
    // This frame opens first, so parent.frames has one member when it logs. Its lookup of lecture
    // gives null because that element belongs to the other frame's document. The timer at 500 ms
    // reaches the other frame's control while the player is still open.
    m_folder.write("menu.html", R"JS(<script>
var menuVar = 1;
console.log("menu", window.name, parent.frames.length, parent === top, self === window,
            top.frames[0] === window, document.getElementById("lecture"));
setTimeout(function () { console.log("menu sees", top.frames.main.p.Add(1, 2), typeof p); }, 500);
</script>)JS");
    // The title is set while the page loads, and the handler block written for p receives it.
    // Assigning location.href inside the frame replaces this frame's page, not the frameset.
    m_folder.write("player.html", object("p", kTestControl) + R"JS(<span id="lecture">1강</span>
<script for="p" event="TitleChanged(x)">console.log("main title", x, typeof menuVar);</script>
<script>
p.ReportUrl = ")JS" + report + R"JS(main";
p.SetTitle("시작");
window.onunload = function () { console.log("main unload"); };
setTimeout(function () { location.href = "second.html"; }, 1000);
</script>)JS");
    // The page attaches its load handler while it is still loading, so the handler is in time for
    // the event. Its window keeps the name main from the frame, although the page in it is new.
    m_folder.write("second.html",
                   object("q", kTestControl) +
                       "<script>console.log('second', window.name, parent.frames.main === window);"
                       "window.attachEvent('onload', function () {"
                       " console.log('second load', event.type); });"
                       "q.attachEvent('TitleChanged', function (t) {"
                       " console.log('second title', t, event.srcElement === q); });"
                       "q.SetTitle('둘');</script>");
    HostResult r = runPage("<frameset rows=\"50%,*\"><frame name=menu src=menu.html>"
                           "<frame name=main src=player.html></frameset>",
                           {"--run-for", "2"});
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.has("0.000 log menu menu 1 true true true null")) << r.dump();
    EXPECT_TRUE(r.mentions("0.000 frame \"main\" \"file:///")) << r.dump();
    // typeof menuVar is undefined here, since the variable is a global of the other frame.
    EXPECT_TRUE(r.has("0.000 log main title 시작 undefined")) << r.dump();
    EXPECT_TRUE(r.has("0.500 log menu sees 3 undefined")) << r.dump();
    // The old page of main unloads, closes, reports and loses its control before the new one
    // opens. At the end of the run the frames close in reverse, main before menu.
    std::vector<int> order{r.find("1.000 navigate \"file:///"),
                           r.find("1.000 log main unload"),
                           r.find("1.000 close frame \"main\""),
                           r.find("1.000 http GET " + report + "main"),
                           r.find("1.000 destroy p"),
                           r.find("1.000 frame \"main\""),
                           r.find("1.000 create q"),
                           r.find("1.000 log second main true"),
                           r.find("1.000 log second title 둘 true"),
                           r.find("1.000 log second load load"),
                           r.find("2.000 close frame \"main\""),
                           r.find("2.000 destroy q"),
                           r.find("2.000 close frame \"menu\"")};
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_TRUE(order[i] >= 0 && (i == 0 || order[i - 1] < order[i])) << i << "\n" << r.dump();
    // The page that holds the frames closes last, after both frames are gone.
    EXPECT_EQ(r.trace.back(), "2.000 close") << r.dump();
}

// The frame passes through three states: its first page, another page set through src, and removal
// together with its element. A control inside has to be destroyed at each step that takes its page
// away.
TEST_F(HostTest, AnInlineFrameIsReachedThroughItsElementAndGoesWithIt) {
    std::filesystem::create_directories(m_folder.file("sub"));
    m_folder.write("sub/other.html", "<title>다른</title>" + object("w", kTestControl));
    // The global own is set inside the frame so that the page can read it through contentWindow
    // and find it absent among its own globals.
    m_folder.write("inner.html", object("v", kTestControl) +
                                     "<div id=x>안쪽</div><script>var own = 'inner';</script>");
    // The 500 ms timer gives the new src time to open before its title is read. Clearing the box
    // then removes the frame element, while the script still holds it in f and can ask for its
    // contentWindow.
    HostResult r = runPage(R"JS(<div id=box><iframe id=f name=inner src=inner.html></iframe></div>
<script>
// A frame's page opens once the page's own blocks have run, as a browser loads it.
window.onload = function () {
var f = document.getElementById("f");
console.log(f.contentWindow === frames.inner, f.contentDocument.getElementById("x").innerHTML,
            f.contentWindow.own, typeof own, f.contentWindow.v.Add(2, 2), f.contentWindow.parent === window);
f.src = "sub/other.html";
setTimeout(function () {
  console.log("other", f.contentWindow.document.title, f.contentWindow.location.pathname.split("/").pop());
  box.innerHTML = "";
  console.log("gone", f.contentWindow);
  box.innerHTML = '<iframe name="later" src="sub/other.html"></iframe>';
  console.log("later", frames.later.document.title);
}, 500);
};
</script>)JS");
    EXPECT_EQ(r.status, 0) << r.dump();
    // own reads as inner through the frame's window and as undefined in the page, which proves
    // that the two have separate globals.
    EXPECT_TRUE(r.has("0.000 log true 안쪽 inner undefined 4 true")) << r.dump();
    int closed = r.find("0.000 close frame \"inner\"");
    int destroyed = r.find("0.000 destroy v");
    int other = r.find("0.500 log other 다른 other.html");
    int removed = r.find("0.500 destroy w");
    int gone = r.find("0.500 log gone null");
    // Changing src closes the first page and destroys v before the other page is seen. Removing
    // the element destroys w before the next statement logs null for contentWindow.
    EXPECT_TRUE(closed >= 0 && destroyed > closed && other > destroyed && removed > other &&
                gone > removed)
        << r.dump();
    EXPECT_TRUE(r.has("0.500 log later 다른")) << r.dump(); // set as content, opened at once
}

TEST_F(HostTest, FramesThatCannotOpenOrMultiplyAreReported) {
    HostResult missing = runPage("<frameset><frame name=main src=missing.html></frameset>");
    // A frame whose page cannot be opened makes the whole run end with status 1, unlike the limits
    // below, which are skipped and leave it at 0.
    EXPECT_EQ(missing.status, 1) << missing.dump();
    EXPECT_TRUE(missing.mentions("fail frame \"main\": ")) << missing.dump();
    EXPECT_TRUE(missing.err.find("missing.html") != std::string::npos) << missing.dump();

    // A page that frames itself: the frames stop at their depth, and at their count.
    HostResult nested =
        runPage("<iframe name=a src=page.html></iframe><iframe name=b src=page.html>"
                "</iframe><iframe name=c src=page.html></iframe>");
    EXPECT_EQ(nested.status, 0) << nested.dump();
    // The chain of frames named a goes down one level with each page, and the fifth level is
    // refused.
    EXPECT_TRUE(nested.mentions("skip frame \"a\": frames nested more than 4 deep"))
        << nested.dump();
    // Three frames in each page would give 3 + 9 + 27 + 81 = 120 frames within four levels, so the
    // limit of 32 is met long before the depth alone would end it.
    EXPECT_TRUE(nested.mentions("skip frame \"c\": more than 32 frames in the page"))
        << nested.dump();
}

TEST_F(HostTest, AnElementsClickRunsItsHandlersAndBubbles) {
    // The box is a child of outer, so its click must reach the handler there with srcElement still
    // naming the box. The link's inline handler returns false, which has to stop the navigation.
    HostResult r = runPage(R"JS(<div id=outer onclick="console.log('outer', event.srcElement.id)">
<input type=checkbox id=box><a id=go href="next.html" onclick="return false">go</a></div>
<script>
box.attachEvent("onclick", function () { console.log("attached", event.type, this === box); });
box.click();
go.click();
console.log("after", box.checked);
</script>)JS");
    EXPECT_EQ(r.status, 0) << r.dump();
    int attached = r.find("0.000 log attached click true");
    int outer = r.find("0.000 log outer box");
    // click() also ticks the checkbox, which had no checked attribute at the start.
    int after = r.find("0.000 log after true");
    EXPECT_TRUE(attached >= 0 && outer > attached && after > outer) << r.dump();
    EXPECT_FALSE(r.mentions("navigate")) << r.dump(); // the link's handler cancelled it
}

// The clip's name is relative and the frame's page lies in a folder of its own, so resolving it
// against the outer page would give a different address.
TEST_F(HostTest, AClipOpenedInAFrameResolvesAgainstTheFramesPage) {
    // The control is an optional part of the build, so its absence skips the test and does not
    // fail it.
    if (!kavo::test::lectureControlBuilt())
        GTEST_SKIP() << "the lecture control is not built";
    std::filesystem::create_directories(m_folder.file("lec"));
    m_folder.write("lec/player.html", std::string("<object id=\"kavo\" classid=\"") +
                                          kavo::test::kLectureControl +
                                          "\" width=\"320\" height=\"403\"></object>\n<script>\n"
                                          "kavo.FileOpen(\"missing.webm\", \"U1\", 0, "
                                          "\"2026-12-18\");\n</script>\n");
    HostResult r =
        runPage("<frameset rows=\"*\"><frame name=main src=\"lec/player.html\"></frameset>",
                {"--run-for", "2"});
    // canonical resolves symbolic links in the folder's path, giving the form of the address
    // expected in the trace. The clip does not exist on purpose: the error names the address that
    // was tried.
    std::string missing =
        "file://" + std::filesystem::canonical(m_folder.path()).string() + "/lec/missing.webm";
    EXPECT_TRUE(r.mentions(" media error " + missing + ": ")) << r.dump();
}
