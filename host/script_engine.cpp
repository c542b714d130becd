/*
 * Runs page script on one Duktape heap, with a realm (a thread with its own globals) for each
 * window and timers delivered through a message window. Code is compiled in its window's thread,
 * moved to the main thread and entered through callTop or callMethodTop, which limit nesting, set
 * the time budget and pass failures to reportError. Callbacks, control objects, threads and
 * windows live in the heap's global stash, which keeps them from garbage collection and lets
 * native code find them by key. Static callbacks reach the single engine through g_engine.
 */
#include "host/script_engine.h"

#include "host/ascii_text.h"
#include "host/browser_objects.h"
#include "host/dispatch_bridge.h"
#include "host/document_model.h"
#include "host/duk_native.h"
#include "host/jscript_compat.h"
#include "host/message_window.h"
#include "host/page_time.h"
#include "host/run_end.h"
#include "platform/base/clock.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace kavo::host {

namespace {

// Set by the constructor and cleared at the end of the destructor; native functions and the timer
// window procedure have no other way to the engine.
ScriptEngine* g_engine = nullptr;
// Atomic, so that it can be set while script runs on another thread. The next outermost entry into
// script clears it.
std::atomic<bool> g_interrupted{false};
constexpr char kTimerClass[] = "KavoHostTimers";
constexpr char kCallbacks[] = "callbacks";
constexpr char kObjects[] = "objects";
constexpr char kTimerCode[] = "timer";       // the file name of code given to a timer as text
constexpr char kEventStack[] = "eventStack"; // the window.event values of outer scopes

// Duktape requires that its fatal error handler does not return, hence the abort.
[[noreturn]] void fatal(void*, const char* message) {
    std::fprintf(stderr, "kavo-host: script engine failure: %s\n", message ? message : "?");
    std::abort();
}

LRESULT CALLBACK timerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && g_engine) {
        // The timer id is the key into m_timers; runTimer ignores an id that is no longer there.
        g_engine->runTimer(int(wParam));
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Pushes stash[name] (an object made on first use).
void pushStashObject(duk_context* ctx, const char* name) {
    duk_push_global_stash(ctx);
    if (!duk_get_prop_string(ctx, -1, name)) {
        // The failed lookup left undefined on the stack. It is replaced by a new object, of which
        // one reference goes into the stash and the other stays as the result.
        duk_pop(ctx);
        duk_push_object(ctx);
        duk_dup_top(ctx);
        duk_put_prop_string(ctx, -3, name);
    }
    duk_remove(ctx, -2);
}

// Stores the value on top (popped) as callback `key`: [function, extra arguments...].
void storeCallback(duk_context* ctx, int key, duk_idx_t firstExtra, duk_idx_t extraCount) {
    duk_idx_t fn = duk_get_top_index(ctx);
    duk_push_array(ctx);
    duk_dup(ctx, fn);
    duk_put_prop_index(ctx, -2, 0);
    // For setTimeout(f, 100, "a", "b") firstExtra and extraCount are both 2, and the record
    // becomes [f, "a", "b"].
    for (duk_idx_t i = 0; i < extraCount; ++i) {
        duk_dup(ctx, firstExtra + i);
        duk_put_prop_index(ctx, -2, duk_uarridx_t(i + 1));
    }
    pushStashObject(ctx, kCallbacks);
    // The stack holds function, record, callbacks. The swap puts the record on top, where the
    // store takes it, and the final pop removes the callbacks object and the function.
    duk_swap_top(ctx, -2);
    duk_put_prop_index(ctx, -2, duk_uarridx_t(key));
    duk_pop_2(ctx);
}

// Pushes callback `key`'s function and arguments; returns the argument count, or -1.
int pushCallback(duk_context* ctx, int key) {
    pushStashObject(ctx, kCallbacks);
    // A missing key pushes undefined, so two values have to be popped on this path as well.
    if (!duk_get_prop_index(ctx, -1, duk_uarridx_t(key)) || !duk_is_array(ctx, -1)) {
        duk_pop_2(ctx);
        return -1;
    }
    duk_idx_t record = duk_get_top_index(ctx);
    int count = int(duk_get_length(ctx, record));
    // The record [f, "a", "b"] is spread as f, a, b, the layout duk_pcall expects, and the result
    // is 2.
    for (int i = 0; i < count; ++i)
        duk_get_prop_index(ctx, record, duk_uarridx_t(i));
    // Removing the record first keeps the index record - 1 valid for the callbacks object below
    // it.
    duk_remove(ctx, record);
    duk_remove(ctx, record - 1);
    return count - 1;
}

// A callback that is being called at this moment survives, because the value stack holds its own
// reference to the function.
void dropCallback(duk_context* ctx, int key) {
    pushStashObject(ctx, kCallbacks);
    duk_del_prop_index(ctx, -1, duk_uarridx_t(key));
    duk_pop(ctx);
}

// For dir/page.htm this gives page.htm; a path that ends in a slash gives an empty string.
std::string baseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Leaves [file, line, message, text] for the error on top of the stack.
duk_ret_t describeError(duk_context* ctx, void*) {
    // A safe call sees the caller's whole value stack: the error is the top value.
    duk_idx_t error = duk_get_top_index(ctx);
    duk_push_array(ctx);
    duk_idx_t out = duk_get_top_index(ctx);
    const char* names[] = {"fileName", "lineNumber", "message"};
    for (duk_uarridx_t i = 0; i < 3; ++i) {
        // Script can throw a value of another kind: for throw "x" the first three slots stay
        // undefined and the text in slot 3 carries the value.
        if (duk_is_object(ctx, error))
            duk_get_prop_string(ctx, error, names[i]);
        else
            duk_push_undefined(ctx);
        duk_put_prop_index(ctx, out, i);
    }
    duk_dup(ctx, error);
    // Converts a copy, and does not itself throw when the value's own toString does.
    duk_safe_to_string(ctx, -1);
    duk_put_prop_index(ctx, out, 3);
    return 1;
}

// Element `index` of the array on top as text (empty unless a string), or as a number.
std::string arrayText(duk_context* ctx, duk_uarridx_t index) {
    duk_get_prop_index(ctx, -1, index);
    std::string text = duk_is_string(ctx, -1) ? duk_get_string(ctx, -1) : "";
    duk_pop(ctx);
    return text;
}

int arrayInt(duk_context* ctx, duk_uarridx_t index) {
    duk_get_prop_index(ctx, -1, index);
    int value = duk_is_number(ctx, -1) ? duk_get_int(ctx, -1) : 0;
    duk_pop(ctx);
    return value;
}

} // namespace

