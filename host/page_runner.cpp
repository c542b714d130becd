#include "host/page_runner.h"

#include "host/ascii_text.h"
#include "host/bounded_file.h"
#include "host/cookie_jar.h"
#include "host/fetch.h"
#include "host/form_data.h"
#include "host/input_player.h"
#include "host/js_text.h"
#include "host/message_window.h"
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

#include <algorithm>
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

// Where a page goes: an address, and the form data a POST sends there.
struct Navigation {
    Address address;
    std::optional<std::string> post;
};

// A form's encoded data beyond this is not sent.
constexpr std::size_t kMaxFormBytes = 1 << 20;
constexpr std::size_t kMaxFormFields = 1000;
// Frames in frames are not opened deeper than this, nor more than kMaxFrames in one page.
constexpr int kMaxFrameDepth = 4;
constexpr int kMaxFrames = 32;
constexpr char kFramesClass[] = "KavoHostFrames";
constexpr UINT kFrameNavigates = WM_APP + 1; // wParam: the frame's index in its parent

// One page from opening to leaving: its script engine and objects, its load (scripts in
// document order, markup written by document.write scanned in place, onload) and its run
// until the run ends or the page navigates, and its unload.
class PageVisit {
public:
    PageVisit(Session& session, ModalAnswerer& answerer, PageLoader& loader)
        : m_session(session), m_answerer(answerer), m_loader(loader) {}

    // The exit status of the page (0, or 1 when it could not run or a script failed while
    // it loaded); next() tells where it went.
    int run(const Navigation& to, const std::string& name) {
        Trace& trace = m_session.trace();
        std::string error;
        if (!m_loader.load(to.address, name, m_page, error, to.post ? &*to.post : nullptr))
            return m_session.fail(error);
        trace.line("page " + jsQuoted(name));
        ScriptEngine engine(trace, std::chrono::milliseconds(m_session.options().scriptTimeoutMs),
                            hooks());
        engine.setLocation(m_page.address);
        PageMedia media(trace, [&engine] { return engine.runningLocation(); });
        engine.setDocument(m_page.page.tree);
        PageObjects objects(trace, engine);
        m_engine = &engine;
        m_objects = &objects;
        int status = 0;
        if (!objects.create(m_page.page.objects, m_page.page.path, error))
            status = m_session.fail(error); // the page runs on, as a browser runs it
        loadPage();
        if (engine.errorCount() > 0 || m_writeErrors > 0 || m_frameErrors > 0 ||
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
        closeFrames();
        if (m_frameErrors > 0)
            status = 1;
        engine.close();
        trace.line("close");
        objects.close();
        win::MessageLoop().pump();
        m_engine = nullptr;
        m_objects = nullptr;
        return status;
    }

    const std::optional<Navigation>& next() const { return m_next; }
    void setLoadErrorsBefore(int count) { m_loadErrorsBefore = count; }
    void setCookies(CookieJar* cookies) { m_cookies = cookies; }

    ~PageVisit() {
        if (m_frameWindow)
            DestroyWindow(m_frameWindow);
    }

    // A frame's document: its page opened in a window of its own, a frame of `parent`; an
    // empty document when there is nothing to open.
    void openFrame(PageVisit& parent, const PageFrame& frame, int index,
                   const std::optional<Navigation>& to) {
        m_parent = &parent;
        m_cookies = parent.m_cookies;
        m_depth = parent.m_depth + 1;
        m_engine = parent.m_engine;
        m_frameName = frame.name;
        m_busy = true;
        Trace& trace = m_session.trace();
        std::string error;
        bool loaded = false;
        if (to) {
            loaded = m_loader.load(to->address, to->address.href(), m_page, error,
                                   to->post ? &*to->post : nullptr);
            if (!loaded)
                top().frameFailed("frame " + jsQuoted(frame.name) + ": " + error);
        }
        if (!loaded) {
            m_page = LoadedPage{};
            m_page.address = parent.m_page.address;
            m_page.page.path = parent.m_page.page.path;
            scanPage("", m_page.page.path, m_page.page, error);
        }
        trace.line("frame " + jsQuoted(frame.name) + " " + jsQuoted(m_page.address.href()));
        m_realm = m_engine->createRealm(hooks(), parent.m_realm, frame.name, index);
        m_engine->setLocation(m_page.address, m_realm);
        m_engine->setDocument(m_page.page.tree, m_realm);
        m_ownObjects =
            std::make_unique<PageObjects>(trace, *m_engine, m_realm, parent.m_objects->placement());
        m_objects = m_ownObjects.get();
        if (!m_objects->create(m_page.page.objects, m_page.page.path, error))
            top().frameFailed(error); // the frame's page runs on, as a top page does
        loadPage();
        m_busy = false;
    }

    // The frame is left: its onunload, its own frames, then its controls (their reports).
    void closeFrame() {
        unload();
        closeFrames();
        m_engine->closeRealm(m_realm);
        m_session.trace().line("close frame " + jsQuoted(m_frameName));
        m_objects->close();
    }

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
        h.submit = [this](const FormSubmission& form) { submit(form); };
        h.inserted = [this](Page& added) { addElements(added); };
        h.removed = [this](const std::vector<int>& keys) {
            m_objects->destroy(keys);
            closeFrames(keys);
        };
        h.frameRealm = [this](int key) {
            FrameSlot* slot = frameWithKey(key);
            return slot && slot->visit ? slot->visit->m_realm : -1;
        };
        h.frameSource = [this](int key, const std::string& src) {
            Address address; // the element's src is relative to the page it lies in
            std::string error;
            FrameSlot* slot = frameWithKey(key);
            if (slot && slot->visit && resolveAddress(m_page.address, src, address, error))
                slot->visit->navigate(address.href(), false);
        };
        h.pageName = m_page.page.path;
        return h;
    }

