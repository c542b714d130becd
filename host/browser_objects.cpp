/*
 * Gives a window's script the browser members a page expects: document.write, confirm, prompt,
 * location, cookies and a navigator that answers as Internet Explorer 6. A script prelude builds
 * the objects, its functions call the natives below, and the natives hand the work to the page
 * hooks, doing without a hook that is not set. The location's parts live in the prelude's closure,
 * so native code changes them only through the helper object kept in the heap stash. For that
 * reason installBrowserObjects has to run for a realm before setLocation does.
 */
#include "host/browser_objects.h"

#include "host/duk_native.h"
#include "host/script_engine.h"
#include "host/script_prelude.h"

namespace kavo::host {

namespace {

// The heap stash's slot for a window's prelude helpers ("browser0", ...).
std::string browserSlot(int realm) {
    // The realm number keeps the windows apart, since all contexts of one heap share a single
    // stash.
    return "browser" + std::to_string(realm);
}

// The objects themselves, in script: run once with the global object and the natives; the
// result keeps the helpers that add objects and set the location.
constexpr char kPrelude[] = R"JS(function (g, n) {
  var doc = g.document;
  doc.write = function () { n.write(Array.prototype.join.call(arguments, '')); };
  doc.writeln = function () { n.write(Array.prototype.join.call(arguments, '') + '\n'); };
  g.confirm = function (text) { return n.confirm(text === undefined ? '' : String(text)); };
  g.prompt = function (text, value) {
    return n.prompt(text === undefined ? '' : String(text), value === undefined ? '' : String(value));
  };
  var parts = { href: '', protocol: '', host: '', hostname: '', port: '', pathname: '',
                search: '', hash: '' };
  var loc = {};
  Object.keys(parts).forEach(function (k) {
    Object.defineProperty(loc, k, { enumerable: true,
      get: function () { return parts[k]; },
      set: function (v) {
        v = String(v);
        if (k === 'hash') { parts.hash = v === '' || v.charAt(0) === '#' ? v : '#' + v; return; }
        if (k === 'search') v = v.charAt(0) === '?' ? v : '?' + v;
        n.navigate(v, false);
      } });
  });
  loc.assign = function (url) { n.navigate(String(url), false); };
  loc.replace = function (url) { n.navigate(String(url), false); };
  loc.reload = function () { n.navigate('', true); };
  loc.toString = function () { return parts.href; };
  var locationProperty = { get: function () { return loc; },
                           set: function (v) { n.navigate(String(v), false); } };
  Object.defineProperty(g, 'location', locationProperty);
  Object.defineProperty(doc, 'location', locationProperty);
  Object.defineProperty(doc, 'URL', { get: function () { return parts.href; } });
  Object.defineProperty(doc, 'cookie', { enumerable: true,
    get: function () { return n.cookie(); },
    set: function (v) { n.setCookie(String(v)); } });
  g.navigator = {
    appCodeName: 'Mozilla', appName: 'Microsoft Internet Explorer',
    appVersion: '4.0 (compatible; MSIE 6.0; Windows NT 5.1)',
    userAgent: 'Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)',
    platform: 'Win32', cpuClass: 'x86', appMinorVersion: ';SP2;',
    browserLanguage: 'ko', userLanguage: 'ko', systemLanguage: 'ko',
    cookieEnabled: true, onLine: true, plugins: [], mimeTypes: [],
    javaEnabled: function () { return false; }
  };
  g.clientInformation = g.navigator;
  g.ActiveXObject = function ActiveXObject(name) {
    throw new Error("Automation server can't create object: " + name);
  };
  return {
    setLocation: function (p) { Object.keys(parts).forEach(function (k) { parts[k] = p[k]; }); }
  };
})JS";

// An argument the caller left out reads as empty text, so the natives need no count check of their
// own.
std::string argumentText(duk_context* ctx, duk_idx_t index) {
    return duk_get_top(ctx) > index ? safeText(ctx, index) : std::string();
}

// Without a hook the answer is true, as if the viewer had agreed. The argument is read before the
// NativeScope opens and the result is pushed after it closes, so the hook runs inside the scope
// and the work on the script stack stays outside.
duk_ret_t confirmNative(duk_context* ctx, NativeFailure&) {
    std::string text = argumentText(ctx, 0);
    bool ok = true;
    {
        ScriptEngine::NativeScope outside;
        if (const PageHooks& hooks = ScriptEngine::current().hooksOf(ctx); hooks.confirm)
            ok = hooks.confirm(text);
    }
    duk_push_boolean(ctx, ok);
    return 1;
}

// Without a hook the proposed value itself is the answer. A hook that returns no value gives
// script null, which stays distinct from an empty string the viewer confirmed.
duk_ret_t promptNative(duk_context* ctx, NativeFailure&) {
    std::string text = argumentText(ctx, 0);
    std::string value = argumentText(ctx, 1);
    std::optional<std::string> answer = value;
    {
        ScriptEngine::NativeScope outside;
        if (const PageHooks& hooks = ScriptEngine::current().hooksOf(ctx); hooks.prompt)
            answer = hooks.prompt(text, value);
    }
    if (answer)
        duk_push_lstring(ctx, answer->data(), answer->size());
    else
        duk_push_null(ctx);
    return 1;
}

