#pragma once
// The page's script engine: one Duktape heap with the globals a lecture page uses (alert,
// console.log, setTimeout/clearTimeout/setInterval/clearInterval on the platform timers,
// window as the global object, the browser objects of browser_objects.h and the document of
// document_model.h) and the page's objects as globals.
//
// Every entry into script is a protected call: a script error is reported (file, line and
// message, on standard error and in the trace) and the page goes on. A script that runs longer
// than its budget (time in script and in the calls it makes, but not while modal UI waits for
// its answer), or past the run's end (run_end.h), is stopped with an execution-timeout error,
// checked every few thousand instructions and after every native call. Script entered from
// inside a call out of script (an event handler of a control the script called, a timer in a
// message box's loop) nests at most kMaxScriptDepth deep. Duktape unwinds errors with longjmp,
// so native functions convert to plain values first and raise errors only after their C++
// objects are gone.
//
// One engine at a time (one per page, a page after the other), on the user-interface thread.

#include "host/address.h"
#include "host/event_model.h"
#include "host/html_tree.h"
#include "host/page_hooks.h"
#include "host/trace.h"
#include "platform/ole/variant.h"
#include "platform/win/modal.h"
#include "platform/win32.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct duk_hthread;
using duk_context = duk_hthread;

namespace kavo::host {

class ScriptEngine {
public:
    // Script entered while this many scripts are running (each inside a call out of the one
    // before) raises an error instead of running.
    static constexpr int kMaxScriptDepth = 64;

    // The hooks answer alert, confirm, prompt, document.write and navigation.
    ScriptEngine(Trace& trace, std::chrono::milliseconds budget, PageHooks hooks);
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    static ScriptEngine& current();
    duk_context* context() { return m_ctx; }
    Trace& trace() { return m_trace; }
    const PageHooks& hooks() const { return m_hooks; }
    // The hooks and the realm of the window whose native function is running.
    const PageHooks& hooksOf(duk_context* ctx) const;
    static int realmOf(duk_context* ctx);

    // Windows: realm 0 is the page's own; a frame's window is a realm of its own, with fresh
    // globals, browser objects and document in the same heap (objects pass between windows).
    // `parent`'s window.frames gets the new window at `index` and under `name`; its parent
    // and top are set. The calls below take the realm they act in (the page's by default).
    int createRealm(PageHooks hooks, int parent, const std::string& name, int index);
    // The window is gone: its timers stop and none of its code or handlers runs again.
    void closeRealm(int realm);
    // Pushes the realm's global object.
    void pushWindow(duk_context* ctx, int realm);

    // Makes `object` the global `id` (unless the name is already the browser's or the
    // language's, as "window" is: then it is traced and left out), and what the document's
    // finders give for the <object> element whose key is `key`. A null `object` (a control
    // that could not be created) gives an object with readyState 0 and nothing else of a
    // control.
    void defineObject(int key, const std::string& id, const std::string& name, IDispatch* object,
                      int realm = 0);
    void setLocation(const Address& address, int realm = 0);
    const Address& location(int realm = 0) const;
    // The address of the window whose code runs now (the page's when none does).
    Address runningLocation() const;
    // The document's tree (a parsed page), and markup written after the script element whose
    // key is `afterKey`.
    void setDocument(const HtmlNode& root, int realm = 0);
    void insertWritten(int afterKey, const HtmlNode& fragment, int realm = 0);
    // Runs a script block; false when it raised an error (already reported).
    bool run(const std::string& code, const std::string& fileName, int line, int realm = 0);
    // Compiles `function(parameters) { code }` and keeps it; returns its key, or -1 after
    // reporting a compile error.
    int compileHandler(const std::string& code, const std::string& fileName, int line,
                       const std::string& parameters, int realm = 0);
    // Calls a kept handler with the arguments (C++ order); false when it raised an error.
    bool callHandler(int key, const std::vector<ole::Variant>& args);
    // Calls window.onload (or onunload, ...) when the page set it.
    bool callWindowHandler(const char* name, int realm = 0);

    // window.event for what runs while the scope lives: a new event of `facts` whose
    // srcElement is the page object `sourceId` (none when empty). Scopes nest; leaving one
    // brings the outer event (or null) back.
    class EventScope {
    public:
        EventScope(ScriptEngine& engine, const EventFacts& facts, const std::string& sourceId = {});
        ~EventScope();
        EventScope(const EventScope&) = delete;
        EventScope& operator=(const EventScope&) = delete;