    // Frames: each frame element of the document gets a slot, its document a visit of its
    // own. A frame that navigates asks its parent (through a posted message, once the
    // running script has returned) to open its next page in the slot.
    struct FrameSlot {
        PageFrame frame;
        int index = 0;
        std::unique_ptr<PageVisit> visit;
    };

    PageVisit& top() { return m_parent ? m_parent->top() : *this; }

    int frameCount() const {
        int count = 0;
        for (const auto& slot : m_frames)
            count += 1 + (slot->visit ? slot->visit->frameCount() : 0);
        return count;
    }

    void frameFailed(const std::string& error) {
        m_session.fail(error);
        ++m_frameErrors;
    }

    FrameSlot* frameWithKey(int key) {
        for (auto& slot : m_frames)
            if (slot->frame.key == key)
                return slot.get();
        return nullptr;
    }

    // The visit of the frame named `name` in this document or below it.
    PageVisit* frameNamed(const std::string& name) {
        for (auto& slot : m_frames) {
            if (!slot->visit)
                continue;
            if (slot->frame.name == name)
                return slot->visit.get();
            if (PageVisit* found = slot->visit->frameNamed(name))
                return found;
        }
        return nullptr;
    }

    void openFrames(const std::vector<PageFrame>& frames) {
        for (const PageFrame& frame : frames) {
            if (leaving())
                return;
            if (m_depth >= kMaxFrameDepth) {
                m_session.trace().line("skip frame " + jsQuoted(frame.name) +
                                       ": frames nested more than " +
                                       std::to_string(kMaxFrameDepth) + " deep");
                continue;
            }
            if (top().frameCount() >= kMaxFrames) {
                m_session.trace().line("skip frame " + jsQuoted(frame.name) + ": more than " +
                                       std::to_string(kMaxFrames) + " frames in the page");
                continue;
            }
            std::optional<Navigation> to;
            if (!frame.src.empty()) {
                Address address;
                std::string error;
                if (!resolveAddress(m_page.address, frame.src, address, error))
                    top().frameFailed("frame " + jsQuoted(frame.name) + ": " + error);
                else if (m_page.address.isHttp() && !address.isHttp())
                    top().frameFailed("frame " + jsQuoted(frame.name) + ": " +
                                      jsQuoted(address.href()) +
                                      ": a page over HTTP opens no local file");
                else
                    to = Navigation{address, std::nullopt};
            }
            auto slot = std::make_unique<FrameSlot>();
            slot->frame = frame;
            slot->index = int(m_frames.size());
            slot->visit = std::make_unique<PageVisit>(m_session, m_answerer, m_loader);
            FrameSlot& opened = *m_frames.emplace_back(std::move(slot));
            opened.visit->openFrame(*this, frame, opened.index, to);
        }
    }

