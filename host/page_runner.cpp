#include "host/page_runner.h"

#include "host/ascii_text.h"
#include "host/bounded_file.h"
#include "host/cookie_jar.h"
#include "host/fetch.h"
#include "host/input_player.h"
#include "host/js_text.h"
#include "host/modal_answerer.h"
#include "host/page_loader.h"
#include "host/page_media.h"
#include "host/page_objects.h"
#include "host/report_sink.h"
#include "host/script_engine.h"
#include "host/session.h"
#include "host/signal_mask.h"
#include "platform/base/codepage.h"
#include "platform/win/loop.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

namespace kavo::host {

namespace {

constexpr char kAlertCaption[] = "kavo-host";
// A page that leaves for another page again and again ends the run here.
constexpr int kMaxPagesPerRun = 64;
// Markup that writes markup that writes markup ... is not followed deeper than this.
constexpr int kMaxWriteDepth = 16;

// One page from opening to leaving: its script engine and objects, its load (scripts in
// document order, markup written by document.write scanned in place, onload) and its run
// until the run ends or the page navigates, and its unload.
class PageVisit {
public:
    PageVisit(Session& session, ModalAnswerer& answerer, PageLoader& loader)
        : m_session(session), m_answerer(answerer), m_loader(loader) {}

    // The exit status of the page (0, or 1 when it could not run or a script failed while
    // it loaded); next() tells where it went.
    int run(const Address& address, const std::string& name) {
        Trace& trace = m_session.trace();
        std::string error;
        if (!m_loader.load(address, name, m_page, error))
            return m_session.fail(error);
        trace.line("page " + jsQuoted(name));
        ScriptEngine engine(trace, std::chrono::milliseconds(m_session.options().scriptTimeoutMs),
                            hooks());
        engine.setLocation(m_page.address);
        PageMedia media(trace, m_page.address);
        PageObjects objects(trace, engine);
        m_engine = &engine;
        m_objects = &objects;
        int status = 0;
        if (!objects.create(m_page.page.objects, m_page.page.path, error))
            status = m_session.fail(error); // the page runs on, as a browser runs it
        loadPage();
        if (engine.errorCount() > 0 || m_writeErrors > 0 ||
            m_loader.errorCount() > m_loadErrorsBefore)
            status = 1;
        if (!m_next && !m_session.ending()) {
            m_running = true;
            win::MessageLoop().run();
            m_running = false;
        }
        if (!m_next)
            m_session.takeSnapshot();
        unload();
        engine.close();
        trace.line("close");
        objects.close();
        win::MessageLoop().pump();
        m_engine = nullptr;
        m_objects = nullptr;
        return status;
    }

    const std::optional<Address>& next() const { return m_next; }
    void setLoadErrorsBefore(int count) { m_loadErrorsBefore = count; }
    void setCookies(CookieJar* cookies) { m_cookies = cookies; }

private:
    PageHooks hooks() {
        PageHooks h;
        h.alert = [](const std::string& text) {
            MessageBoxA(nullptr, utf8ToCp949(text).c_str(), kAlertCaption, MB_OK);
        };
        h.confirm = [this](const std::string& text) { return m_answerer.ask(kAlertCaption, text); };
        h.prompt = [this](const std::string& text,
                          const std::string& value) -> std::optional<std::string> {
            if (!m_answerer.ask(kAlertCaption, text))
                return std::nullopt;
            return value;
        };
        h.write = [this](const std::string& markup) {
            if (!m_loading)
                return false;
            if (m_written.size() + markup.size() > kMaxFileBytes) {
                m_session.trace().line("skip document.write: more than " +
                                       std::to_string(kMaxFileBytes) + " bytes from one block");
                return true;
            }
            m_written += markup;
            return true;
        };
        h.navigate = [this](const std::string& reference, bool reload) {
            navigate(reference, reload);
        };
        h.readCookie = [this] {
            return m_cookies ? m_cookies->documentCookie(m_page.address) : "";
        };
        h.writeCookie = [this](const std::string& text) {
            if (m_cookies)
                m_cookies->setFromDocument(m_page.address, text);
        };
        return h;
    }

