#include "host/event_model.h"

#include "host/duk_native.h"

namespace kavo::host {

namespace {

constexpr char kEvents[] = "events"; // the global stash's slot for the prelude's helpers

// Run once with the global object; returns the helpers the engine uses.
constexpr char kPrelude[] = R"JS(function (g) {
  var lists = [];
  function find(target, key) {
    for (var i = 0; i < lists.length; ++i)
      if (lists[i].target === target && lists[i].key === key) return lists[i];
    return null;
  }
  function attachEvent(type, fn) {
    if (typeof fn !== 'function') return false;
    var target = this === undefined || this === null ? g : this;
    var key = String(type).toLowerCase();
    var list = find(target, key);
    if (!list) { list = { target: target, key: key, fns: [] }; lists.push(list); }
    if (list.fns.indexOf(fn) < 0) list.fns.push(fn);
    return true;
  }
  function detachEvent(type, fn) {
    var target = this === undefined || this === null ? g : this;
    var list = find(target, String(type).toLowerCase());
    var at = list ? list.fns.indexOf(fn) : -1;
    if (at >= 0) list.fns.splice(at, 1);
  }
  function install(o) {
    Object.defineProperty(o, 'attachEvent', { value: attachEvent, writable: true,
                                              configurable: true });
    Object.defineProperty(o, 'detachEvent', { value: detachEvent, writable: true,
                                              configurable: true });
  }
  install(g);
  if (g.document) install(g.document);
  g.event = null;
  return {
    install: install,
    member: function (name) { return name === 'attachEvent' ? attachEvent : detachEvent; },
    handlers: function (target, key, own) {
      var out = [];
      if (own && target && typeof target[key] === 'function') out.push(target[key]);
      var list = find(target, key);
      return list ? out.concat(list.fns) : out;
    },
    event: function (type, source, keyCode) {
      return { type: type, srcElement: source, returnValue: undefined, cancelBubble: false,
               keyCode: keyCode, altKey: false, ctrlKey: false, shiftKey: false,
               button: 0, clientX: 0, clientY: 0, fromElement: null, toElement: null };
    }
  };
})JS";

duk_ret_t runPrelude(duk_context* ctx, void*) {
    duk_push_string(ctx, kPrelude);
    duk_push_string(ctx, "events");
    duk_compile(ctx, DUK_COMPILE_FUNCTION);
    duk_push_global_object(ctx);
    duk_call(ctx, 1);
    duk_push_global_stash(ctx);
    duk_swap_top(ctx, -2);
    duk_put_prop_string(ctx, -2, kEvents);
    duk_pop(ctx);
    return 0;
}

// Pushes helpers[name].
void pushHelper(duk_context* ctx, const char* name) {
    duk_push_global_stash(ctx);
    duk_get_prop_string(ctx, -1, kEvents);
    duk_get_prop_string(ctx, -1, name);
    duk_remove(ctx, -2);
    duk_remove(ctx, -2);
}

} // namespace

void installEventModel(duk_context* ctx) {
    if (duk_safe_call(ctx, runPrelude, nullptr, 0, 1) == DUK_EXEC_SUCCESS)
        duk_pop(ctx);
    else
        duk_pop(ctx); // cannot fail short of memory; the page then has no attachEvent
}

namespace {

// window.event of a frame's window: the top window's.
duk_ret_t getTopEvent(duk_context* ctx, NativeFailure&) {
    duk_get_global_string(ctx, "event"); // script runs on the top window's thread
    return 1;
}

duk_ret_t setTopEvent(duk_context* ctx, NativeFailure&) {
    duk_dup(ctx, 0);
    duk_put_global_string(ctx, "event");
    return 0;
}

} // namespace

void shareEventModel(duk_context* top, duk_context* window) {
    duk_push_global_stash(top);
    duk_get_prop_string(top, -1, kEvents);
    duk_remove(top, -2);
    duk_xmove_top(window, top, 1);
    duk_push_global_stash(window);
    duk_swap_top(window, -2);
    duk_put_prop_string(window, -2, kEvents);
    duk_pop(window);
    duk_push_global_object(window);
    makeEventTarget(window, -1);
    duk_get_prop_string(window, -1, "document");
    if (duk_is_object(window, -1))
        makeEventTarget(window, -1);
    duk_pop(window);
    duk_push_string(window, "event");
    duk_push_c_function(window, guardedNative<getTopEvent>, 0);
    duk_push_c_function(window, guardedNative<setTopEvent>, 1);
    duk_def_prop(window, -4,
                 DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_HAVE_SETTER | DUK_DEFPROP_SET_CONFIGURABLE);
    duk_pop(window);
}

void makeEventTarget(duk_context* ctx, int index) {
    duk_idx_t target = duk_normalize_index(ctx, index);
    pushHelper(ctx, "install");
    duk_dup(ctx, target);
    if (duk_pcall(ctx, 1) != DUK_EXEC_SUCCESS) {
        // a frozen object takes no handlers
    }
    duk_pop(ctx);
}

bool pushEventMember(duk_context* ctx, const std::string& name) {
    if (name != "attachEvent" && name != "detachEvent")
        return false;
    pushHelper(ctx, "member");
    duk_push_lstring(ctx, name.data(), name.size());
    duk_call(ctx, 1);
    return true;
}

void pushHandlers(duk_context* ctx, int index, const std::string& key, bool ownProperty) {
    duk_idx_t target = duk_normalize_index(ctx, index);
    pushHelper(ctx, "handlers");
    duk_dup(ctx, target);
    duk_push_lstring(ctx, key.data(), key.size());
    duk_push_boolean(ctx, ownProperty);
    if (duk_pcall(ctx, 3) != DUK_EXEC_SUCCESS) { // a getter of the own property failed
        duk_pop(ctx);
        duk_push_array(ctx);
    }
}

void pushEventObject(duk_context* ctx, const EventFacts& facts, int source) {
    duk_idx_t sourceIndex = source != kNoSource ? duk_normalize_index(ctx, source) : 0;
    pushHelper(ctx, "event");
    duk_push_lstring(ctx, facts.type.data(), facts.type.size());
    if (source != kNoSource)
        duk_dup(ctx, sourceIndex);
    else
        duk_push_null(ctx);
    duk_push_int(ctx, facts.keyCode);
    duk_call(ctx, 3);
}

} // namespace kavo::host
