/*
 * Runs page scripts in a Duktape heap, with timers, event handlers and page objects reachable from
 * them. Functions to be called later are stored in the heap's stash under integer keys; a timer or
 * an event looks its key up, pushes the function with its arguments and ends in callTop(), which
 * runs it under a time budget and reports a failure. The alert native pauses that budget. One
 * engine exists at a time, held in g_engine, because the natives and the window procedure receive
 * no engine pointer. After close() no timer fires and no stored handler is called.
 */
#include "host/script_engine.h"

#include "host/browser_objects.h"
#include "host/dispatch_bridge.h"
#include "host/duk_native.h"
#include "host/message_window.h"
#include "platform/base/clock.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace kavo::host {

namespace {

ScriptEngine* g_engine = nullptr;
std::atomic<bool> g_interrupted{false};
constexpr char kTimerClass[] = "KavoHostTimers";
constexpr char kCallbacks[] = "callbacks";
constexpr char kObjects[] = "objects";

[[noreturn]] void fatal(void*, const char* message) {
    std::fprintf(stderr, "kavo-host: script engine failure: %s\n", message ? message : "?");
    std::abort();
}

LRESULT CALLBACK timerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && g_engine) {
        g_engine->runTimer(int(wParam));
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Pushes stash[name] (an object made on first use).
void pushStashObject(duk_context* ctx, const char* name) {
    // A failed lookup still pushes undefined, which is popped before the new object goes in. The
    // put uses up one of the two references, the other stays on the stack, and the final remove
    // takes out the stash below it.
    duk_push_global_stash(ctx);
    if (!duk_get_prop_string(ctx, -1, name)) {
        duk_pop(ctx);
        duk_push_object(ctx);
        duk_dup_top(ctx);
        duk_put_prop_string(ctx, -3, name);
    }
    duk_remove(ctx, -2);
}

// Stores the value on top (popped) as callback `key`: [function, extra arguments...].
void storeCallback(duk_context* ctx, int key, duk_idx_t firstExtra, duk_idx_t extraCount) {
    // The stack grows from [fn] to [fn, record, callbacks]; the swap puts the record on top as the
    // value to store, and the last pop takes callbacks and fn. With two extras the record is [fn,
    // a, b].
    duk_idx_t fn = duk_get_top_index(ctx);
    duk_push_array(ctx);
    duk_dup(ctx, fn);
    duk_put_prop_index(ctx, -2, 0);
    for (duk_idx_t i = 0; i < extraCount; ++i) {
        duk_dup(ctx, firstExtra + i);
        duk_put_prop_index(ctx, -2, duk_uarridx_t(i + 1));
    }
    pushStashObject(ctx, kCallbacks);
    duk_swap_top(ctx, -2);
    duk_put_prop_index(ctx, -2, duk_uarridx_t(key));
    duk_pop_2(ctx);
}

// Pushes callback `key`'s function and arguments; returns the argument count, or -1.
int pushCallback(duk_context* ctx, int key) {
    // For the record [fn, a, b] this leaves fn, a, b on the stack and returns 2, which callTop()
    // takes as its argument count. A missing key leaves nothing behind.
    pushStashObject(ctx, kCallbacks);
    if (!duk_get_prop_index(ctx, -1, duk_uarridx_t(key)) || !duk_is_array(ctx, -1)) {
        duk_pop_2(ctx);
        return -1;
    }
    duk_idx_t record = duk_get_top_index(ctx);
    int count = int(duk_get_length(ctx, record));
    for (int i = 0; i < count; ++i)
        duk_get_prop_index(ctx, record, duk_uarridx_t(i));
    duk_remove(ctx, record);
    duk_remove(ctx, record - 1);
    return count - 1;
}

void dropCallback(duk_context* ctx, int key) {
    pushStashObject(ctx, kCallbacks);
    duk_del_prop_index(ctx, -1, duk_uarridx_t(key));
    duk_pop(ctx);
}

std::string baseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Leaves "file\nline\ntext" for the error on top of the stack.
duk_ret_t describeError(duk_context* ctx, void*) {
    // A safe call sees the caller's whole value stack: the error is the top value.
    duk_idx_t error = duk_get_top_index(ctx);
    const char* file = "";
    int line = 0;
    if (duk_is_object(ctx, error)) {
        duk_get_prop_string(ctx, error, "lineNumber");
        line = duk_get_int(ctx, -1);
        duk_pop(ctx);
        // The string is left on the stack on purpose: `file` points into it until the sprintf has
        // copied it.
        duk_get_prop_string(ctx, error, "fileName");
        file = duk_is_string(ctx, -1) ? duk_get_string(ctx, -1) : "";
    }
    duk_dup(ctx, error);
    const char* text = duk_safe_to_string(ctx, -1);
    duk_push_sprintf(ctx, "%s\n%d\n%s", file, line, text);
    return 1;
}

} // namespace