    void navigate(const std::string& reference, bool reload) {
        Address target;
        std::string error;
        if (!reload && !resolveAddress(m_page.address, reference, target, error)) {
            m_session.trace().line("error navigation: " + error);
            return;
        }
        if (reload)
            target = m_page.address;
        if (m_page.address.isHttp() && !target.isHttp()) {
            m_session.trace().line("refuse navigation to " + jsQuoted(target.href()) +
                                   ": a page over HTTP opens no local file");
            return;
        }
        if (m_next || m_unloading)
            return; // the first navigation of a page wins; none while it unloads
        m_session.trace().line("navigate " + jsQuoted(target.href()));
        m_next = target;
        if (m_running)
            PostQuitMessage(0); // ends the page's loop; a page still loading stops loading
    }

    bool leaving() const { return m_next || m_session.ending(); }

    void loadPage() {
        m_loading = true;
        for (const PageScript& script : m_page.page.scripts)
            if (!script.forId.empty())
                m_handlers.push_back(script);
        bindPending();
        runBlocks(m_page.page.scripts);
        if (!leaving())
            runOnload();
        m_loading = false;
        for (const PageScript& handler : m_handlers) {
            std::string where = handler.fileName + ":" + std::to_string(handler.line);
            std::string text = "no object " + handler.forId;
            m_session.trace().line("error " + where + ": " + text);
            std::fprintf(stderr, "kavo-host: %s: %s\n", where.c_str(), text.c_str());
        }
        m_handlers.clear();
    }

    // Binds each handler whose object exists now; the others wait for written objects.
    void bindPending() {
        std::erase_if(m_handlers, [this](const PageScript& handler) {
            if (handler.skipped || isWindowHandler(handler))
                return true;
            return m_objects->bind(handler) != PageObjects::Binding::NoObject;
        });
    }

    static bool isWindowHandler(const PageScript& script) { return script.forId == "window"; }

    void runBlocks(const std::vector<PageScript>& scripts) {
        for (const PageScript& script : scripts) {
            if (leaving())
                return;
            if (!script.forId.empty() || script.skipped)
                continue;
            m_written.clear();
            m_engine->run(script.code, script.fileName, script.line);
            if (!m_written.empty())
                runWritten(std::exchange(m_written, {}), script.line);
        }
    }

    // Markup written by a block takes effect after it: its objects are created, its
    // handlers bound and its blocks run.
    void runWritten(const std::string& markup, int line) {
        if (m_writeDepth == kMaxWriteDepth) {
            m_session.trace().line("skip document.write: written markup nested more than " +
                                   std::to_string(kMaxWriteDepth) + " deep");
            return;
        }
        ++m_writeDepth;
        runWrittenMarkup(markup, line);
        --m_writeDepth;
    }

    void runWrittenMarkup(const std::string& markup, int line) {
        Page written;
        std::string error;
        if (!m_loader.scanWritten(m_page, markup, line, written, error)) {
            m_session.fail(error);
            ++m_writeErrors;
            return;
        }
        if (!m_objects->create(written.objects, m_page.page.path, error)) {
            m_session.fail(error);
            ++m_writeErrors;
        }
        for (const PageScript& script : written.scripts)
            if (!script.forId.empty())
                m_handlers.push_back(script);
        bindPending();
        runBlocks(written.scripts);
        for (PageScript& script : written.scripts)
            if (isWindowHandler(script))
                m_writtenWindowHandlers.push_back(std::move(script));
    }

    void runWindowEvent(const char* event, const std::string& bodyCode, int bodyLine) {
        ScriptEngine::EventScope scope(*m_engine, EventFacts{std::string(event).substr(2)});
        for (const auto* scripts : {&m_page.page.scripts, &m_writtenWindowHandlers})
            for (const PageScript& script : *scripts)
                if (isWindowHandler(script) && !script.skipped && asciiLower(script.event) == event)
                    m_engine->run(script.code, script.fileName, script.line);
        if (!bodyCode.empty())
            m_engine->run(bodyCode, m_page.page.path, bodyLine);
        else
            m_engine->callWindowHandler(event);
        m_engine->runAttached(ScriptEngine::EventTarget::Window, event);
    }

    void runOnload() {
        runWindowEvent("onload", m_page.page.bodyOnload, m_page.page.bodyOnloadLine);
    }