    private:
        ScriptEngine& m_engine;
    };
    enum class EventTarget { Window, Document };
    // Runs the handlers attachEvent gave `key` ("onload") on window or document, each as an
    // entry into script of its own; the caller holds the EventScope.
    void runAttached(EventTarget target, const std::string& key, int realm = 0);
    // Fires an event at the object on top of the stack (popped): its own on<type> property
    // and attached handlers, then those of its parentNode and up, until a handler sets
    // cancelBubble. False when a handler returned false or set returnValue to false.
    bool fireEventAtTop(const EventFacts& facts);
    // Runs the handlers of event `eventName` of the page object `sourceId`: the compiled
    // handler blocks `keys`, then the functions attached to the object, all with `args` and
    // with window.event telling the event.
    void callEventHandlers(const std::string& sourceId, const std::string& eventName,
                           const std::vector<int>& keys, const std::vector<ole::Variant>& args);
    // Number of errors reported so far.
    int errorCount() const { return m_errors; }

    // What is left of a paused budget.
    struct BudgetLeft {
        std::chrono::steady_clock::duration left{};
        bool active = false;
        bool endsWithRun = false; // entered before the run's end, so stopped by it
    };
    // The script budget: entering script starts a fresh budget and pauses the budget of the
    // script it was entered from; a NativeScope (the page's own questions: alert, confirm,
    // prompt) and modal UI waiting for its answer pause it too.
    class NativeScope {
    public:
        NativeScope();
        ~NativeScope();

    private:
        BudgetLeft m_paused;
    };
    // Whether the running script is to stop: its budget is spent, or it was interrupted.
    bool budgetExpired() const;
    // Any thread: stops the script running now (as its budget would); a later script runs.
    static void interrupt();

    // Timers of the page (platform timers on a hidden window).
    int setTimer(int callbackKey, unsigned delayMs, bool repeat, int realm = 0);
    void clearTimer(int id);
    void runTimer(int id);
    // The page is being left: every timer is killed, later ones are refused, and no timer
    // or event handler runs any more (so none reaches a control being destroyed).
    void close();
    bool closed() const { return m_closed; }

    // Reports the error on top of the stack (and pops it).
    void reportError();

private:
    class ScriptScope;
    // Script entered kMaxScriptDepth deep: pops the `values` of the call, reports the error
    // and says so.
    bool refusedTooDeep(int values);
    bool callTop(int args);
    // Calls the function below `args` values with `this` below it; pushes its result.
    bool callMethodTop(int args);
    void callOnerror(const std::string& message, const std::string& file, int line);
    BudgetLeft pauseBudget();
    void resumeBudget(const BudgetLeft& paused);
    // When the running script, with `left` to run from now, must stop: then, or at the run's
    // end if sooner and the script began before it.
    std::chrono::steady_clock::time_point
    deadlineAfter(std::chrono::steady_clock::duration left) const;
    void onModalWait(bool waiting);
    // Compiles in the realm's thread; the function (or the error) is left on the main stack.
    bool compileIn(int realm, const std::string& source, unsigned flags);
    void keepWindow(int realm);

    struct Realm {
        duk_context* ctx;
        PageHooks hooks;
        Address location;
        bool closed;
    };
    std::vector<std::unique_ptr<Realm>> m_realms;
    std::map<int, int> m_handlerRealms; // handler key -> realm
    int m_runningRealm = 0;             // the window whose code runs now
    // Marks the window whose code is entered, for the scope's life.
    class RunningRealm {
    public:
        RunningRealm(ScriptEngine& engine, int realm)
            : m_engine(engine), m_outer(std::exchange(engine.m_runningRealm, realm)) {}
        ~RunningRealm() { m_engine.m_runningRealm = m_outer; }
        RunningRealm(const RunningRealm&) = delete;
        RunningRealm& operator=(const RunningRealm&) = delete;

    private:
        ScriptEngine& m_engine;
        int m_outer;
    };

    Trace& m_trace;
    std::chrono::milliseconds m_budget;
    PageHooks m_hooks;
    duk_context* m_ctx = nullptr;
    HWND m_timerWindow = nullptr;
    struct Timer {
        int key;
        bool repeat;
        int realm;
    };
    std::map<int, Timer> m_timers;
    std::string m_currentFile; // the script being compiled or run at top level
    int m_nextTimer = 1;
    int m_nextKey = 1;
    int m_errors = 0;
    bool m_budgetActive = false;
    bool m_endsWithRun = false; // of the running script: see BudgetLeft
    bool m_closed = false;
    bool m_inOnerror = false;
    int m_depth = 0; // scripts running, each entered from inside a call out of the one before
    std::chrono::steady_clock::time_point m_deadline;
    std::vector<BudgetLeft> m_modalPauses; // one per modal UI waiting, innermost last
    win::ModalWaitObserver m_previousModalObserver;

    friend struct EngineNatives;
};

} // namespace kavo::host
