#pragma once
// The page's document in its script heap: every element of the parsed markup as a script
// node (see document_script.cpp for what a page can do with them), the finders
// (getElementById, getElementsByName, getElementsByTagName, document.all), document.forms and
// the names a page reaches without a finder (element ids and names as globals, document.NAME,
// form.NAME). Markup written by document.write is added after the writing script's element;
// markup set as innerHTML is parsed in the element's context and its objects and frames are
// made through the engine's PageHooks, as are the controls and frames that leave the
// document and the forms sent.
//
// Each function runs in a protected call: a failure is reported as a script error. The
// document's elements are bounded: beyond kMaxDocumentElements in one document, markup
// set or written is left out with a trace line. User-interface thread.

#include "host/html_tree.h"

struct duk_hthread;
using duk_context = duk_hthread;

namespace kavo::host {

inline constexpr int kMaxDocumentElements = 100000;

// Each window (a realm, see ScriptEngine) has a document of its own. Defines the document's
// objects on the global object of `ctx`, the realm's window (once per window, after the
// browser objects).
void installDocument(duk_context* ctx, int realm);
// Makes `root` (a parsed page's <html>) the document's tree.
void setDocumentTree(duk_context* ctx, int realm, const HtmlNode& root);
// Adds the children of `fragment` after the element whose key is `afterKey` (at the body's
// end when there is none).
void insertDocumentNodes(duk_context* ctx, int realm, int afterKey, const HtmlNode& fragment);
// The control on top of the stack (left there) becomes what the finders give for the
// <object> element whose key is `key`.
void attachControl(duk_context* ctx, int realm, int key);

} // namespace kavo::host
