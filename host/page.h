#pragma once
// A lecture page as the container reads it: its markup parsed (html_tree.h), and what the
// container acts on, in document order: the <object> elements, the <script> blocks (inline or
// naming a src file), the event handler blocks (<script for="ID" event="Name(a, b)">), the
// frames (<frame>, <iframe>) and the body's onload and onunload attributes. The text is
// UTF-8 (see page_charset.h); script src files are fetched by the loader, not here.

#include "host/html_tree.h"

#include <string>
#include <string_view>
#include <vector>

namespace kavo::host {

struct PageObject {
    std::string id;      // the id attribute, else the name attribute
    std::string name;    // the name attribute
    std::string classId; // the text after "clsid:" or "progid:"
    bool isProgId = false;
    int width = 300;
    int height = 150;
    int line = 0;
    int key = 0; // the element's key (HtmlNode::key)
};

struct PageScript {
    std::string code;
    std::string fileName; // the page or the src file, for error messages
    int line = 1;         // the line of the code's first character
    std::string forId;    // event handler blocks: the object, the event and its parameter names
    std::string event;
    std::string parameters;
    std::string src;       // the src attribute as written
    std::string charset;   // the charset attribute (of a src file)
    bool vbscript = false; // language="VBScript" or type="text/vbscript": never run
    bool skipped = false;  // left out by the loader (VBScript, a src file refused or missing)
    int key = 0;           // the element's key
    std::string parentTag; // the element it lies in (markup it writes is parsed there)
};

struct PageFrame {
    std::string src;
    std::string name;     // the name attribute, else the id
    bool inline_ = false; // an <iframe> (else a <frame> of a frameset)
    int line = 0;
    int key = 0;
};

struct Page {
    std::string path; // the name errors and the trace use
    HtmlNode tree;    // the parsed markup (a fragment's context element for written markup)
    std::vector<PageObject> objects;
    std::vector<PageScript> scripts;
    std::vector<PageFrame> frames;
    std::string bodyOnload;
    int bodyOnloadLine = 0;
    std::string bodyOnunload;
    int bodyOnunloadLine = 0;
    std::string bodyOnbeforeunload;
    bool tooManyElements = false; // see ParsedHtml
    bool tooDeep = false;
};

// Reads the parts of parsed markup; false with `error` when an object element cannot be
// used. `path` names the page in errors.
bool readPage(ParsedHtml parsed, const std::string& path, Page& page, std::string& error);
// Parses page text (a whole document) and reads it. `firstLine` is the line of the text's
// first character.
bool scanPage(const std::string& text, const std::string& path, Page& page, std::string& error,
              int firstLine = 1);
// Markup written into the page (document.write) or set as an element's content, parsed in
// the context of a `contextTag` element, and read.
bool scanFragment(const std::string& text, const std::string& contextTag, const std::string& path,
                  Page& page, std::string& error, int firstLine = 1);
// The charset a <meta> tag of `head` declares (charset="..." or http-equiv="Content-Type"
// content="...; charset=..."); empty when none does.
std::string metaCharset(std::string_view head);

} // namespace kavo::host