// The native functions put into a window's globals, and install, which puts them there. Each
// function set up by install carries its realm number as Duktape magic, so realmOf can tell whose
// function was called even though script runs on the main thread.
struct EngineNatives {
    static duk_ret_t alert(duk_context* ctx, NativeFailure&) {
        std::string text = duk_get_top(ctx) > 0 ? safeText(ctx, 0) : "undefined";
        const PageHooks& hooks = g_engine->hooksOf(ctx);
        // The time the hook takes is not charged to the calling script's budget.
        ScriptEngine::NativeScope outside;
        if (hooks.alert)
            hooks.alert(text);
        return 0;
    }
    static duk_ret_t log(duk_context* ctx, NativeFailure&) {
        std::string text;
        for (duk_idx_t i = 0, n = duk_get_top(ctx); i < n; ++i) {
            if (i)
                text += ' ';
            text += safeText(ctx, i);
        }
        g_engine->m_trace.line("log " + text);
        return 0;
    }
    static duk_ret_t setTimer(duk_context* ctx, bool repeat, NativeFailure& failure) {
        duk_idx_t n = duk_get_top(ctx);
        if (n < 1 || !(duk_is_function(ctx, 0) || duk_is_string(ctx, 0))) {
            failure.set(DUK_ERR_TYPE_ERROR, "a timer needs a function or code");
            return 0;
        }
        double delay = n > 1 && duk_is_number(ctx, 1) ? duk_get_number(ctx, 1) : 0;
        // Written as a negation so that NaN, for which each comparison is false, becomes 0 along
        // with negative delays.
        if (!(delay >= 0))
            delay = 0;
        // Keeps the later conversion to unsigned in range; an infinite delay ends up here too.
        if (delay > 2147483647.0)
            delay = 2147483647.0;
        if (duk_is_string(ctx, 0)) {
            duk_dup(ctx, 0);
            duk_push_string(ctx, kTimerCode);
            // Text is compiled when the timer is set, not when it fires, so a syntax error is
            // reported now and no timer is made. Later ticks run the compiled function.
            if (duk_pcompile(ctx, DUK_COMPILE_EVAL) != 0) {
                g_engine->reportError();
                return 0;
            }
        } else {
            duk_dup(ctx, 0);
        }
        int key = g_engine->m_nextKey++;
        // Arguments from the third on are kept for the call; with one or two arguments there are
        // none.
        storeCallback(ctx, key, 2, n > 2 ? n - 2 : 0);
        // The timer belongs to the window whose function was called, and closeRealm uses that to
        // cancel it.
        int id = g_engine->setTimer(key, unsigned(delay), repeat, ScriptEngine::realmOf(ctx));
        duk_push_int(ctx, id);
        return 1;
    }
    static duk_ret_t setTimeout(duk_context* ctx, NativeFailure& f) {
        return setTimer(ctx, false, f);
    }
    static duk_ret_t setInterval(duk_context* ctx, NativeFailure& f) {
        return setTimer(ctx, true, f);
    }
    static duk_ret_t clearTimer(duk_context* ctx, NativeFailure&) {
        if (duk_is_number(ctx, 0))
            g_engine->clearTimer(duk_get_int(ctx, 0));
        return 0;
    }
    // Fills the globals of one window. It runs inside duk_safe_call, because these stack and
    // property operations can throw and an error outside a protected call would end in fatal.
    static duk_ret_t install(duk_context* ctx, void* udata) {
        int realm = *static_cast<int*>(udata);
        duk_push_global_object(ctx);
        duk_push_global_object(ctx);
        duk_put_prop_string(ctx, -2, "window");
        duk_push_global_object(ctx);
        duk_put_prop_string(ctx, -2, "self");
        auto put = [&](duk_idx_t target, const char* name, duk_c_function fn, duk_idx_t args) {
            duk_push_c_function(ctx, fn, args);
            duk_set_magic(ctx, -1, realm); // the window the function belongs to
            duk_put_prop_string(ctx, target, name);
        };
        duk_idx_t global = duk_get_top_index(ctx);
        put(global, "alert", guardedNative<alert>, 1);
        put(global, "setTimeout", guardedNative<setTimeout>, DUK_VARARGS);
        put(global, "setInterval", guardedNative<setInterval>, DUK_VARARGS);
        put(global, "clearTimeout", guardedNative<clearTimer>, 1);
        put(global, "clearInterval", guardedNative<clearTimer>, 1);
        duk_push_object(ctx);
        // The index of the console object is taken before put pushes the function on top of it.
        put(duk_get_top_index(ctx), "log", guardedNative<log>, DUK_VARARGS);
        put(duk_get_top_index(ctx), "info", guardedNative<log>, DUK_VARARGS);
        put(duk_get_top_index(ctx), "error", guardedNative<log>, DUK_VARARGS);
        duk_put_prop_string(ctx, global, "console");
        duk_push_object(ctx);
        duk_put_prop_string(ctx, global, "document");
        duk_push_array(ctx);
        // Starts empty; linkWindow adds the child windows as they are created.
        duk_put_prop_string(ctx, global, "frames");
        duk_pop(ctx);
        installDispatchBridge(ctx); // its handler lives in each window's global stash
        installBrowserObjects(ctx, realm);
        // Realm 0 makes the event model and later windows share it, so realm 0 has to be installed
        // first.
        if (realm == 0)
            installEventModel(ctx);
        else
            shareEventModel(g_engine->m_ctx, ctx);
        installJscriptCompat(ctx);
        installDocument(ctx, realm); // its elements take the event model's handlers
        return 0;
    }
};

