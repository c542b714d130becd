#pragma once
// The script half of the page's document (document_model.h): the element, text and comment
// prototypes, the document's finders and collections, forms and their submission, written
// in the page's own language so that what a page reads is what it wrote.

namespace kavo::host {

// `function (g, n)`: called with a window's global object and the document's natives; returns
// the document's helpers (see document_model.cpp).
extern const char kDocumentScript[];

} // namespace kavo::host
