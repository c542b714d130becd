// Opening a large lecture page: a course listing of 5,000 elements (a table of units, each
// row with a link, a status span and a small form, written as sites wrote them: upper-case
// tags, unquoted attributes, unclosed cells) parsed, made into the script's document and its
// first block run, as kavo-host opens a page; and the parse and the document on their own.

#include "host/page.h"
#include "host/script_engine.h"
#include "host/trace.h"
#include "platform/display/headless_display.h"
#include "platform/win/window_system.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 500; // ten elements a row

std::string coursePage() {
    std::string page = "<HTML><HEAD><TITLE>강의 목록</TITLE></HEAD><BODY>\n"
                       "<SCRIPT LANGUAGE=JavaScript>\n"
                       "var rows = document.getElementsByTagName('TR');\n"
                       "var done = 0;\n"
                       "for (var i = 0; i < rows.length; ++i)\n"
                       "  if (document.getElementById('st' + i).innerText == '완료') ++done;\n"
                       "document.getElementById('summary').innerHTML = '<B>' + done + '</B> / ' + "
                       "rows.length;\n"
                       "document.forms[0].unit.value = 'u1';\n"
                       "</SCRIPT>\n<DIV id=summary></DIV>\n<TABLE border=1>\n";
    for (int i = 0; i < kRows; ++i) {
        std::string n = std::to_string(i);
        page += "<TR class=row><TD><A href=unit.asp?u=" + n + ">" + n + "강</A><TD><SPAN id=st" +
                n + ">" + (i % 3 ? "완료" : "미수강") + "</SPAN><TD><FORM name=f" + n +
                " action=view.asp><INPUT type=hidden name=unit value=u" + n +
                "><INPUT type=submit value=보기></FORM>\n";
    }
    return page + "</TABLE></BODY></HTML>\n";
}

void setUp() {
    static bool done = false;
    if (!done) {
        kavo::win::installDisplay(std::make_shared<kavo::display::HeadlessDisplay>(640, 480));
        done = true;
    }
}

void BM_PageParsedAndFirstBlockRun(benchmark::State& state) {
    setUp();
    std::string text = coursePage();
    kavo::host::Trace trace;
    for (auto _ : state) {
        kavo::host::Page page;
        std::string error;
        kavo::host::scanPage(text, "course.html", page, error);
        auto engine = std::make_unique<kavo::host::ScriptEngine>(
            trace, std::chrono::milliseconds(5000), kavo::host::PageHooks{});
        engine->setDocument(page.tree);
        bool ok = engine->run(page.scripts.front().code, "course.html", page.scripts.front().line);
        if (!ok || engine->errorCount() > 0)
            state.SkipWithError("the page's first block failed");
        state.PauseTiming(); // the heap goes when the page is left, not while it opens
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageParsedAndFirstBlockRun)->Unit(benchmark::kMillisecond);

void BM_PageParsed(benchmark::State& state) {
    std::string text = coursePage();
    for (auto _ : state) {
        kavo::host::Page page;
        std::string error;
        kavo::host::scanPage(text, "course.html", page, error);
        benchmark::DoNotOptimize(page.tree.children.size());
    }
}
BENCHMARK(BM_PageParsed)->Unit(benchmark::kMillisecond);

void BM_DocumentMade(benchmark::State& state) {
    setUp();
    kavo::host::Page page;
    std::string error;
    kavo::host::scanPage(coursePage(), "course.html", page, error);
    kavo::host::Trace trace;
    for (auto _ : state) {
        auto engine = std::make_unique<kavo::host::ScriptEngine>(
            trace, std::chrono::milliseconds(5000), kavo::host::PageHooks{});
        engine->setDocument(page.tree);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DocumentMade)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