// One entry into script. It saves what is left of the outer script's budget, starts a full budget
// for the new script and gives the outer one its remainder back on exit, so a nested call does not
// use up its caller's time.
class ScriptEngine::ScriptScope {
public:
    explicit ScriptScope(ScriptEngine& engine) : m_engine(engine), m_outer(engine.pauseBudget()) {
        // A nested entry leaves the flag alone, so an interruption reaches the outer scripts as
        // well.
        if (engine.m_depth == 0)
            g_interrupted = false; // an interruption stops the script that was running then
        ++engine.m_depth;
        engine.m_budgetActive = true;
        // Has to be set before the next line but one, because deadlineAfter reads it.
        engine.m_endsWithRun = !runEnded(); // what runs while the page closes runs on
        engine.m_deadline = engine.deadlineAfter(engine.m_budget);
    }
    ~ScriptScope() {
        --m_engine.m_depth;
        m_engine.resumeBudget(m_outer);
    }

private:
    ScriptEngine& m_engine;
    BudgetLeft m_outer;
};

// Scopes may nest: an inner one saves an inactive budget and restores it as inactive, and the
// outermost one starts the clock again.
ScriptEngine::NativeScope::NativeScope() : m_paused(g_engine->pauseBudget()) {}

ScriptEngine::NativeScope::~NativeScope() {
    g_engine->resumeBudget(m_paused);
}

ScriptEngine::BudgetLeft ScriptEngine::pauseBudget() {
    // The time left may be negative; a script that was overdue when paused is still overdue when
    // resumed.
    BudgetLeft paused{m_deadline - std::chrono::steady_clock::now(), m_budgetActive, m_endsWithRun};
    m_budgetActive = false;
    return paused;
}

// With a deadline at 5000 ms and a pause at 3000, 2000 ms are left; resumed at 60000, the new
// deadline is 62000.
void ScriptEngine::resumeBudget(const BudgetLeft& paused) {
    m_budgetActive = paused.active;
    m_endsWithRun = paused.endsWithRun;
    if (paused.active)
        m_deadline = deadlineAfter(paused.left);
}

std::chrono::steady_clock::time_point
ScriptEngine::deadlineAfter(std::chrono::steady_clock::duration left) const {
    const auto now = std::chrono::steady_clock::now();
    // Script that was entered after the end of the run, such as an unload handler, gets its plain
    // budget.
    if (!m_endsWithRun)
        return now + left;
    // The run ended while this script was paused or calling out, so no time is left and the next
    // check stops it.
    if (runEnded())
        return now;
    // With 5 s of budget and 2 s until the end of the run, the deadline on a real clock is 2 s
    // away.
    auto deadline = now + left;
    // Virtual time does not pass while script runs: its end comes only between scripts.
    if (auto end = runMsLeft(); end && !currentClock().isVirtual())
        deadline = std::min(deadline, now + std::chrono::milliseconds(*end));
    return deadline;
}

// Modal waits can nest, so the paused budgets form a stack and the latest wait to start is the
// first to end. An end without a matching start is ignored.
void ScriptEngine::onModalWait(bool waiting) {
    if (waiting) {
        m_modalPauses.push_back(pauseBudget());
    } else if (!m_modalPauses.empty()) {
        resumeBudget(m_modalPauses.back());
        m_modalPauses.pop_back();
    }
}

ScriptEngine::ScriptEngine(Trace& trace, std::chrono::milliseconds budget, PageHooks hooks)
    : m_trace(trace), m_budget(budget), m_hooks(std::move(hooks)) {
    if (g_engine)
        throw std::logic_error("one script engine per process");
    g_engine = this;
    // The engine is passed as the heap's user data, the pointer that kavo_duktape_exec_timeout
    // receives.
    m_ctx = duk_create_heap(nullptr, nullptr, nullptr, this, fatal);
    if (!m_ctx)
        throw std::runtime_error("the script engine could not be created");
    // Realm 0 is the top window and uses the heap's initial thread; later realms get threads of
    // their own.
    m_realms.push_back(std::make_unique<Realm>(Realm{m_ctx, m_hooks, {}, false}));
    int realm = 0;
    duk_safe_call(m_ctx, EngineNatives::install, &realm, 0, 1);
    duk_pop(m_ctx);
    keepWindow(0);
    m_timerWindow = createMessageWindow(kTimerClass, timerProc, this);
    // The earlier observer is kept so that the destructor can put it back.
    m_previousModalObserver =
        win::setModalWaitObserver([this](bool waiting) { onModalWait(waiting); });
}