struct EngineNatives {
    static duk_ret_t alert(duk_context* ctx, NativeFailure&) {
        std::string text = duk_get_top(ctx) > 0 ? safeText(ctx, 0) : "undefined";
        // Only the hook runs outside the budget, so the time the user takes to close the box is
        // not charged to the script.
        ScriptEngine::NativeScope outside;
        if (g_engine->m_hooks.alert)
            g_engine->m_hooks.alert(text);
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
        // A delay that is not a number counts as 0. NaN fails every ordered comparison, so the
        // negated test turns it into 0 along with negative values, and the cap keeps the
        // conversion to unsigned in range.
        double delay = n > 1 && duk_is_number(ctx, 1) ? duk_get_number(ctx, 1) : 0;
        if (!(delay >= 0))
            delay = 0;
        if (delay > 2147483647.0)
            delay = 2147483647.0;
        if (duk_is_string(ctx, 0)) {
            // Code given as text is compiled once, now; later firings call the compiled function.
            // If it does not compile, the error is reported and the script gets undefined instead
            // of an id.
            duk_dup(ctx, 0);
            duk_push_string(ctx, "timer");
            if (duk_pcompile(ctx, DUK_COMPILE_EVAL) != 0) {
                g_engine->reportError();
                return 0;
            }
        } else {
            duk_dup(ctx, 0);
        }
        int key = g_engine->m_nextKey++;
        // Arguments from index 2 on belong to the callback: setTimeout(f, 50, a, b) has n = 4 and
        // stores two extras. The key names the stored callback and is separate from the timer id
        // returned to the script.
        storeCallback(ctx, key, 2, n > 2 ? n - 2 : 0);
        int id = g_engine->setTimer(key, unsigned(delay), repeat);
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
    static duk_ret_t getElementById(duk_context* ctx, NativeFailure&) {
        if (!duk_is_string(ctx, 0)) {
            duk_push_null(ctx);
            return 1;
        }
        const char* id = duk_get_string(ctx, 0);
        pushStashObject(ctx, kObjects);
        if (!duk_get_prop_string(ctx, -1, id)) {
            duk_pop(ctx);
            duk_push_null(ctx);
        }
        return 1;
    }
    static duk_ret_t install(duk_context* ctx, void*) {
        duk_push_global_object(ctx);
        duk_push_global_object(ctx);
        duk_put_prop_string(ctx, -2, "window");
        duk_push_global_object(ctx);
        duk_put_prop_string(ctx, -2, "self");
        auto put = [&](duk_idx_t target, const char* name, duk_c_function fn, duk_idx_t args) {
            duk_push_c_function(ctx, fn, args);
            duk_put_prop_string(ctx, target, name);
        };
        duk_idx_t global = duk_get_top_index(ctx);
        put(global, "alert", guardedNative<alert>, 1);
        put(global, "setTimeout", guardedNative<setTimeout>, DUK_VARARGS);
        put(global, "setInterval", guardedNative<setInterval>, DUK_VARARGS);
        put(global, "clearTimeout", guardedNative<clearTimer>, 1);
        put(global, "clearInterval", guardedNative<clearTimer>, 1);
        duk_push_object(ctx);
        put(duk_get_top_index(ctx), "log", guardedNative<log>, DUK_VARARGS);
        put(duk_get_top_index(ctx), "info", guardedNative<log>, DUK_VARARGS);
        put(duk_get_top_index(ctx), "error", guardedNative<log>, DUK_VARARGS);
        duk_put_prop_string(ctx, global, "console");
        duk_push_object(ctx);
        put(duk_get_top_index(ctx), "getElementById", guardedNative<getElementById>, 1);
        duk_put_prop_string(ctx, global, "document");
        duk_pop(ctx);
        installDispatchBridge(ctx);
        installBrowserObjects(ctx);
        return 0;
    }
};

// Gives one script call the full budget. When script starts inside running script, the inner call
// gets its own deadline and the outer one is put back unchanged, so the inner call's time also
// counts against the outer call unless a NativeScope lies between them.
class ScriptEngine::ScriptScope {
public:
    explicit ScriptScope(ScriptEngine& engine)
        : m_engine(engine), m_active(engine.m_budgetActive), m_deadline(engine.m_deadline) {
        if (!m_active)
            g_interrupted = false; // an interruption stops the script that was running then
        engine.m_budgetActive = true;
        engine.m_deadline = std::chrono::steady_clock::now() + engine.m_budget;
    }
    ~ScriptScope() {
        m_engine.m_budgetActive = m_active;
        m_engine.m_deadline = m_deadline;
    }

private:
    ScriptEngine& m_engine;
    bool m_active;
    std::chrono::steady_clock::time_point m_deadline;
};

// With a 5000 ms budget and 1200 ms used, 3800 ms are kept; the destructor sets the deadline 3800
// ms after the native work ends. Outside a running script there is no budget to restore, so m_left
// is ignored.
ScriptEngine::NativeScope::NativeScope() : m_active(g_engine->m_budgetActive) {
    m_left = g_engine->m_deadline - std::chrono::steady_clock::now();
    g_engine->m_budgetActive = false;
}

ScriptEngine::NativeScope::~NativeScope() {
    if (m_active) {
        g_engine->m_budgetActive = true;
        g_engine->m_deadline = std::chrono::steady_clock::now() + m_left;
    }
}

ScriptEngine::ScriptEngine(Trace& trace, std::chrono::milliseconds budget, PageHooks hooks)
    : m_trace(trace), m_budget(budget), m_hooks(std::move(hooks)) {
    if (g_engine)
        throw std::logic_error("one script engine per process");
    g_engine = this;
    // `this` is the heap's user data and comes back as `udata` in kavo_duktape_exec_timeout().
    m_ctx = duk_create_heap(nullptr, nullptr, nullptr, this, fatal);
    if (!m_ctx)
        throw std::runtime_error("the script engine could not be created");
    duk_safe_call(m_ctx, EngineNatives::install, nullptr, 0, 1);
    duk_pop(m_ctx);
    m_timerWindow = createMessageWindow(kTimerClass, timerProc, this);
}

ScriptEngine::~ScriptEngine() {
    // The window goes first so that its timers end; g_engine is cleared last because destroying
    // the heap can run finalizers, which may reach natives that use it.
    if (m_timerWindow)
        DestroyWindow(m_timerWindow);
    duk_destroy_heap(m_ctx);
    g_engine = nullptr;
}

ScriptEngine& ScriptEngine::current() {
    return *g_engine;
}

bool ScriptEngine::budgetExpired() const {
    return m_budgetActive && (g_interrupted || std::chrono::steady_clock::now() > m_deadline);
}

void ScriptEngine::interrupt() {
    g_interrupted = true;
}

void ScriptEngine::reportError() {
    // The safe call takes the error off the stack and leaves the description, so a caller must
    // have the error on top and must not pop it again.
    duk_safe_call(m_ctx, describeError, nullptr, 1, 1);
    std::string described = duk_is_string(m_ctx, -1) ? duk_get_string(m_ctx, -1) : "\n0\nerror";
    duk_pop(m_ctx);
    std::size_t first = described.find('\n');
    std::size_t second = described.find('\n', first + 1);
    std::string file = baseName(described.substr(0, first));
    int line = std::atoi(described.c_str() + first + 1);
    std::string text = described.substr(second + 1);
    if (file.empty() || file == "input")
        file = m_currentFile.empty() ? "page" : m_currentFile;
    std::string where = file;
    if (line > 0)
        where += ":" + std::to_string(line);
    ++m_errors;
    m_trace.line("error " + where + ": " + text);
    std::fprintf(stderr, "kavo-host: %s: %s\n", where.c_str(), text.c_str());
}

// Expects the function and its `args` arguments on top and leaves the stack without them on both
// paths; the script's return value is discarded.
bool ScriptEngine::callTop(int args) {
    ScriptScope scope(*this);
    if (duk_pcall(m_ctx, args) != DUK_EXEC_SUCCESS) {
        reportError();
        return false;
    }
    duk_pop(m_ctx);
    return true;
}

bool ScriptEngine::run(const std::string& code, const std::string& fileName, int line) {
    std::string source = std::string(std::size_t(std::max(line - 1, 0)), '\n') + code;
    std::string previous = m_currentFile;
    m_currentFile = baseName(fileName);
    duk_push_string(m_ctx, m_currentFile.c_str());
    bool ok = false;
    if (duk_pcompile_lstring_filename(m_ctx, 0, source.data(), source.size()) != 0)
        reportError();
    else
        ok = callTop(0);
    m_currentFile = previous;
    return ok;
}

int ScriptEngine::compileHandler(const std::string& code, const std::string& fileName, int line,
                                 const std::string& parameters) {
    // The break before the closing brace keeps a line comment at the end of the code from
    // swallowing the brace.
    std::string source = std::string(std::size_t(std::max(line - 1, 0)), '\n') + "function (" +
                         parameters + ") {" + code + "\n}";
    m_currentFile = baseName(fileName);
    duk_push_string(m_ctx, m_currentFile.c_str());
    if (duk_pcompile_lstring_filename(m_ctx, DUK_COMPILE_FUNCTION, source.data(), source.size()) !=
        0) {
        reportError();
        return -1;
    }
    int key = m_nextKey++;
    storeCallback(m_ctx, key, 0, 0);
    return key;
}

bool ScriptEngine::callHandler(int key, const std::vector<ole::Variant>& args) {
    if (m_closed)
        return false;
    int stored = pushCallback(m_ctx, key);
    if (stored < 0)
        return false;
    // The stored extras are dropped, leaving just the function; the event's own arguments take
    // their place.
    duk_pop_n(m_ctx, stored);
    for (const ole::Variant& v : args)
        pushVariant(m_ctx, v.get(), "");
    return callTop(int(args.size()));
}

bool ScriptEngine::callWindowHandler(const char* name) {
    duk_push_global_object(m_ctx);
    duk_get_prop_string(m_ctx, -1, name);
    duk_remove(m_ctx, -2);
    if (!duk_is_function(m_ctx, -1)) {
        duk_pop(m_ctx);
        return true;
    }
    return callTop(0);
}

namespace {

struct DefineArgs {
    const std::string& id;
    const std::string& name;
    IDispatch* object;
    bool global = true;
};

duk_ret_t defineObjectSafely(duk_context* ctx, void* udata) {
    auto* args = static_cast<DefineArgs*>(udata);
    pushDispatch(ctx, args->object, args->id);
    duk_push_global_object(ctx);
    // A name the global object already has, such as "alert" or an id defined earlier, is not
    // replaced; inherited names count too. The object is still stored in kObjects, under both name
    // and id, where getElementById finds it.
    args->global =
        !args->id.empty() && !duk_has_prop_lstring(ctx, -1, args->id.data(), args->id.size());
    duk_pop(ctx);
    if (args->global) {
        duk_dup_top(ctx);
        duk_put_global_lstring(ctx, args->id.data(), args->id.size());
    }
    pushStashObject(ctx, kObjects);
    for (const std::string* key : {&args->name, &args->id}) {
        if (key->empty())
            continue;
        duk_dup(ctx, -2);
        duk_put_prop_lstring(ctx, -2, key->data(), key->size());
    }
    duk_pop(ctx);
    addDocumentObject(ctx, args->id, args->name);
    duk_pop(ctx);
    return 0;
}

} // namespace

void ScriptEngine::defineObject(const std::string& id, const std::string& name, IDispatch* object) {
    DefineArgs args{id, name, object};
    if (duk_safe_call(m_ctx, defineObjectSafely, &args, 0, 1) != DUK_EXEC_SUCCESS) {
        reportError();
        return;
    }
    duk_pop(m_ctx);
    if (!args.global && !id.empty())
        m_trace.line("skip global " + id +
                     ": the name is the browser's own; the object is document.all." + id);
}

void ScriptEngine::setLocation(const Address& address) {
    host::setLocation(m_ctx, address);
}

int ScriptEngine::setTimer(int callbackKey, unsigned delayMs, bool repeat) {
    if (m_closed) {
        dropCallback(m_ctx, callbackKey);
        return 0;
    }
    int id = m_nextTimer++;
    m_timers[id] = {callbackKey, repeat};
    SetTimer(m_timerWindow, UINT_PTR(id), std::max(delayMs, 1u), nullptr);
    return id;
}

void ScriptEngine::clearTimer(int id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    KillTimer(m_timerWindow, UINT_PTR(id));
    dropCallback(m_ctx, it->second.key);
    m_timers.erase(it);
}

void ScriptEngine::close() {
    m_closed = true;
    // clearTimer() would erase from the map being walked, so the loop does both steps itself and
    // the map is cleared afterwards.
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
    // Copied because the callback may clear its own timer and erase the entry. A one-shot timer is
    // removed before the call, so a message loop running inside the callback cannot fire it a
    // second time.
    Timer timer = it->second;
    if (!timer.repeat) {
        KillTimer(m_timerWindow, UINT_PTR(id));
        m_timers.erase(it);
    }
    int args = pushCallback(m_ctx, timer.key);
    if (args >= 0)
        callTop(args);
    if (!timer.repeat)
        dropCallback(m_ctx, timer.key);
}

} // namespace kavo::host

extern "C" int kavo_duktape_exec_timeout(void* udata) {
    auto* engine = static_cast<kavo::host::ScriptEngine*>(udata);
    return engine && engine->budgetExpired() ? 1 : 0;
}

// Milliseconds since 1970 for Date: the wall time when the platform clock started, advanced
// by the platform clock.
extern "C" double kavo_duktape_now(void*) {
    // Fixed at the first call: a wall time of 1000000 with the clock at 500 gives 999500, so at
    // clock 1500 the result is 1001000. Later changes of the wall clock have no effect.
    static const double origin = double(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count()) -
                                 double(kavo::currentClock().now());
    return origin + double(kavo::currentClock().now());
}