// A missing hook and a hook that refuses the markup end the same way: a trace line, and the script
// goes on without an exception.
duk_ret_t writeNative(duk_context* ctx, NativeFailure&) {
    std::string markup = argumentText(ctx, 0);
    ScriptEngine& engine = ScriptEngine::current();
    if (!engine.hooksOf(ctx).write || !engine.hooksOf(ctx).write(markup))
        engine.trace().line("skip document.write after the page has loaded");
    return 0;
}

// With no hook the text stays empty, so document.cookie reads as a string in either case.
duk_ret_t cookieNative(duk_context* ctx, NativeFailure&) {
    std::string text;
    if (const PageHooks& hooks = ScriptEngine::current().hooks(); hooks.readCookie)
        text = hooks.readCookie();
    duk_push_lstring(ctx, text.data(), text.size());
    return 1;
}

duk_ret_t setCookieNative(duk_context* ctx, NativeFailure&) {
    std::string text = argumentText(ctx, 0);
    if (const PageHooks& hooks = ScriptEngine::current().hooks(); hooks.writeCookie)
        hooks.writeCookie(text);
    return 0;
}

// Setting location.href to "b.html" arrives as ("b.html", false), setting search to "x=1" as
// ("?x=1", false), and reload() as ("", true). Setting location.hash does not come here, because
// the prelude only stores it. The location's parts are not changed by this function; they keep
// their old values until setLocation is called.
duk_ret_t navigateNative(duk_context* ctx, NativeFailure&) {
    std::string reference = argumentText(ctx, 0);
    bool reload = duk_get_top(ctx) > 1 && duk_to_boolean(ctx, 1);
    if (const PageHooks& hooks = ScriptEngine::current().hooksOf(ctx); hooks.navigate)
        hooks.navigate(reference, reload);
    return 0;
}

// [prelude function] -> [helpers], stored in the stash.
duk_ret_t runPrelude(duk_context* ctx, void* udata) {
    int realm = *static_cast<int*>(udata);
    // Leaves the helpers object on top of the stack. The number beside each native is its argument
    // count.
    callPrelude(ctx, kPrelude, "browser", realm,
                {{"confirm", guardedNative<confirmNative>, 1},
                 {"prompt", guardedNative<promptNative>, 2},
                 {"write", guardedNative<writeNative>, 1},
                 {"navigate", guardedNative<navigateNative>, 2},
                 {"cookie", guardedNative<cookieNative>, 0},
                 {"setCookie", guardedNative<setCookieNative>, 1}});
    duk_push_heap_stash(ctx);
    // The stack goes from [helpers stash] to [stash helpers], because the put below expects its
    // target under the value, which it pops. The stash entry also keeps the helpers from being
    // garbage collected.
    duk_swap_top(ctx, -2);
    duk_put_prop_string(ctx, -2, browserSlot(realm).c_str());
    duk_pop(ctx);
    return 0;
}

// Calls helpers[name] with the `count` values on top of the stack (popped).
void callHelper(duk_context* ctx, int realm, const char* name, duk_idx_t count) {
    // With one argument the stack goes from [arg] to [arg helpers] once the stash is removed, then
    // to [helpers arg], and with the name pushed and moved down to [helpers name arg]. A realm
    // without stored helpers yields undefined here, and the protected call then fails and is
    // reported instead of throwing into the caller.
    duk_push_heap_stash(ctx);
    duk_get_prop_string(ctx, -1, browserSlot(realm).c_str());
    duk_remove(ctx, -2);
    duk_insert(ctx, -(count + 1));
    duk_push_string(ctx, name);
    duk_insert(ctx, -(count + 1));
    // [helpers name args...]
    if (duk_pcall_prop(ctx, -(count + 2), count) != DUK_EXEC_SUCCESS)
        ScriptEngine::current().reportError();
    else
        duk_pop(ctx);
    // The call replaced the name and arguments with one result or error, so the helpers object is
    // still there to be dropped.
    duk_pop(ctx);
}

} // namespace

void installBrowserObjects(duk_context* ctx, int realm) {
    // runPrelude returns no value, but duk_safe_call still leaves the one result asked for:
    // undefined on success, which is popped, or the error.
    if (duk_safe_call(ctx, runPrelude, &realm, 0, 1) != DUK_EXEC_SUCCESS)
        ScriptEngine::current().reportError();
    else
        duk_pop(ctx);
}

void setLocation(duk_context* ctx, int realm, const Address& address) {
    std::string host = address.host;
    // "host:8080" splits into "host" and "8080". Without a colon, as for a file's empty host, the
    // position is npos: the hostname is then the whole text and the port is empty.
    std::size_t colon = host.rfind(':');
    // Expects the object on top of the stack; pushing the value moves it to -2, and storing the
    // property pops the value again.
    auto put = [&](const char* name, const std::string& value) {
        duk_push_lstring(ctx, value.data(), value.size());
        duk_put_prop_string(ctx, -2, name);
    };
    duk_push_object(ctx);
    // The names must match the keys of the prelude's parts, because its setLocation copies every
    // key and one left out here would become undefined. That copy bypasses the property setters,
    // so updating the location does not start a navigation.
    put("href", address.href());
    put("protocol", address.scheme + ":");
    put("host", host);
    put("hostname", host.substr(0, colon));
    put("port", colon == std::string::npos ? "" : host.substr(colon + 1));
    put("pathname", address.path);
    put("search", address.query);
    put("hash", address.fragment);
    callHelper(ctx, realm, "setLocation", 1);
}

} // namespace kavo::host
