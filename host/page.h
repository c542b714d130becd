#pragma once
// A lecture page as the container reads it: its <object> elements, its <script> blocks (in
// document order, inline or naming a src file), its event handler blocks
// (<script for="ID" event="Name(a, b)">) and the body's onload and onunload attributes. A
// small tag scanner, not an HTML parser: other markup is skipped. The text is UTF-8 (see
// page_charset.h); script src files are fetched by the runner, not here.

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
};

struct Page {
    std::string path; // the name errors and the trace use
    std::vector<PageObject> objects;
    std::vector<PageScript> scripts;
    std::string bodyOnload;
    int bodyOnloadLine = 0;
    std::string bodyOnunload;
    int bodyOnunloadLine = 0;
    std::string bodyOnbeforeunload;
};

// Scans page text; false with `error` when an object tag cannot be used. `path` names the
// page in errors; `firstLine` is the line of the text's first character (markup written by
// document.write counts from the writing script's line).
bool scanPage(const std::string& text, const std::string& path, Page& page, std::string& error,
              int firstLine = 1);
// The charset a <meta> tag of `head` declares (charset="..." or http-equiv="Content-Type"
// content="...; charset=..."); empty when none does.
std::string metaCharset(std::string_view head);

} // namespace kavo::host