ScriptEngine::~ScriptEngine() {
    // The observer captures this, so it goes first. The timer window is destroyed before the heap
    // its callbacks live in, and g_engine is cleared last because finalizers can still run while
    // the heap is destroyed.
    win::setModalWaitObserver(std::move(m_previousModalObserver));
    if (m_timerWindow)
        DestroyWindow(m_timerWindow);
    duk_destroy_heap(m_ctx);
    g_engine = nullptr;
}

ScriptEngine& ScriptEngine::current() {
    return *g_engine;
}

// While a native call or a modal wait has paused the budget this is false, even after an
// interruption; the flag takes effect once the budget is active again.
bool ScriptEngine::budgetExpired() const {
    return m_budgetActive && (g_interrupted || std::chrono::steady_clock::now() > m_deadline);
}

void ScriptEngine::interrupt() {
    g_interrupted = true;
}

bool scriptStopDue() {
    return g_engine && g_engine->budgetExpired();
}

void ScriptEngine::reportError() {
    // The error is the call's one argument and is replaced by one result, the array the next lines
    // read.
    duk_safe_call(m_ctx, describeError, nullptr, 1, 1);
    std::string file = baseName(arrayText(m_ctx, 0));
    int line = arrayInt(m_ctx, 1);
    std::string message = arrayText(m_ctx, 2);
    std::string text = arrayText(m_ctx, 3);
    duk_pop(m_ctx);
    if (text.empty())
        text = "error";
    // When the error has no file name of its own, the file that is being run stands in for it.
    if (file.empty() || file == "input")
        file = m_currentFile.empty() ? "page" : m_currentFile;
    std::string where = file;
    if (line > 0)
        where += ":" + std::to_string(line);
    ++m_errors;
    m_trace.line("error " + where + ": " + text);
    std::fprintf(stderr, "kavo-host: %s: %s\n", where.c_str(), text.c_str());
    // Comes last, so the error is already recorded if the handler fails too. For throw "x" there
    // is no message property and the handler gets the text instead.
    callOnerror(message.empty() ? text : message, file, line);
}

// window.onerror(message, address, line) for each script error; an error inside it is
// reported but does not call it again.
void ScriptEngine::callOnerror(const std::string& message, const std::string& file, int line) {
    if (m_inOnerror || m_closed)
        return;
    duk_get_global_string(m_ctx, "onerror");
    if (!duk_is_function(m_ctx, -1)) {
        duk_pop(m_ctx);
        return;
    }
    std::string address = file;
    duk_get_global_string(m_ctx, "location");
    if (duk_is_object(m_ctx, -1) && duk_get_prop_string(m_ctx, -1, "href") &&
        duk_is_string(m_ctx, -1)) {
        std::string href = duk_get_string(m_ctx, -1);
        std::size_t slash = href.rfind('/');
        // Code given to a timer as text is the page's.
        address = baseName(href) == file || file == kTimerCode || slash == std::string::npos
                      ? href
                      : href.substr(0, slash + 1) + file;
    }
    duk_pop_2(m_ctx);
    duk_push_lstring(m_ctx, message.data(), message.size());
    duk_push_lstring(m_ctx, address.data(), address.size());
    duk_push_int(m_ctx, line);
    m_inOnerror = true;
    callTop(3);
    m_inOnerror = false;
}

// Takes the pending call's values off the stack and reports a RangeError in their place. At the
// limit an onerror call is refused as well and reported once more; m_inOnerror ends the chain
// there.
bool ScriptEngine::refusedTooDeep(int values) {
    if (m_depth < kMaxScriptDepth)
        return false;
    duk_pop_n(m_ctx, values);
    duk_push_error_object_raw(m_ctx, DUK_ERR_RANGE_ERROR, nullptr, 0,
                              "scripts nested more than %d deep", kMaxScriptDepth);
    reportError();
    return true;
}

// Expects the function and then its arguments on the main stack and leaves nothing there, whether
// the call succeeds, throws or is refused. The function's result is dropped.
bool ScriptEngine::callTop(int args) {
    if (refusedTooDeep(args + 1))
        return false;
    ScriptScope scope(*this);
    if (duk_pcall(m_ctx, args) != DUK_EXEC_SUCCESS) {
        reportError();
        return false;
    }
    duk_pop(m_ctx);
    return true;
}

// Expects the function, the this value and the arguments. It leaves exactly one value, the result
// or undefined after a failure, so callers pop one value either way.
bool ScriptEngine::callMethodTop(int args) {
    if (refusedTooDeep(args + 2)) {
        duk_push_undefined(m_ctx);
        return false;
    }
    ScriptScope scope(*this);
    if (duk_pcall_method(m_ctx, args) != DUK_EXEC_SUCCESS) {
        reportError();
        duk_push_undefined(m_ctx);
        return false;
    }
    return true;
}

bool ScriptEngine::run(const std::string& code, const std::string& fileName, int line, int realm) {
    if (m_realms[std::size_t(realm)]->closed)
        return false;
    RunningRealm running(*this, realm);
    std::string source = std::string(std::size_t(std::max(line - 1, 0)), '\n') + code;
    // Script can cause another run before this one returns, so the outer file name is restored
    // afterwards.
    std::string previous = m_currentFile;
    m_currentFile = baseName(fileName);
    bool ok = false;
    // compileIn leaves one value on the main stack in both cases: the error, taken by reportError,
    // or the function, taken by callTop.
    if (!compileIn(realm, source, 0))
        reportError();
    else
        ok = callTop(0);
    m_currentFile = previous;
    return ok;
}

