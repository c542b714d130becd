#pragma once
// The event model of the browsers lecture pages were written for: attachEvent(type, fn) and
// detachEvent(type, fn) on window, document, elements and the objects of controls, and
// window.event, the event object a handler reads while it runs (type, srcElement,
// returnValue, cancelBubble, keyCode; null outside handlers).
//
// Handlers are kept per target and type (the type as given, in lower case: "onload" for
// window and document, the event's name for a control). A function is attached once; a
// detached one no longer runs. The engine fires events (ScriptEngine::fireEvent); an element
// object calls makeEventTarget once to take handlers.
//
// User-interface thread; every call here runs in a safe call or a native of the heap.

#include <climits>
#include <string>

struct duk_hthread;
using duk_context = duk_hthread;

namespace kavo::host {

// What an event object says besides its source.
struct EventFacts {
    std::string type; // without "on": "load", "click", a control's event name
    int keyCode = 0;
};

// Defines attachEvent/detachEvent on window and document and window.event = null.
void installEventModel(duk_context* ctx);
// A frame's window (`window`, a thread with globals of its own) takes the event model of the
// top window (`top`): its handlers are kept, found and fired with the top window's, and its
// window.event is the top window's. Call before the window's objects are made targets.
void shareEventModel(duk_context* top, duk_context* window);
// Gives the object at `index` attachEvent and detachEvent.
void makeEventTarget(duk_context* ctx, int index);
// For a control's object: pushes attachEvent or detachEvent and returns true when `name` is
// one of them; pushes nothing otherwise.
bool pushEventMember(duk_context* ctx, const std::string& name);
// Pushes an array of the functions that handle `key` on the object at `index`: the object's
// own property `key` when `ownProperty` is set and it is a function, then the attached ones.
void pushHandlers(duk_context* ctx, int index, const std::string& key, bool ownProperty);
// Pushes a new event object; its srcElement is the value at `source` (null for kNoSource).
constexpr int kNoSource = INT_MIN;
void pushEventObject(duk_context* ctx, const EventFacts& facts, int source);

} // namespace kavo::host
