// kavo-host on pages written for the event model and the script engine of the browsers of
// their time: attachEvent and window.event in every kind of handler, window.onerror, error
// objects, readyState, Date's texts, ScriptEngine(), and the usage.

#include "host_fixture.h"

#include "host/duk_native.h"
#include "host/event_model.h"
#include "host/script_engine.h"

#include <gtest/gtest.h>

using kavo::test::HostResult;
using kavo::test::HostTest;
using kavo::test::kTestControl;
using kavo::test::object;

// One page uses the old event model in all its forms, and window.event must be set in each handler
// and null outside them.
TEST_F(HostTest, PagesOfTheOldEventModelRunTheirHandlersWithWindowEvent) {
    // The object gone has a class that cannot be created, yet the page has to go on and be able to
    // ask for its readyState. Handlers are attached to the window, the document and the control,
    // and some are detached again before they would run.
    HostResult r = runPage(object("t", kTestControl) +
                               "<object id=\"gone\" classid=\"clsid:{01234567-89AB-CDEF-0123-"
                               "456789ABCDEF}\"></object>\n" +
                               R"JS(<body onload="console.log('body', event.type)">
<script for="t" event="TitleChanged(title)">
console.log("block", title, window.event.type, event.srcElement === t);
</script>
<script>
function init() { console.log("init", event.type, event.srcElement); }
function second() { console.log("second"); }
function titled(title) { console.log("attached", title, event.type, event.srcElement === t); }
console.log(window.attachEvent("onload", init), attachEvent("onload", second),
            window.attachEvent("onload", init), window.attachEvent("onload", 5));
window.detachEvent("onload", second);
document.attachEvent("onclick", init);
window.attachEvent("onunload", function () { console.log("unload", event.type); });
window.attachEvent("onbeforeunload", function () { console.log("before", event.type); });
console.log(t.attachEvent("TitleChanged", titled), t.readyState, gone.readyState,
            window.event);
t.SetTitle("one");
t.detachEvent("TitleChanged", titled);
t.SetTitle("two");
setTimeout(function () { console.log("timer", event.type, event.cancelBubble, event.keyCode); }, 100);
window.onerror = function (message, address, line) {
  console.log("onerror", message, address.slice(-9), line);
  return true;
};
try { undefinedFunction(); } catch (e) {
  console.log(e.description, e.number, new TypeError("x").number, new Error("y").description);
  e.number = 7;
  console.log(e.number);
}
setTimeout("missing.member", 200);
</script>
</body>
)JS",
                           {"--run-for", "1"});
    EXPECT_EQ(r.status, 1) << r.dump(); // the object that could not be created
    // Attaching the same function again still returns true, while 5 is not a function and gives
    // false.
    EXPECT_TRUE(r.has("0.000 log true true true false")) << r.dump();
    // A created control reads as 4 and the failed one as 0. No handler is running at this point,
    // so window.event is null.
    EXPECT_TRUE(r.has("0.000 log true 4 0 null")) << r.dump();
    EXPECT_TRUE(r.has("0.000 log block one TitleChanged true")) << r.dump();
    EXPECT_TRUE(r.has("0.000 log attached one TitleChanged true")) << r.dump();
    EXPECT_TRUE(r.has("0.000 log block two TitleChanged true")) << r.dump();
    // The attached handler was removed between the two titles. The script block for the control
    // stays and gets both.
    EXPECT_FALSE(r.mentions("attached two")) << r.dump();
    // A caught error carries the description and number that old pages read, and the number
    // differs with the kind of error.
    EXPECT_TRUE(r.has("0.000 log identifier 'undefinedFunction' undefined -2146823279 "
                      "-2146827850 y"))
        << r.dump();
    // Script may overwrite the number, so it has to be an ordinary writable property of the error.
    EXPECT_TRUE(r.has("0.000 log 7")) << r.dump();
    // onload: the body's attribute, then the attached handlers in order, once each.
    int body = r.find("log body load");
    int init = r.find("log init load null");
    // A line that is not found gives a negative index, and any later line would compare as
    // greater. The order check below means something only after this one.
    ASSERT_GE(body, 0) << r.dump();
    EXPECT_GT(init, body) << r.dump();
    EXPECT_FALSE(r.mentions("log second")) << r.dump();
    // Even a timer's function sees an event object, with the type timer and neutral values for the
    // rest.
    EXPECT_TRUE(r.has("0.100 log timer timer false 0")) << r.dump();
    EXPECT_TRUE(r.mentions("0.200 error timer")) << r.dump();
    // The last nine characters of the address are page.html, which leaves out the folder of the
    // test. Code given to setTimeout as a string counts its own lines from 1.
    EXPECT_TRUE(r.has("0.200 log onerror identifier 'missing' undefined page.html 1")) << r.dump();
    int before = r.find("1.000 log before beforeunload");
    int unload = r.find("1.000 log unload unload");
    ASSERT_GE(before, 0) << r.dump();
    EXPECT_GT(unload, before) << r.dump();
    // At the end of the run, beforeunload comes first, then unload, and the page closes after
    // both.
    EXPECT_GT(r.find("1.000 close"), unload) << r.dump();
}