bool ScriptEngine::compileIn(int realm, const std::string& source, unsigned flags) {
    // A window's code is compiled in its own thread, so that its globals are the window's;
    // it runs on the main thread like every other entry into script.
    duk_context* ctx = m_realms[std::size_t(realm)]->ctx;
    // Duktape takes the file name from the stack; it becomes the fileName of errors raised by this
    // code.
    duk_push_string(ctx, m_currentFile.c_str());
    bool ok = duk_pcompile_lstring_filename(ctx, flags, source.data(), source.size()) == 0;
    if (ctx != m_ctx)
        duk_xmove_top(m_ctx, ctx, 1);
    return ok;
}

// Compiles event handler text into a stored function and returns its key for callHandler, or -1
// after a reported syntax error. The code does not run here.
int ScriptEngine::compileHandler(const std::string& code, const std::string& fileName, int line,
                                 const std::string& parameters, int realm) {
    // The newline before the closing brace keeps a line comment at the end of the code from
    // swallowing it.
    std::string source = std::string(std::size_t(std::max(line - 1, 0)), '\n') + "function (" +
                         parameters + ") {" + code + "\n}";
    m_currentFile = baseName(fileName);
    if (!compileIn(realm, source, DUK_COMPILE_FUNCTION)) {
        reportError();
        return -1;
    }
    int key = m_nextKey++;
    storeCallback(m_ctx, key, 0, 0);
    m_handlerRealms[key] = realm;
    return key;
}

bool ScriptEngine::callHandler(int key, const std::vector<ole::Variant>& args) {
    if (m_closed)
        return false;
    // A handler whose window has closed is not run; a key without a recorded realm runs as realm
    // 0.
    if (auto it = m_handlerRealms.find(key);
        it != m_handlerRealms.end() && m_realms[std::size_t(it->second)]->closed)
        return false;
    auto realm = m_handlerRealms.find(key);
    RunningRealm running(*this, realm == m_handlerRealms.end() ? 0 : realm->second);
    int stored = pushCallback(m_ctx, key);
    if (stored < 0)
        return false;
    // Drops the stored arguments and leaves the function, which gets the event's arguments
    // instead.
    duk_pop_n(m_ctx, stored);
    for (const ole::Variant& v : args)
        pushVariant(m_ctx, v.get(), "");
    return callTop(int(args.size()));
}

bool ScriptEngine::callWindowHandler(const char* name, int realm) {
    RunningRealm running(*this, realm);
    pushWindow(m_ctx, realm);
    duk_get_prop_string(m_ctx, -1, name);
    duk_remove(m_ctx, -2);
    if (!duk_is_function(m_ctx, -1)) {
        duk_pop(m_ctx);
        // A window without this handler counts as success; false means that the handler was
        // refused or threw.
        return true;
    }
    return callTop(0);
}

// Makes window.event describe a new event for the lifetime of the scope. The outer value goes onto
// a stack in the stash, because events nest, for instance when a timer fires during a modal wait;
// scopes therefore have to end in reverse order.
ScriptEngine::EventScope::EventScope(ScriptEngine& engine, const EventFacts& facts,
                                     const std::string& sourceId)
    : m_engine(engine) {
    duk_context* ctx = engine.m_ctx;
    pushStashObject(ctx, kEventStack); // an object with an explicit length
    // With one outer value already saved, depth is 1: the current event goes to index 1 and the
    // length becomes 2.
    auto depth = duk_uarridx_t(duk_get_length(ctx, -1));
    duk_get_global_string(ctx, "event");
    duk_put_prop_index(ctx, -2, depth);
    duk_push_uint(ctx, depth + 1);
    duk_put_prop_string(ctx, -2, "length");
    duk_pop(ctx);
    int source = kNoSource;
    if (!sourceId.empty()) {
        pushStashObject(ctx, kObjects);
        duk_get_prop_lstring(ctx, -1, sourceId.data(), sourceId.size());
        duk_remove(ctx, -2);
        // A stack index, not an error code: the source object is the top value when
        // pushEventObject is called.
        source = -1;
    }
    pushEventObject(ctx, facts, source);
    duk_put_global_string(ctx, "event");
    if (source != kNoSource)
        duk_pop(ctx);
}

ScriptEngine::EventScope::~EventScope() {
    duk_context* ctx = m_engine.m_ctx;
    pushStashObject(ctx, kEventStack);
    duk_size_t depth = duk_get_length(ctx, -1);
    if (depth > 0) {
        // The slot above the new length keeps its value until the next event overwrites it.
        duk_get_prop_index(ctx, -1, duk_uarridx_t(depth - 1));
        duk_put_global_string(ctx, "event");
        duk_push_uint(ctx, duk_uint_t(depth - 1));
        duk_put_prop_string(ctx, -2, "length");
    }
    duk_pop(ctx);
}

void ScriptEngine::runAttached(EventTarget target, const std::string& key, int realm) {
    if (m_closed || m_realms[std::size_t(realm)]->closed)
        return;
    RunningRealm running(*this, realm);
    pushWindow(m_ctx, realm);
    if (target == EventTarget::Document) {
        duk_get_prop_string(m_ctx, -1, "document");
        duk_remove(m_ctx, -2);
    }
    duk_idx_t self = duk_get_top_index(m_ctx);
    // Leaves the handler list directly above the target, which is why the loop reads it at self +
    // 1.
    pushHandlers(m_ctx, self, key, false);
    for (duk_uarridx_t i = 0, n = duk_uarridx_t(duk_get_length(m_ctx, -1)); i < n; ++i) {
        duk_get_prop_index(m_ctx, self + 1, i);
        duk_dup(m_ctx, self);
        callMethodTop(0);
        duk_pop(m_ctx);
    }
    duk_pop_2(m_ctx);
}

