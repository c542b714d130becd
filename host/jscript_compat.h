#pragma once
// What pages written for the browsers of the time took from their script engine beyond ES5:
// Date's getYear (the full year outside 1900-1999) and the texts of toString, toDateString,
// toTimeString, toGMTString, toUTCString and the toLocale... family as that engine wrote them
// (the local ones in the Korean form those browsers showed), ScriptEngine() with its version
// functions, and `description` and `number` on error objects.

struct duk_hthread;
using duk_context = duk_hthread;

namespace kavo::host {

// Defines them (once per heap, in a safe call).
void installJscriptCompat(duk_context* ctx);

} // namespace kavo::host