    // Closes the frames (all, or those of the frame elements with these keys), last first.
    void closeFrames(const std::vector<int>& keys = {}) {
        for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
            FrameSlot& slot = **it;
            if (!slot.visit || (!keys.empty() &&
                                std::find(keys.begin(), keys.end(), slot.frame.key) == keys.end()))
                continue;
            slot.visit->closeFrame();
            m_retiredFrames.push_back(std::move(slot.visit));
        }
    }

    static LRESULT CALLBACK framesProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == kFrameNavigates) {
            if (auto* visit = ownerOfMessageWindow<PageVisit>(hwnd))
                visit->reopenFrame(std::size_t(wParam));
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }

    void frameNavigates(PageVisit& frame) {
        if (!m_frameWindow)
            m_frameWindow = createMessageWindow(kFramesClass, framesProc, this);
        for (const auto& slot : m_frames)
            if (slot->visit.get() == &frame)
                PostMessage(m_frameWindow, kFrameNavigates, WPARAM(slot->index), 0);
    }

    // The frame's next page opens in its slot: the page it leaves unloads first.
    void reopenFrame(std::size_t index) {
        if (index >= m_frames.size() || !m_frames[index]->visit || m_unloading)
            return;
        FrameSlot& slot = *m_frames[index];
        if (slot.visit->m_busy) { // still opening (a message box pumps messages): later
            PostMessage(m_frameWindow, kFrameNavigates, WPARAM(index), 0);
            return;
        }
        std::optional<Navigation> next = slot.visit->m_next;
        if (!next)
            return;
        slot.visit->closeFrame();
        m_retiredFrames.push_back(std::move(slot.visit));
        slot.visit = std::make_unique<PageVisit>(m_session, m_answerer, m_loader);
        slot.visit->openFrame(*this, slot.frame, slot.index, next);
    }

    // The target of a navigation or a form, when the page may go there.
    std::optional<Address> target(const std::string& reference, bool reload) {
        Address target;
        std::string error;
        if (!reload && !resolveAddress(m_page.address, reference, target, error)) {
            m_session.trace().line("error navigation: " + error);
            return std::nullopt;
        }
        if (reload)
            target = m_page.address;
        if (m_page.address.isHttp() && !target.isHttp()) {
            m_session.trace().line("refuse navigation to " + jsQuoted(target.href()) +
                                   ": a page over HTTP opens no local file");
            return std::nullopt;
        }
        if (m_next || m_unloading)
            return std::nullopt; // the first navigation of a page wins; none while it unloads
        return target;
    }

    void leaveFor(Navigation next) {
        m_next = std::move(next);
        if (m_parent) {
            m_parent->frameNavigates(*this);
            return;
        }
        if (m_running)
            PostQuitMessage(0); // ends the page's loop; a page still loading stops loading
    }

    void navigate(const std::string& reference, bool reload) {
        std::optional<Address> to = target(reference, reload);
        if (!to)
            return;
        m_session.trace().line("navigate " + jsQuoted(to->href()));
        leaveFor({*to, std::nullopt});
    }

    // A form sent: GET puts its data in the action's query, POST sends it as the body.
    void submit(const FormSubmission& form) {
        if (form.fields.size() > kMaxFormFields) {
            m_session.trace().line("refuse submit: more than " + std::to_string(kMaxFormFields) +
                                   " fields");
            return;
        }
        std::string data = encodeFormData(form.fields, m_page.decodedCharset);
        if (data.size() > kMaxFormBytes) {
            m_session.trace().line("refuse submit: the form's data is larger than " +
                                   std::to_string(kMaxFormBytes) + " bytes");
            return;
        }
        std::optional<Address> to = target(form.action, false);
        if (!to)
            return;
        PageVisit& into = targetOf(form.target);
        if (asciiLower(form.method) == "post") {
            m_session.trace().line("submit POST " + to->href() + " " + data);
            into.leaveFor({*to, data});
            return;
        }
        to->query = "?" + data;
        m_session.trace().line("submit GET " + to->href());
        into.leaveFor({*to, std::nullopt});
    }

    // The document a form's target names: the top page, the parent, a frame by its name, or
    // this one (also for a name no frame has: no new window is opened).
    PageVisit& targetOf(const std::string& target) {
        std::string name = asciiLower(target);
        if (name == "_top")
            return top();
        if (name == "_parent")
            return m_parent ? *m_parent : *this;
        if (name.empty() || name == "_self" || name == "_blank")
            return *this;
        PageVisit* frame = top().frameNamed(target);
        return frame ? *frame : *this;
    }

    // Elements set as an element's content: their objects are created and their handler
    // blocks (still waiting while the page loads) bound.
    void addElements(Page& added) {
        std::string error;
        if (!m_objects->create(added.objects, m_page.page.path, error))
            m_session.fail(error); // the others are made all the same
        bindPending();
        openFrames(added.frames);
    }

    // Tested between blocks, so a block that navigates still runs to its end, but no later block
    // and no onload follows.
    bool leaving() const { return m_next || m_session.ending(); }

    void loadPage() {
        m_loading = true;
        for (const PageScript& script : m_page.page.scripts)
            if (!script.forId.empty())
                m_handlers.push_back(script);
        bindPending();
        runBlocks(m_page.page.scripts);
        openFrames(m_page.page.frames);
        m_loading = false; // markup written from onload on comes after the page has loaded
        if (!leaving())
            runOnload();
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
        // An entry leaves the list when it is skipped, belongs to the window (runWindowEvent runs
        // those) or gets any answer but NoObject, so bind() is not tried again once the object was
        // found.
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
            m_engine->run(script.code, script.fileName, script.line, m_realm);
            if (!m_written.empty())
                runWritten(std::exchange(m_written, {}), script);
        }
    }

    // Markup written by a block takes effect after it: its objects are created, its
    // handlers bound and its blocks run.
    void runWritten(const std::string& markup, const PageScript& writer) {
        if (m_writeDepth == kMaxWriteDepth) {
            m_session.trace().line("skip document.write: written markup nested more than " +
                                   std::to_string(kMaxWriteDepth) + " deep");
            return;
        }
        ++m_writeDepth;
        runWrittenMarkup(markup, writer);
        --m_writeDepth;
    }

    void runWrittenMarkup(const std::string& markup, const PageScript& writer) {
        Page written;
        std::string error;
        if (!m_loader.scanWritten(m_page, markup, writer, written, error)) {
            m_session.fail(error);
            ++m_writeErrors;
            return;
        }
        m_engine->insertWritten(writer.key, written.tree, m_realm);
        if (!m_objects->create(written.objects, m_page.page.path, error)) {
            m_session.fail(error);
            ++m_writeErrors;
        }
        for (const PageScript& script : written.scripts)
            if (!script.forId.empty())
                m_handlers.push_back(script);
        bindPending();
        runBlocks(written.scripts);
        openFrames(written.frames);
        for (PageScript& script : written.scripts)
            if (isWindowHandler(script))
                m_writtenWindowHandlers.push_back(std::move(script));
    }

    void runWindowEvent(const char* event, const std::string& bodyCode, int bodyLine) {
        ScriptEngine::EventScope scope(*m_engine, EventFacts{std::string(event).substr(2)});
        for (const auto* scripts : {&m_page.page.scripts, &m_writtenWindowHandlers})
            for (const PageScript& script : *scripts)
                if (isWindowHandler(script) && !script.skipped && asciiLower(script.event) == event)
                    m_engine->run(script.code, script.fileName, script.line, m_realm);
        if (!bodyCode.empty())
            m_engine->run(bodyCode, m_page.page.path, bodyLine, m_realm);
        else
            m_engine->callWindowHandler(event, m_realm);
        m_engine->runAttached(ScriptEngine::EventTarget::Window, event, m_realm);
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
    std::optional<Navigation> m_next;
    // Frames (see FrameSlot): a frame's visit knows its parent and owns its objects.
    PageVisit* m_parent = nullptr;
    int m_depth = 0;
    int m_realm = 0;
    std::string m_frameName;
    std::unique_ptr<PageObjects> m_ownObjects;
    std::vector<std::unique_ptr<FrameSlot>> m_frames;
    std::vector<std::unique_ptr<PageVisit>> m_retiredFrames; // closed, freed with the page
    HWND m_frameWindow = nullptr;
    int m_frameErrors = 0; // frames of the page that could not be opened
    bool m_busy = false;   // the frame's page is opening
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
    Navigation to{address, std::nullopt};
    for (int visited = 0;; ++visited) {
        if (visited == kMaxPagesPerRun) {
            status = session.fail("more than " + std::to_string(kMaxPagesPerRun) +
                                  " pages in one run; the run ends");
            break;
        }
        PageVisit visit(session, answerer, loader);
        visit.setLoadErrorsBefore(loader.errorCount());
        visit.setCookies(cookies.get());
        status = std::max(status, visit.run(to, name));
        if (!visit.next() || session.ending())
            break;
        to = *visit.next();
        name = to.address.href();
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
    // Blocked before start() creates the serving thread, which inherits the signal mask; the loop
    // then asks for the signal with takeStopSignal().
    blockStopSignals();
    ReportSink sink;
    std::string error;
    if (!sink.start(*options.reportSink, error)) {
        std::fprintf(stderr, "kavo-host: %s\n", error.c_str());
        return 1;
    }
    std::printf("kavo-host: collecting reports on 127.0.0.1:%d\n", sink.port());
    // Without the flush a reader at the other end of a pipe might not see the chosen port until
    // the buffer filled.
    std::fflush(stdout);
    auto end = std::chrono::steady_clock::now() +
               std::chrono::milliseconds(options.runFor ? std::int64_t(*options.runFor * 1000) : 0);
    for (;;) {
        // The wait of at most 100 ms also bounds how late a signal or the deadline is noticed.
        for (const ReceivedReport& report : sink.take(100))
            printReport(report, stdout);
        if (takeStopSignal())
            break;
        if (options.runFor && std::chrono::steady_clock::now() >= end)
            break;
    }
    sink.stop();
    // stop() has joined the thread, so nothing can be queued after this last take.
    for (const ReceivedReport& report : sink.take(0))
        printReport(report, stdout);
    return 0;
}

} // namespace kavo::host