// Sends the event to the node on top of the stack and then up through its parents. Returns false
// when a handler returned false or set event.returnValue to false. The node is popped.
bool ScriptEngine::fireEventAtTop(const EventFacts& facts) {
    duk_idx_t node = duk_get_top_index(m_ctx);
    pushEventObject(m_ctx, facts, node);
    duk_idx_t event = duk_get_top_index(m_ctx);
    duk_get_global_string(m_ctx, "event");
    duk_idx_t outer = duk_get_top_index(m_ctx);
    duk_dup(m_ctx, node);
    bool cancelled = false;
    const std::string key = "on" + facts.type;
    // The limit of 256 levels ends the walk even if parentNode links form a cycle, and a handler
    // that closes the engine ends it too.
    for (int depth = 0; depth < 256 && duk_is_object(m_ctx, -1) && !m_closed; ++depth) {
        duk_idx_t current = duk_get_top_index(m_ctx);
        pushHandlers(m_ctx, current, key, true);
        for (duk_uarridx_t i = 0, n = duk_uarridx_t(duk_get_length(m_ctx, -1)); i < n; ++i) {
            // Set again before each handler, because an earlier one may have assigned
            // window.event.
            duk_dup(m_ctx, event);
            duk_put_global_string(m_ctx, "event");
            duk_get_prop_index(m_ctx, current + 1, i);
            duk_dup(m_ctx, current);
            callMethodTop(0);
            // A handler that returns nothing does not cancel; the value has to be the boolean
            // false.
            if (duk_is_boolean(m_ctx, -1) && !duk_get_boolean(m_ctx, -1))
                cancelled = true;
            duk_pop(m_ctx);
        }
        duk_pop(m_ctx);
        // Read after the node's whole handler list, so cancelBubble stops the parents but not the
        // remaining handlers of the same node.
        duk_get_prop_string(m_ctx, event, "cancelBubble");
        bool stop = duk_to_boolean(m_ctx, -1);
        duk_pop(m_ctx);
        if (stop)
            break;
        duk_get_prop_string(m_ctx, current, "parentNode");
        // Taking out the current node slides its parent into the same stack position, so the stack
        // does not grow with the depth of the tree.
        duk_remove(m_ctx, current);
    }
    // Both ways out of the loop leave one value here: the node it stopped at, or the parentNode
    // that is not an object.
    duk_pop(m_ctx);
    duk_get_prop_string(m_ctx, event, "returnValue");
    if (duk_is_boolean(m_ctx, -1) && !duk_get_boolean(m_ctx, -1))
        cancelled = true;
    duk_pop(m_ctx);
    duk_dup(m_ctx, outer);
    duk_put_global_string(m_ctx, "event");
    // Drops the node and what was pushed above it: the event and the saved outer value.
    duk_set_top(m_ctx, node);
    return !cancelled;
}

// Calls the handlers compiled from the page first, in the order of keys, and then those that
// script attached to the source object.
void ScriptEngine::callEventHandlers(const std::string& sourceId, const std::string& eventName,
                                     const std::vector<int>& keys,
                                     const std::vector<ole::Variant>& args) {
    if (m_closed)
        return;
    EventScope event(*this, EventFacts{eventName}, sourceId);
    for (int key : keys)
        callHandler(key, args);
    // Checked again because a handler above may have closed the engine.
    if (sourceId.empty() || m_closed)
        return;
    pushStashObject(m_ctx, kObjects);
    duk_get_prop_lstring(m_ctx, -1, sourceId.data(), sourceId.size());
    duk_remove(m_ctx, -2);
    duk_idx_t self = duk_get_top_index(m_ctx);
    // Script handlers are stored under lower-case names, so OnClick is looked up as onclick.
    pushHandlers(m_ctx, self, asciiLower(eventName), false);
    for (duk_uarridx_t i = 0, n = duk_uarridx_t(duk_get_length(m_ctx, -1)); i < n && !m_closed;
         ++i) {
        duk_get_prop_index(m_ctx, self + 1, i);
        duk_dup(m_ctx, self);
        for (const ole::Variant& v : args)
            pushVariant(m_ctx, v.get(), sourceId);
        callMethodTop(int(args.size()));
        duk_pop(m_ctx);
    }
    duk_pop_2(m_ctx);
}

