/*
 * Turns parsed HTML into the flat lists of a Page. scanPage() and scanFragment() parse text and
 * hand it to readPage(), which keeps the tree in the page and walks it with a PageReader. The walk
 * is depth first, so objects, scripts and frames are listed in document order. An unusable object
 * tag ends the walk with an error, and what was read before it stays in the page. metaCharset()
 * makes a separate parse just to find a charset label.
 */
#include "host/page.h"

#include "host/ascii_text.h"
#include "host/page_charset.h"

#include <cctype>
#include <cstdlib>

namespace kavo::host {

namespace {

bool readObject(const HtmlNode& node, const std::string& path, Page& page, std::string& error) {
    PageObject object;
    object.line = node.line;
    object.key = node.key;
    object.id = node.attributeOr("id");
    object.name = node.attributeOr("name");
    if (object.id.empty())
        object.id = object.name;
    std::string classId = node.attributeOr("classid");
    std::string where = path + ":" + std::to_string(node.line) + ": ";
    // Without a colon find() gives npos, and npos + 1 wraps to 0, so kind is empty and the tag is
    // refused. "CLSID:1234" gives "clsid:", while the text after the prefix keeps its case.
    std::string kind = asciiLower(classId.substr(0, classId.find(':') + 1));
    if (kind == "clsid:") {
        object.classId = classId.substr(6);
        // CLSIDFromString, which later reads this text, wants the braces: "clsid:12AB" becomes
        // "{12AB}".
        if (object.classId.empty() || object.classId.front() != '{')
            object.classId = "{" + object.classId + "}";
    } else if (kind == "progid:") {
        object.classId = classId.substr(7);
        object.isProgId = true;
    } else {
        error =
            where + "the object " + object.id + " has no classid=\"clsid:{...}\" or \"progid:...\"";
        return false;
    }
    auto size = [&](const char* name, int fallback) {
        // atoi gives 0 for a missing or non-numeric attribute, so the default stays; "640px" gives
        // 640, "8192" is kept and "8193" falls back.
        int value = std::atoi(node.attributeOr(name).c_str());
        return value > 0 && value <= 8192 ? value : fallback;
    };
    object.width = size("width", object.width);
    object.height = size("height", object.height);
    page.objects.push_back(object);
    return true;
}

bool isVbscript(const HtmlNode& node) {
    std::string language = asciiLower(node.attributeOr("language"));
    std::string type = asciiLower(node.attributeOr("type"));
    return language.rfind("vbs", 0) == 0 || type == "text/vbscript";
}

PageScript readScript(const HtmlNode& node, const std::string& parentTag, const std::string& path) {
    PageScript script;
    script.parentTag = parentTag;
    script.fileName = path;
    script.key = node.key;
    script.code = node.childText();
    // The code starts at the first child, which can lie on a later line than the tag.
    script.line = node.children.empty() ? node.line : node.children.front().line;
    script.forId = node.attributeOr("for");
    script.src = node.attributeOr("src");
    script.charset = node.attributeOr("charset");
    script.vbscript = isVbscript(node);
    std::string event = node.attributeOr("event");
    // "Click(a, b)" has its parentheses at 5 and 10, so the event is "Click" and the 10 - 5 - 1 =
    // 4 characters "a, b" are the parameters. Without "(" the whole text is the event; without ")"
    // the parameters run to the end.
    std::size_t open = event.find('(');
    script.event = event.substr(0, open);
    if (open != std::string::npos) {
        std::size_t close = event.rfind(')');
        script.parameters = event.substr(open + 1, close == std::string::npos ? std::string::npos
                                                                              : close - open - 1);
    }
    // "Click (a)" leaves "Click " with a blank that would make the later lookup of the event name
    // fail.
    while (!script.event.empty() && std::isspace(static_cast<unsigned char>(script.event.back())))
        script.event.pop_back();
    return script;
}

class PageReader {
public:
    PageReader(const std::string& path, Page& page) : m_path(path), m_page(page) {}

    bool read(const HtmlNode& node, const std::string& parentTag) {
        if (node.kind != HtmlNode::Kind::Element)
            return true;
        if (node.tag == "object") {
            // An object's content is its fallback, shown only where the object cannot be.
            return readObject(node, m_path, m_page, m_error);
        }
        if (node.tag == "script") {
            m_page.scripts.push_back(readScript(node, parentTag, m_path));
            return true;
        }
        if (node.tag == "noscript" || node.tag == "noframes" || node.tag == "template")
            return true; // not shown by a browser that runs script and shows frames
        if (node.tag == "frame" || node.tag == "iframe") {
            PageFrame frame;
            frame.src = node.attributeOr("src");
            frame.name = node.attribute("name") ? node.attributeOr("name") : node.attributeOr("id");
            frame.inline_ = node.tag == "iframe";
            frame.line = node.line;
            frame.key = node.key;
            m_page.frames.push_back(frame);
            return true; // an iframe's content is its fallback
        }
        // No return here: the body's children still have to be read.
        if (node.tag == "body") {
            m_page.bodyOnload = node.attributeOr("onload");
            m_page.bodyOnloadLine = node.line;
            m_page.bodyOnunload = node.attributeOr("onunload");
            m_page.bodyOnunloadLine = node.line;
            m_page.bodyOnbeforeunload = node.attributeOr("onbeforeunload");
        }
        for (const HtmlNode& child : node.children)
            if (!read(child, node.tag))
                return false;
        return true;
    }
    const std::string& error() const { return m_error; }

private:
    const std::string& m_path;
    Page& m_page;
    std::string m_error;
};

} // namespace

bool readPage(ParsedHtml parsed, const std::string& path, Page& page, std::string& error) {
    page.path = path;
    page.tree = std::move(parsed.root);
    page.tooManyElements = parsed.tooManyElements;
    page.tooDeep = parsed.tooDeep;
    PageReader reader(path, page);
    // Only the children are read: the root is the document or a fragment's context element, which
    // is not part of the new markup. Its tag becomes the parentTag of top-level scripts.
    for (const HtmlNode& child : page.tree.children) {
        if (!reader.read(child, page.tree.tag)) {
            error = reader.error();
            return false;
        }
    }
    return true;
}

bool scanPage(const std::string& text, const std::string& path, Page& page, std::string& error,
              int firstLine) {
    return readPage(parseHtml(text, firstLine), path, page, error);
}

bool scanFragment(const std::string& text, const std::string& contextTag, const std::string& path,
                  Page& page, std::string& error, int firstLine) {
    return readPage(parseHtmlFragment(text, contextTag, firstLine), path, page, error);
}

std::string metaCharset(std::string_view head) {
    ParsedHtml parsed = parseHtml(head);
    std::string found;
    auto visit = [&found](const HtmlNode& node, auto& self) -> void {
        // A nonempty result stops the search, so the first declared charset wins; a meta tag
        // without one leaves found empty and the search goes on.
        if (!found.empty() || node.kind != HtmlNode::Kind::Element)
            return;
        if (node.tag == "meta") {
            std::string charset = node.attributeOr("charset");
            if (charset.empty() && asciiLower(node.attributeOr("http-equiv")) == "content-type")
                charset = charsetOfContentType(node.attributeOr("content"));
            found = charset;
        }
        for (const HtmlNode& child : node.children)
            self(child, self);
    };
    visit(parsed.root, visit);
    return found;
}

} // namespace kavo::host