TEST_F(HostTest, DatesAndTheScriptEngineReadAsThatEngineWroteThem) {
    // The zone must be fixed before the run, since the expected texts hold local times and the
    // offset +0900.
    m_folder.setVariable("TZ", "Asia/Seoul");
    HostResult r = runPage(R"JS(<script>
var d = new Date(2027, 0, 4, 13, 26, 54);
console.log(d.getYear(), new Date(1999, 11, 31).getYear(), new Date(1900, 0, 1).getYear(),
            new Date(1899, 11, 31).getYear());
console.log(d.toString());
console.log(String(d) === d.toString(), d.toDateString(), "/", d.toTimeString());
console.log(d.toGMTString(), "/", d.toUTCString());
console.log(d.toLocaleString(), "/", new Date(2027, 0, 4, 0, 5, 6).toLocaleTimeString());
console.log(new Date(NaN).toString(), new Date(NaN).getYear());
console.log(ScriptEngine(), ScriptEngineMajorVersion() + "." + ScriptEngineMinorVersion() + "." +
            ScriptEngineBuildVersion());
</script>)JS");
    EXPECT_EQ(r.status, 0) << r.dump();
    // Years from 1900 to 1999 read as two digits at most, so 1999 gives 99 and 1900 gives 0. Years
    // outside that century, before or after, come back in full.
    EXPECT_TRUE(r.has("0.000 log 2027 99 0 1899")) << r.dump();
    EXPECT_TRUE(r.has("0.000 log Mon Jan 4 13:26:54 UTC+0900 2027")) << r.dump();
    EXPECT_TRUE(r.has("0.000 log true Mon Jan 4 2027 / 13:26:54 UTC+0900")) << r.dump();
    // Seoul is nine hours ahead, so 13:26:54 there is 04:26:54 UTC. The day is written without a
    // leading zero.
    EXPECT_TRUE(r.has("0.000 log Mon, 4 Jan 2027 04:26:54 UTC / Mon, 4 Jan 2027 04:26:54 UTC"))
        << r.dump();
    // The Korean text uses a twelve hour clock: 13 becomes 1 in the afternoon, and the hour 0
    // becomes 12 in the morning.
    EXPECT_TRUE(r.has("0.000 log 2027년 1월 4일 월요일 오후 1:26:54 / 오전 12:05:06")) << r.dump();
    EXPECT_TRUE(r.has("0.000 log NaN NaN")) << r.dump();
    EXPECT_TRUE(r.has("0.000 log JScript 5.6.8831")) << r.dump();
}

TEST_F(HostTest, HelpPrintsTheUsage) {
    HostResult r = m_folder.run({"--help"});
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_NE(r.out.find("usage: kavo-host PAGE.html [options]"), std::string::npos) << r.dump();
    // The usage belongs on the standard output, as help that was asked for is not an error.
    EXPECT_TRUE(r.err.empty()) << r.dump();
}

namespace {

// The global `name` of the engine's heap as text.
std::string globalText(kavo::host::ScriptEngine& engine, const char* name) {
    // The value is pushed on the engine's stack, turned into a string of our own and popped, so
    // the stack is left as it was found. The test's last check depends on that.
    duk_get_global_string(engine.context(), name);
    std::string text = kavo::host::safeText(engine.context(), -1);
    duk_pop(engine.context());
    return text;
}

} // namespace

// The event model is tested on plain script objects with no page around them. A parentNode
// property is all that links inner to outer for the bubbling.
TEST(HostEventModel, AnElementsEventBubblesAlongParentNodeUntilAHandlerStopsIt) {
    kavo::host::Trace trace;
    kavo::host::ScriptEngine engine(trace, std::chrono::milliseconds(5000), {});
    duk_context* ctx = engine.context();
    ASSERT_TRUE(engine.run("var seen = [], outer = {id: 'outer'}, "
                           "inner = {id: 'inner', parentNode: outer};",
                           "t.js", 1));
    // Each object needs this step before the script below can call attachEvent on it. The pop
    // keeps the stack balanced for every pass.
    for (const char* name : {"inner", "outer"}) {
        duk_get_global_string(ctx, name);
        kavo::host::makeEventTarget(ctx, -1);
        duk_pop(ctx);
    }
    // The handlers record their calls in seen, so order, event fields and the value of this can be
    // checked afterwards as one text.
    ASSERT_TRUE(engine.run(R"JS(
inner.onclick = function () {
  seen.push("own " + event.type + " " + event.srcElement.id + " " + (this === inner));
};
inner.attachEvent("onclick", function () { seen.push("attached " + event.keyCode); });
outer.attachEvent("onclick", function () {
  seen.push("outer " + event.srcElement.id + " " + (this === outer));
  event.returnValue = false;
});
)JS",
                           "t.js", 1));
    // The target has to be on top of the stack for fireEventAtTop, which takes it off again.
    duk_get_global_string(ctx, "inner");
    // The cancelling handler sits on outer, so the false result also shows that the event bubbled
    // up to it.
    EXPECT_FALSE(engine.fireEventAtTop({"click", 13})); // returnValue false cancels it
    // The event must be back to null between dispatches, which the first entry pushed here
    // records. The new handler on inner stops the bubbling, and seen is emptied so that the second
    // event is recorded alone.
    ASSERT_TRUE(engine.run("seen.push(String(window.event));\n"
                           "inner.attachEvent('onclick', function () {\n"
                           "  event.cancelBubble = true; return false; });\n"
                           "var first = seen.join(', '); seen = [];",
                           "t.js", 1));
    duk_get_global_string(ctx, "inner");
    EXPECT_FALSE(engine.fireEventAtTop({"click", 0})); // the handler returned false
    ASSERT_TRUE(engine.run("var second = seen.join(', ');", "t.js", 1));
    // The handler property runs before the attached one, and then the parent's. There this is
    // outer while srcElement remains inner. The 13 is the key code passed with the event.
    EXPECT_EQ(globalText(engine, "first"),
              "own click inner true, attached 13, outer inner true, null");
    // No entry of outer follows, because the handler added last set cancelBubble.
    EXPECT_EQ(globalText(engine, "second"), "own click inner true, attached 0");
    // Nothing may be left on the stack after two dispatches and the reads above; a remainder would
    // grow with each event.
    EXPECT_EQ(duk_get_top(ctx), 0);
}
