#include "host/page.h"

#include "host/ascii_text.h"
#include "host/page_charset.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace kavo::host {

namespace {

struct Tag {
    std::string name; // lower case; "/script" for an end tag
    std::map<std::string, std::string> attributes;
    int line = 1;
};

class Scanner {
public:
    Scanner(std::string_view text, int firstLine) : m_text(text), m_line(firstLine) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    int line() const { return m_line; }

    // Moves to the next tag and reads it; false at the end.
    bool nextTag(Tag& tag) {
        for (;;) {
            std::size_t lt = m_text.find('<', m_pos);
            if (lt == std::string::npos) {
                advanceTo(m_text.size());
                return false;
            }
            advanceTo(lt);
            if (m_text.compare(m_pos, 4, "<!--") == 0) {
                std::size_t end = m_text.find("-->", m_pos + 4);
                advanceTo(end == std::string::npos ? m_text.size() : end + 3);
                continue;
            }
            advanceTo(m_pos + 1);
            if (readTag(tag))
                return true;
        }
    }

    // The raw text up to "</name" (case-insensitive); the end tag is skipped.
    std::string rawTextUntil(const std::string& name, int& startLine) {
        startLine = m_line;
        std::string closing = "</" + name;
        std::size_t start = m_pos, end = m_pos;
        for (;;) {
            end = m_text.find("</", end);
            if (end == std::string::npos ||
                asciiLower(std::string(m_text.substr(end, closing.size()))) == closing)
                break;
            end += 2;
        }
        if (end == std::string::npos)
            end = m_text.size();
        std::string raw(m_text.substr(start, end - start));
        advanceTo(end);
        std::size_t gt = m_text.find('>', m_pos);
        advanceTo(gt == std::string::npos ? m_text.size() : gt + 1);
        return raw;
    }

private:
    void advanceTo(std::size_t pos) {
        pos = std::min(pos, m_text.size());
        m_line += int(std::count(m_text.begin() + std::ptrdiff_t(m_pos),
                                 m_text.begin() + std::ptrdiff_t(pos), '\n'));
        m_pos = pos;
    }
    bool isNameChar(char c) const {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' ||
               c == '/' || c == '!' || c == '?';
    }
    void skipSpace() {
        std::size_t p = m_pos;
        while (p < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[p])))
            ++p;
        advanceTo(p);
    }
    std::string readName() {
        std::size_t p = m_pos;
        while (p < m_text.size() && isNameChar(m_text[p]) && !(p > m_pos && m_text[p] == '/'))
            ++p;
        std::string name(m_text.substr(m_pos, p - m_pos));
        advanceTo(p);
        return asciiLower(name);
    }
    bool readTag(Tag& tag) {
        tag = Tag{};
        tag.line = m_line;
        tag.name = readName();
        if (tag.name.empty())
            return false;
        for (;;) {
            skipSpace();
            if (atEnd())
                return true;
            char c = m_text[m_pos];
            if (c == '>') {
                advanceTo(m_pos + 1);
                return true;
            }
            if (c == '/') {
                advanceTo(m_pos + 1);
                continue;
            }
            std::string name = readName();
            if (name.empty()) {
                advanceTo(m_pos + 1);
                continue;
            }
            skipSpace();
            std::string value;
            if (!atEnd() && m_text[m_pos] == '=') {
                advanceTo(m_pos + 1);
                skipSpace();
                value = readValue();
            }
            tag.attributes.emplace(name, value);
        }
    }
    std::string readValue() {
        if (atEnd())
            return {};
        char quote = m_text[m_pos];
        if (quote == '"' || quote == '\'') {
            std::size_t end = m_text.find(quote, m_pos + 1);
            if (end == std::string::npos)
                end = m_text.size();
            std::string value(m_text.substr(m_pos + 1, end - m_pos - 1));
            advanceTo(end + 1);
            return value;
        }
        std::size_t p = m_pos;
        while (p < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[p])) &&
               m_text[p] != '>')
            ++p;
        std::string value(m_text.substr(m_pos, p - m_pos));
        advanceTo(p);
        return value;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
};

std::string attribute(const Tag& tag, const std::string& name) {
    auto it = tag.attributes.find(name);
    return it == tag.attributes.end() ? std::string() : it->second;
}

bool readObject(const Tag& tag, const std::string& path, Page& page, std::string& error) {
    PageObject object;
    object.line = tag.line;
    object.id = attribute(tag, "id");
    object.name = attribute(tag, "name");
    if (object.id.empty())
        object.id = object.name;
    std::string classId = attribute(tag, "classid");
    std::string where = path + ":" + std::to_string(tag.line) + ": ";
    std::string kind = asciiLower(classId.substr(0, classId.find(':') + 1));
    if (kind == "clsid:") {
        object.classId = classId.substr(6);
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
        std::string text = attribute(tag, name);
        int value = std::atoi(text.c_str());
        return value > 0 && value <= 8192 ? value : fallback;
    };
    object.width = size("width", object.width);
    object.height = size("height", object.height);
    page.objects.push_back(object);
    return true;
}

bool isVbscript(const Tag& tag) {
    std::string language = asciiLower(attribute(tag, "language"));
    std::string type = asciiLower(attribute(tag, "type"));
    return language.rfind("vbs", 0) == 0 || type == "text/vbscript";
}

PageScript readScript(const Tag& tag, Scanner& scanner, const std::string& path) {
    PageScript script;
    script.fileName = path;
    script.code = scanner.rawTextUntil("script", script.line);
    script.forId = attribute(tag, "for");
    script.src = attribute(tag, "src");
    script.charset = attribute(tag, "charset");
    script.vbscript = isVbscript(tag);
    std::string event = attribute(tag, "event");
    std::size_t open = event.find('(');
    script.event = event.substr(0, open);
    if (open != std::string::npos) {
        std::size_t close = event.rfind(')');
        script.parameters = event.substr(open + 1, close == std::string::npos ? std::string::npos
                                                                              : close - open - 1);
    }
    while (!script.event.empty() && std::isspace(static_cast<unsigned char>(script.event.back())))
        script.event.pop_back();
    return script;
}

} // namespace

bool scanPage(const std::string& text, const std::string& path, Page& page, std::string& error,
              int firstLine) {
    page.path = path;
    Scanner scanner(text, firstLine);
    Tag tag;
    while (scanner.nextTag(tag)) {
        if (tag.name == "object") {
            if (!readObject(tag, path, page, error))
                return false;
        } else if (tag.name == "body") {
            page.bodyOnload = attribute(tag, "onload");
            page.bodyOnloadLine = tag.line;
            page.bodyOnunload = attribute(tag, "onunload");
            page.bodyOnunloadLine = tag.line;
            page.bodyOnbeforeunload = attribute(tag, "onbeforeunload");
        } else if (tag.name == "script") {
            page.scripts.push_back(readScript(tag, scanner, path));
        }
    }
    return true;
}

std::string metaCharset(std::string_view head) {
    Scanner scanner(head, 1);
    Tag tag;
    while (scanner.nextTag(tag)) {
        if (tag.name != "meta")
            continue;
        std::string charset = attribute(tag, "charset");
        if (!charset.empty())
            return charset;
        if (asciiLower(attribute(tag, "http-equiv")) == "content-type") {
            std::string declared = charsetOfContentType(attribute(tag, "content"));
            if (!declared.empty())
                return declared;
        }
    }
    return {};
}

} // namespace kavo::host