namespace {

// Bundles the parameters, since duk_safe_call passes a single pointer. The references are valid
// for the duration of defineObject.
struct DefineArgs {
    int realm;
    int key;
    const std::string& id;
    const std::string& name;
    IDispatch* object;
    // Written by defineObjectSafely: whether the id became a global variable.
    bool global = true;
};

duk_ret_t defineObjectSafely(duk_context* ctx, void* udata) {
    auto* args = static_cast<DefineArgs*>(udata);
    if (args->object) {
        pushDispatch(ctx, args->object, args->id);
    } else {
        duk_push_object(ctx); // the element of a control that could not be created
        duk_push_int(ctx, 0);
        duk_put_prop_string(ctx, -2, "readyState");
        duk_push_lstring(ctx, args->id.data(), args->id.size());
        duk_put_prop_string(ctx, -2, "id");
        makeEventTarget(ctx, -1);
    }
    duk_push_global_object(ctx);
    // An existing global wins: a control with the id alert does not replace the function, and
    // defineObject traces that the global was skipped.
    args->global =
        !args->id.empty() && !duk_has_prop_lstring(ctx, -1, args->id.data(), args->id.size());
    duk_pop(ctx);
    if (args->global) {
        duk_dup_top(ctx);
        duk_put_global_lstring(ctx, args->id.data(), args->id.size());
    }
    attachControl(ctx, args->realm, args->key);
    return 1; // the object, for the event model's registry
}

// [object] -> []: the object under `id` and `name` in the stash the event model reads.
duk_ret_t registerObjectSafely(duk_context* ctx, void* udata) {
    auto* args = static_cast<DefineArgs*>(udata);
    pushStashObject(ctx, kObjects);
    // The object can be found under both keys; a later object with the same key replaces the
    // earlier one.
    for (const std::string* key : {&args->name, &args->id}) {
        if (key->empty())
            continue;
        duk_dup(ctx, -2);
        duk_put_prop_lstring(ctx, -2, key->data(), key->size());
    }
    return 0;
}

} // namespace

void ScriptEngine::defineObject(int key, const std::string& id, const std::string& name,
                                IDispatch* object, int realm) {
    DefineArgs args{realm, key, id, name, object};
    duk_context* ctx = m_realms[std::size_t(realm)]->ctx; // the window's globals
    int status = duk_safe_call(ctx, defineObjectSafely, &args, 0, 1);
    // The protected call leaves one value, the object or the error, and reportError and the
    // registry both work on the main stack.
    if (ctx != m_ctx)
        duk_xmove_top(m_ctx, ctx, 1);
    if (status != DUK_EXEC_SUCCESS) {
        reportError();
        return;
    }
    if (duk_safe_call(m_ctx, registerObjectSafely, &args, 1, 1) != DUK_EXEC_SUCCESS)
        reportError();
    else
        duk_pop(m_ctx);
    if (!args.global && !id.empty())
        m_trace.line("skip global " + id +
                     ": the name is the browser's own; the object is document.all." + id);
}

void ScriptEngine::setLocation(const Address& address, int realm) {
    // Native code reads this copy through location; the call below gives script its own.
    m_realms[std::size_t(realm)]->location = address;
    host::setLocation(m_ctx, realm, address);
}

void ScriptEngine::setDocument(const HtmlNode& root, int realm) {
    setDocumentTree(m_ctx, realm, root);
}

void ScriptEngine::insertWritten(int afterKey, const HtmlNode& fragment, int realm) {
    insertDocumentNodes(m_ctx, realm, afterKey, fragment);
}

// Reads the realm from the native function being called. A number outside the list falls back to
// the top window.
int ScriptEngine::realmOf(duk_context* ctx) {
    int realm = duk_get_current_magic(ctx);
    return realm >= 0 && std::size_t(realm) < g_engine->m_realms.size() ? realm : 0;
}

const PageHooks& ScriptEngine::hooksOf(duk_context* ctx) const {
    return m_realms[std::size_t(realmOf(ctx))]->hooks;
}

// Realms are held by pointer, so the reference stays valid when createRealm grows the list.
const Address& ScriptEngine::location(int realm) const {
    return m_realms[std::size_t(realm)]->location;
}

Address ScriptEngine::runningLocation() const {
    return location(m_runningRealm);
}

namespace {

constexpr char kWindows[] = "windows"; // realm -> its global object
constexpr char kThreads[] = "realms";  // realm -> its thread, kept while the heap lives

struct LinkArgs {
    int realm;
    int parent;
    const std::string& name;
    int index;
};

// window.parent, window.top and window.name of a new window, and its parent's frames[index]
// and frames[name].
duk_ret_t linkWindow(duk_context* ctx, void* udata) {
    auto* args = static_cast<LinkArgs*>(udata);
    pushStashObject(ctx, kWindows);
    duk_idx_t windows = duk_get_top_index(ctx);
    duk_get_prop_index(ctx, windows, duk_uarridx_t(args->realm));
    duk_idx_t self = duk_get_top_index(ctx);
    duk_get_prop_index(ctx, windows, duk_uarridx_t(args->parent));
    duk_idx_t parent = duk_get_top_index(ctx);
    duk_dup(ctx, parent);
    duk_put_prop_string(ctx, self, "parent");
    // Copying the parent's top, not the parent itself, gives a frame inside a frame the outermost
    // window. The parent must have been linked before.
    duk_get_prop_string(ctx, parent, "top");
    duk_put_prop_string(ctx, self, "top");
    duk_push_lstring(ctx, args->name.data(), args->name.size());
    duk_put_prop_string(ctx, self, "name");
    duk_get_prop_string(ctx, parent, "frames");
    duk_dup(ctx, self);
    // A frame named menu at index 0 is reachable as frames[0] and as frames.menu.
    duk_put_prop_index(ctx, -2, duk_uarridx_t(args->index));
    if (!args->name.empty()) {
        duk_dup(ctx, self);
        duk_put_prop_lstring(ctx, -2, args->name.data(), args->name.size());
    }
    return 0;
}

} // namespace

// Stores the realm's global object in the stash, where pushWindow and linkWindow look it up by
// realm number.
void ScriptEngine::keepWindow(int realm) {
    duk_context* ctx = m_realms[std::size_t(realm)]->ctx;
    duk_push_global_object(ctx);
    if (ctx != m_ctx)
        duk_xmove_top(m_ctx, ctx, 1);
    pushStashObject(m_ctx, kWindows);
    duk_swap_top(m_ctx, -2);
    duk_put_prop_index(m_ctx, -2, duk_uarridx_t(realm));
    duk_pop(m_ctx);
    if (realm == 0) { // the top window is its own parent and top, unnamed
        duk_push_global_object(m_ctx);
        for (const char* name : {"parent", "top"}) {
            duk_push_global_object(m_ctx);
            duk_put_prop_string(m_ctx, -2, name);
        }
        duk_push_string(m_ctx, "");
        duk_put_prop_string(m_ctx, -2, "name");
        duk_pop(m_ctx);
    }
}

