#pragma once
// A lecture page as the container reads it: its <object> elements, its <script> blocks (in
// document order, inline or from a src file beside the page), its event handler blocks
// (<script for="ID" event="Name(a, b)">) and the body's onload attribute. A small tag scanner,
// not an HTML parser: other markup is skipped.

#include <string>
#include <vector>

namespace kavo::host {

struct PageObject {
    std::string id;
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
};

struct Page {
    std::string path;
    std::vector<PageObject> objects;
    std::vector<PageScript> scripts;
    std::string bodyOnload;
    int bodyOnloadLine = 0;
};

// Reads and scans the page; false with `error` set when it cannot be read or an object tag
// cannot be used.
bool loadPage(const std::string& path, Page& page, std::string& error);
// Scans page text (for tests and loadPage); `folder` resolves script src files.
bool scanPage(const std::string& text, const std::string& path, Page& page, std::string& error);

} // namespace kavo::host