    // window.onbeforeunload, then window.onunload (or the body's attributes, or the handler
    // blocks), before the controls go. What onbeforeunload answers cannot keep the page.
    void unload() {
        m_unloading = true;
        runWindowEvent("onbeforeunload", m_page.page.bodyOnbeforeunload,
                       m_page.page.bodyOnunloadLine);
        runWindowEvent("onunload", m_page.page.bodyOnunload, m_page.page.bodyOnunloadLine);
    }

    Session& m_session;
    ModalAnswerer& m_answerer;
    PageLoader& m_loader;
    CookieJar* m_cookies = nullptr;
    LoadedPage m_page;
    ScriptEngine* m_engine = nullptr;
    PageObjects* m_objects = nullptr;
    std::vector<PageScript> m_handlers; // handler blocks whose object does not exist yet
    std::vector<PageScript> m_writtenWindowHandlers; // for="window" blocks of written markup
    std::string m_written;
    bool m_loading = false;
    bool m_running = false; // the page's loop runs
    bool m_unloading = false;
    int m_writeErrors = 0;
    int m_writeDepth = 0;
    int m_loadErrorsBefore = 0;
    std::optional<Address> m_next;
};

// The run's cookie jar beside the profile; one kept in memory only when the file cannot be
// read (so that a damaged jar is not overwritten).
std::unique_ptr<CookieJar> openCookieJar(Trace& trace) {
    auto jar = std::make_unique<CookieJar>(CookieJar::defaultFile(), &trace);
    std::string error;
    if (jar->load(error))
        return jar;
    std::fprintf(stderr, "kavo-host: the cookie jar %s cannot be read: %s\n",
                 CookieJar::defaultFile().c_str(), error.c_str());
    trace.line("error cookie jar: " + error);
    return std::make_unique<CookieJar>(std::string(), &trace);
}

int runPages(Session& session) {
    const Options& options = session.options();
    std::string error;
    Address address;
    if (!parseAddress(options.page, address, error))
        return session.fail(error);
    std::vector<InputAction> actions;
    if (!options.input.empty() && !loadInput(options.input, actions, error))
        return session.fail(error);
    InputPlayer input(session.trace(), std::move(actions));
    ModalAnswerer answerer(session.trace(), session.headless(), input.driver(),
                           [&input](ModalAnswerer::Kind kind) { return input.willAnswer(kind); });
    input.start(answerer);
    PageLoader loader(session.trace(), options.charset);
    std::unique_ptr<CookieJar> cookies = openCookieJar(session.trace());
    CookieFetching fetchingCookies(cookies.get());
    int status = 0;
    std::string name = options.page;
    for (int visited = 0;; ++visited) {
        if (visited == kMaxPagesPerRun) {
            status = session.fail("more than " + std::to_string(kMaxPagesPerRun) +
                                  " pages in one run; the run ends");
            break;
        }
        PageVisit visit(session, answerer, loader);
        visit.setLoadErrorsBefore(loader.errorCount());
        visit.setCookies(cookies.get());
        status = std::max(status, visit.run(address, name));
        if (!visit.next() || session.ending())
            break;
        address = *visit.next();
        name = address.href();
    }
    return status;
}

} // namespace

int runPage(const Options& options) {
    watchStopSignals([](int count) {
        if (count > 1)
            _exit(1); // a second signal: the user does not wait for the page to close
        Session::requestStop();
    });
    Session session(options);
    std::string error;
    return session.start(error) ? runPages(session) : session.fail(error);
}

int runReportSink(const Options& options) {
    blockStopSignals();
    ReportSink sink;
    std::string error;
    if (!sink.start(*options.reportSink, error)) {
        std::fprintf(stderr, "kavo-host: %s\n", error.c_str());
        return 1;
    }
    std::printf("kavo-host: collecting reports on 127.0.0.1:%d\n", sink.port());
    std::fflush(stdout);
    auto end = std::chrono::steady_clock::now() +
               std::chrono::milliseconds(options.runFor ? std::int64_t(*options.runFor * 1000) : 0);
    for (;;) {
        for (const ReceivedReport& report : sink.take(100))
            printReport(report, stdout);
        if (takeStopSignal())
            break;
        if (options.runFor && std::chrono::steady_clock::now() >= end)
            break;
    }
    sink.stop();
    for (const ReceivedReport& report : sink.take(0))
        printReport(report, stdout);
    return 0;
}

} // namespace kavo::host