void ScriptEngine::pushWindow(duk_context* ctx, int realm) {
    pushStashObject(ctx, kWindows);
    duk_get_prop_index(ctx, -1, duk_uarridx_t(realm));
    duk_remove(ctx, -2);
}

// Creates a window inside a parent and returns its realm number, which is its index in m_realms.
// Closed realms keep their place, so numbers are not reused.
int ScriptEngine::createRealm(PageHooks hooks, int parent, const std::string& name, int index) {
    int realm = int(m_realms.size());
    duk_push_thread_new_globalenv(m_ctx);
    duk_context* ctx = duk_get_context(m_ctx, -1);
    // The context pointer does not keep the thread alive; without this reference in the stash the
    // garbage collector could free it.
    pushStashObject(m_ctx, kThreads);
    duk_swap_top(m_ctx, -2);
    duk_put_prop_index(m_ctx, -2, duk_uarridx_t(realm));
    duk_pop(m_ctx);
    // Added before install, so the new realm's number is already valid for code that looks it up.
    m_realms.push_back(std::make_unique<Realm>(Realm{ctx, std::move(hooks), {}, false}));
    if (duk_safe_call(ctx, EngineNatives::install, &realm, 0, 1) != DUK_EXEC_SUCCESS) {
        duk_xmove_top(m_ctx, ctx, 1);
        reportError();
    } else {
        duk_pop(ctx);
    }
    // Has to come before linkWindow, which reads the new window from the stash.
    keepWindow(realm);
    LinkArgs args{realm, parent, name, index};
    if (duk_safe_call(m_ctx, linkWindow, &args, 0, 1) != DUK_EXEC_SUCCESS)
        reportError();
    else
        duk_pop(m_ctx);
    return realm;
}

// Marks the realm closed, which stops later runs and handlers, and cancels the timers it owns.
// Timers of other windows go on.
void ScriptEngine::closeRealm(int realm) {
    m_realms[std::size_t(realm)]->closed = true;
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->second.realm != realm) {
            ++it;
            continue;
        }
        KillTimer(m_timerWindow, UINT_PTR(it->first));
        dropCallback(m_ctx, it->second.key);
        it = m_timers.erase(it);
    }
}

// Takes over the stored callback: if the engine or the window is closed, the callback is dropped
// and the result is 0.
int ScriptEngine::setTimer(int callbackKey, unsigned delayMs, bool repeat, int realm) {
    if (m_closed || m_realms[std::size_t(realm)]->closed) {
        dropCallback(m_ctx, callbackKey);
        return 0;
    }
    int id = m_nextTimer++;
    m_timers[id] = {callbackKey, repeat, realm};
    // A delay of 0 is raised to 1 ms.
    SetTimer(m_timerWindow, UINT_PTR(id), std::max(delayMs, 1u), nullptr);
    return id;
}

void ScriptEngine::clearTimer(int id) {
    auto it = m_timers.find(id);
    // Also the path when a one-shot timer clears itself while it runs: runTimer has already erased
    // it and drops the callback afterwards.
    if (it == m_timers.end())
        return;
    KillTimer(m_timerWindow, UINT_PTR(id));
    dropCallback(m_ctx, it->second.key);
    m_timers.erase(it);
}

// Cancels the timers of every window; from here on setTimer refuses new ones and callHandler,
// runAttached and callOnerror do nothing.
void ScriptEngine::close() {
    m_closed = true;
    for (const auto& [id, timer] : m_timers) {
        KillTimer(m_timerWindow, UINT_PTR(id));
        dropCallback(m_ctx, timer.key);
    }
    m_timers.clear();
}

void ScriptEngine::runTimer(int id) {
    auto it = m_timers.find(id);
    if (m_closed || it == m_timers.end())
        return;
    // Copied, because the callback may clear its own timer and so erase the map entry.
    Timer timer = it->second;
    // A one-shot timer is removed before its callback runs, so it cannot fire a second time while
    // that callback waits in a message loop.
    if (!timer.repeat) {
        KillTimer(m_timerWindow, UINT_PTR(id));
        m_timers.erase(it);
    }
    EventScope event(*this, EventFacts{"timer"});
    RunningRealm running(*this, timer.realm);
    int args = pushCallback(m_ctx, timer.key);
    if (args >= 0)
        callTop(args);
    // Dropped after the call, since pushCallback still had to read it. An interval keeps its
    // callback until it is cleared.
    if (!timer.repeat)
        dropCallback(m_ctx, timer.key);
}

} // namespace kavo::host

// Duktape polls this while it executes bytecode, and a nonzero result aborts the script with an
// error. The budget stays expired as the error unwinds, so a catch block in the script cannot
// simply carry on.
extern "C" int kavo_duktape_exec_timeout(void* udata) {
    auto* engine = static_cast<kavo::host::ScriptEngine*>(udata);
    return engine && engine->budgetExpired() ? 1 : 0;
}

// Milliseconds since 1970 for Date, on the run's clock.
extern "C" double kavo_duktape_now(void*) {
    return double(kavo::host::pageTimeMs());
}
