/*
 * Turns the text of an interface description into an InterfaceDescription, or into one error
 * message with its line number. The parser goes through the text once, line by line: a tokenizer
 * splits the line, the first word selects the statement, and the statement fills in the library or
 * the interface or class added last. Order therefore matters: the library comes first, and each
 * interface or class is closed before the next one starts. References from classes to interfaces
 * are resolved only after the last line, so a class may come before the interfaces it names. The
 * lookups at the end serve the parser as well as callers that hold a finished description.
 */
#include "platform/ole/interface_description.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <strings.h>

namespace kavo::ole {

namespace {

struct TypeEntry {
    const char* name;
    VARTYPE type;
};
// Read in both directions, by typeName and typeFromName, so names and types must each stay unique
// here. VOID maps to VT_EMPTY, the value by which a Signature says that there is no result.
constexpr TypeEntry kTypes[] = {
    {"VOID", VT_EMPTY},      {"BOOL", VT_BOOL},       {"I2", VT_I2},
    {"I4", VT_I4},           {"R4", VT_R4},           {"R8", VT_R8},
    {"BSTR", VT_BSTR},       {"VARIANT", VT_VARIANT}, {"DISPATCH", VT_DISPATCH},
    {"UNKNOWN", VT_UNKNOWN},
};

// Reads one line's words; a quoted text is one word (quotes kept, backslash escapes).
class Line {
public:
    // Holds a view and not a copy, so the text must outlive the Line. Parser::run keeps to this by
    // making a new Line for each line it reads.
    explicit Line(std::string_view text) : m_text(text) {}

    // The next word, or empty at the end of the line or at a comment.
    std::string word() {
        skipBlanks();
        std::string w;
        // Brackets, commas and quotes end a word without needing a blank. "SetVolumeLev(I4
        // i_volume)" gives SetVolumeLev, (, I4, i_volume and ) in five calls.
        while (m_at < m_text.size() && !std::isspace((unsigned char)m_text[m_at]) &&
               m_text[m_at] != '(' && m_text[m_at] != ')' && m_text[m_at] != ',' &&
               m_text[m_at] != '"')
            w += m_text[m_at++];
        // Punctuation is a word of its own only when nothing was collected before it. A quote is
        // not taken at all: the result is empty and the position stays on the quote for quoted()
        // to read.
        if (w.empty() && m_at < m_text.size() &&
            (m_text[m_at] == '(' || m_text[m_at] == ')' || m_text[m_at] == ','))
            w = m_text[m_at++];
        return w;
    }
    // A quoted text; false when the line has none here or it is not closed.
    bool quoted(std::string& out, bool& present) {
        // There are three outcomes: no quote here returns true with present false and leaves out
        // untouched, a closed text returns true with present true, and an unclosed one returns
        // false with present true.
        skipBlanks();
        present = m_at < m_text.size() && m_text[m_at] == '"';
        if (!present)
            return true;
        out.clear();
        for (++m_at; m_at < m_text.size(); ++m_at) {
            char c = m_text[m_at];
            if (c == '"') {
                ++m_at;
                return true;
            }
            // The character after a backslash is taken as it stands, so \" puts a quote into the
            // text without ending it, and \n gives the letter n and not a line break.
            if (c == '\\' && m_at + 1 < m_text.size())
                c = m_text[++m_at];
            out += c;
        }
        return false;
    }
    // A '#' counts as a comment only where the next word would start. Inside a quoted text it is
    // an ordinary character, because quoted() reads past it.
    bool atEnd() {
        skipBlanks();
        return m_at >= m_text.size() || m_text[m_at] == '#';
    }
    // Looks at the next character that is not blank without consuming it; the null character
    // stands for the end of the line.
    char peek() {
        skipBlanks();
        return m_at < m_text.size() ? m_text[m_at] : '\0';
    }

private:
    void skipBlanks() {
        // The cast is needed because isspace is undefined for negative values, which a plain char
        // can have for bytes outside ASCII.
        while (m_at < m_text.size() && std::isspace((unsigned char)m_text[m_at]))
            ++m_at;
    }
    std::string_view m_text;
    size_t m_at = 0;
};

bool isIdentifier(const std::string& s) {
    // At most 63 characters pass, which leaves room for the terminating null in the 64-byte name
    // array of Member.
    if (s.empty() || s.size() >= size_t(kMaxMemberName) ||
        !(std::isalpha((unsigned char)s[0]) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!(std::isalnum((unsigned char)c) || c == '_'))
            return false;
    return true;
}

// Unlike an identifier, a ProgID may contain dots; it has at most 39 characters and does not begin
// with a digit. KAVOPLAYERVER20.KavoPlayerVer20Ctrl.1 has 37 and passes.
bool isProgId(const std::string& s) {
    if (s.empty() || s.size() > 39 || std::isdigit((unsigned char)s[0]))
        return false;
    for (char c : s)
        if (!(std::isalnum((unsigned char)c) || c == '.' || c == '_'))
            return false;
    return true;
}

// Holds the state of one parse. Nothing resets the flags, the line number or the error, so an
// object serves for a single run().
class Parser {
public:
    Parser(std::string_view text, std::string_view sourceName)
        : m_text(text), m_source(sourceName) {}

    DescriptionResult run() {
        std::istringstream lines{std::string(m_text)};
        std::string text;
        while (std::getline(lines, text)) {
            // Counted before the line is parsed, and for blank and comment lines too, so messages
            // give the line as an editor numbers it, from 1.
            ++m_line;
            // getline removes only the line feed; this removes the carriage return of a text with
            // Windows line ends.
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            Line line(text);
            if (line.atEnd())
                continue;
            if (!statement(line))
                return {std::nullopt, m_error};
        }
        if (m_block != Block::None)
            return fail("the last block has no 'end'");
        return finish();
    }

private:
    enum class Block { None, Library, Interface, Class };

    DescriptionResult fail(const std::string& what) {
        error(what);
        return {std::nullopt, m_error};
    }
    // Keeps only the first message, so the cause found deepest in the calls is the one reported.
    // It returns false so that a statement can report and fail in one return.
    bool error(const std::string& what) {
        if (m_error.empty())
            m_error = std::string(m_source) + ":" + std::to_string(m_line) + ": " + what;
        return false;
    }

    // Handles one line that is not blank. False means that m_error is set and the parse is over;
    // the partly filled description is then dropped, so statements may write into it before all
    // their checks are done.
    bool statement(Line& line) {
        std::string keyword = line.word();
        if (keyword == "library") {
            if (m_seenLibrary)
                return error("a second library statement");
            m_seenLibrary = true;
            if (m_block == Block::Interface || m_block == Block::Class)
                return error("'library' inside a block without 'end'");
            m_d.library = line.word();
            if (!isIdentifier(m_d.library))
                return error("the library needs a name");
            m_block = Block::Library;
            return endOfLine(line);
        }
        if (keyword == "dispinterface" || keyword == "events") {
            if (!closeLibrary())
                return false;
            DescribedInterface i;
            i.name = line.word();
            i.events = keyword == "events";
            if (!isIdentifier(i.name))
                return error("the interface needs a name");
            if (m_d.findInterface(i.name))
                return error("the interface " + i.name + " is described twice");
            // Added before its uuid, help and members are known: the statements that follow write
            // to interfaces.back() until 'end'.
            m_d.interfaces.push_back(i);
            m_block = Block::Interface;
            // Cleared for each new block, or the uuid of the block before would satisfy the check
            // at 'end'.
            m_hasUuid = false;
            return endOfLine(line);
        }
        if (keyword == "coclass") {
            if (!closeLibrary())
                return false;
            DescribedClass c;
            c.name = line.word();
            if (!isIdentifier(c.name))
                return error("the class needs a name");
            m_d.classes.push_back(c);
            m_block = Block::Class;
            m_hasUuid = false;
            return endOfLine(line);
        }
        if (keyword == "end") {
            if (m_block != Block::Interface && m_block != Block::Class)
                return error("'end' without an interface or class");
            if (!m_hasUuid)
                return error("the block has no uuid");
            m_block = Block::None;
            return endOfLine(line);
        }
        if (keyword == "uuid")
            return uuid(line);
        if (keyword == "helpstring")
            return helpstring(line);
        if (keyword == "version") {
            if (m_block != Block::Library)
                return error("'version' belongs to the library");
            std::string v = line.word();
            size_t dot = v.find('.');
            // For "1.0" the dot is at 1, giving major 1 and minor 0. For "1.2.3" the second part
            // is "2.3", which number() refuses because of its dot.
            if (dot == std::string::npos || !number(v.substr(0, dot), m_d.majorVersion) ||
                !number(v.substr(dot + 1), m_d.minorVersion))
                return error("the version is written major.minor");
            return endOfLine(line);
        }
        if (keyword == "method" || keyword == "property" || keyword == "event")
            return member(line, keyword);
        if (keyword == "progid" || keyword == "default" || keyword == "source") {
            if (m_block != Block::Class)
                return error("'" + keyword + "' belongs to a coclass");
            std::string value = line.word();
            auto& c = m_d.classes.back();
            if (keyword == "progid") {
                if (!isProgId(value))
                    return error("'" + value + "' is not a ProgID");
                c.progId = value;
            } else if (!isIdentifier(value)) {
                return error("'" + keyword + "' needs an interface name");
            } else {
                (keyword == "default" ? c.defaultInterface : c.sourceInterface) = value;
            }
            return endOfLine(line);
        }
        return error("unknown statement '" + keyword + "'");
    }

    // The library statement has no 'end' of its own: the first interface or class closes it, and
    // from then on its uuid can no longer be given. Between later blocks m_block is None already
    // and the call just confirms that.
    bool closeLibrary() {
        if (m_block == Block::Interface || m_block == Block::Class)
            return error("a block starts before the last one's 'end'");
        if (!m_seenLibrary)
            return error("the description starts with its library");
        if (m_block == Block::Library && !m_hasLibraryUuid)
            return error("the library has no uuid");
        m_block = Block::None;
        return true;
    }

    // The last step of a successful statement, so that extra words are reported and not silently
    // ignored. A comment may still follow.
    bool endOfLine(Line& line) {
        return line.atEnd() ? true : error("unexpected text at the end of the line");
    }

    static bool number(const std::string& text, WORD& out) {
        // Five digits at most keep strtol far from overflow; the range check below then decides
        // between 65535, which passes, and 65536, which does not. On failure out is unchanged.
        if (text.empty() || text.size() > 5)
            return false;
        for (char c : text)
            if (!std::isdigit((unsigned char)c))
                return false;
        long v = std::strtol(text.c_str(), nullptr, 10);
        if (v > 65535)
            return false;
        out = WORD(v);
        return true;
    }

    bool uuid(Line& line) {
        auto guid = parseGuid(line.word());
        if (!guid)
            return error("the uuid is not in the form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}");
        // The open block decides which object gets the uuid and which flag records it. The library
        // has a flag of its own, because m_hasUuid is cleared for every interface and class.
        switch (m_block) {
        case Block::Library:
            m_d.libId = *guid;
            m_hasLibraryUuid = true;
            break;
        case Block::Interface:
            m_d.interfaces.back().iid = *guid;
            m_hasUuid = true;
            break;
        case Block::Class:
            m_d.classes.back().clsid = *guid;
            m_hasUuid = true;
            break;
        default:
            return error("'uuid' outside a library, interface or class");
        }
        return endOfLine(line);
    }

    bool helpstring(Line& line) {
        std::string text;
        bool present = false;
        // Here the text is required, so a missing one is an error as well as an unclosed one. In
        // member() it may be missing.
        if (!line.quoted(text, present) || !present)
            return error("the help string is a quoted text");
        switch (m_block) {
        case Block::Library:
            m_d.help = text;
            break;
        case Block::Interface:
            m_d.interfaces.back().help = text;
            break;
        case Block::Class:
            m_d.classes.back().help = text;
            break;
        default:
            return error("'helpstring' outside a library, interface or class");
        }
        return endOfLine(line);
    }

    // Reads a method, property or event into a local object and appends it to the open interface
    // only after the checks on its identifier, type, name, parameters and help have passed. The
    // comparison with the other members therefore never meets the member itself.
    bool member(Line& line, const std::string& keyword) {
        if (m_block != Block::Interface)
            return error("'" + keyword + "' outside an interface");
        auto& iface = m_d.interfaces.back();
        DescribedMember m;
        m.kind = keyword == "method"     ? MemberKind::Method
                 : keyword == "property" ? MemberKind::Property
                                         : MemberKind::Event;
        // Both sides are truth values, so they differ in exactly two cases: an event in a dispatch
        // interface, or a method or property in an events interface.
        if ((m.kind == MemberKind::Event) != iface.events)
            return error(iface.events ? "an events interface holds events only"
                                      : "events belong to an events interface");
        std::string id = line.word();
        char* end = nullptr;
        long value = std::strtol(id.c_str(), &end, 10);
        // The end pointer must reach the end of the word, so "10x" is refused, while a negative
        // identifier such as -4 is accepted. The test for an empty word is separate because strtol
        // would also stop at the terminating null there. The range check keeps the conversion to
        // DISPID from cutting a larger long.
        if (id.empty() || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
            return error("the member needs a dispatch identifier");
        m.id = DISPID(value);
        // An event line carries no type: the word after its identifier is already the name, as in
        // "event 1 ResFullScreen(I2 nValue)".
        if (m.kind != MemberKind::Event) {
            auto type = typeFromName(line.word());
            if (!type)
                return error("unknown type");
            if (*type == VT_EMPTY && m.kind == MemberKind::Property)
                return error("a property has a type");
            m.type = *type;
        } else {
            m.type = VT_EMPTY;
        }
        m.name = line.word();
        if (!isIdentifier(m.name))
            return error("the member needs a name");
        if (m.kind != MemberKind::Property && !params(line, m))
            return false;
        // A property has no parameter list, so whatever follows its name, other than a quote or
        // the end of the line, has to be 'readonly'.
        if (m.kind == MemberKind::Property && line.peek() != '"' && !line.atEnd()) {
            if (line.word() != "readonly")
                return error("a property is followed only by 'readonly' and its help string");
            m.readOnly = true;
        }
        std::string help;
        bool present = false;
        if (!line.quoted(help, present))
            return error("the help string is not closed");
        m.help = help;
        for (const auto& other : iface.members) {
            if (other.id == m.id)
                return error("the identifier " + std::to_string(m.id) + " is used twice");
            // Compared without regard to case, because Automation clients may look up a member's
            // name in any case: URL and Url would be the same name to them.
            if (strcasecmp(other.name.c_str(), m.name.c_str()) == 0)
                return error("the name " + m.name + " is used twice");
        }
        iface.members.push_back(m);
        return endOfLine(line);
    }

    bool params(Line& line, DescribedMember& m) {
        if (line.word() != "(")
            return error("the parameters are written in parentheses");
        // The empty list needs its own test because the loop expects a type first. For the same
        // reason a comma before the closing bracket is an error: ")" is not a type name.
        if (line.peek() == ')') {
            line.word();
            return true;
        }
        for (;;) {
            auto type = typeFromName(line.word());
            if (!type || *type == VT_EMPTY)
                return error("a parameter needs a type other than VOID");
            std::string name = line.word();
            if (!isIdentifier(name))
                return error("a parameter needs a name");
            m.params.push_back({name, *type});
            // Checked after the parameter is added, so 16 pass and the 17th fails. signatureOf
            // relies on this limit, as it copies the types into an array of 16.
            if (m.params.size() > size_t(kMaxDispatchParams))
                return error("too many parameters");
            std::string next = line.word();
            if (next == ")")
                return true;
            if (next != ",")
                return error("parameters are separated by commas");
        }
    }

    // Makes the checks that need the whole text. m_line still holds the last line here, so these
    // messages point to the end of the text and not to the class concerned.
    DescriptionResult finish() {
        // A text that is empty or has only comments opens no block and is refused here.
        if (!m_seenLibrary)
            return fail("the description has no library");
        if (!m_hasLibraryUuid)
            return fail("the library has no uuid");
        for (const auto& c : m_d.classes) {
            // Going over the addresses of the two fields lets the loop tell the roles apart: the
            // interface must be an events interface exactly when ref points to sourceInterface. A
            // class may leave out either or both.
            for (const std::string* ref : {&c.defaultInterface, &c.sourceInterface}) {
                if (ref->empty())
                    continue;
                const auto* i = m_d.findInterface(*ref);
                if (!i)
                    return fail("the class " + c.name + " names an unknown interface " + *ref);
                if (i->events != (ref == &c.sourceInterface))
                    return fail("the class " + c.name + " has " + *ref + " in the wrong role");
            }
        }
        return {m_d, {}};
    }

    // Both views point to the caller's text, which must last until run() returns. The result holds
    // its own strings.
    std::string_view m_text;
    std::string_view m_source;
    InterfaceDescription m_d;
    Block m_block = Block::None;
    bool m_seenLibrary = false;
    bool m_hasLibraryUuid = false;
    bool m_hasUuid = false;
    int m_line = 0;
    std::string m_error;
};

} // namespace

// Exact, case-sensitive match; null when there is none. The pointer refers to an element of the
// vector and becomes invalid when interfaces are added or the description is destroyed.
const DescribedInterface* InterfaceDescription::findInterface(std::string_view name) const {
    for (const auto& i : interfaces)
        if (i.name == name)
            return &i;
    return nullptr;
}

const DescribedInterface* InterfaceDescription::findInterface(const GUID& iid) const {
    for (const auto& i : interfaces)
        if (i.iid == iid)
            return &i;
    return nullptr;
}

DescriptionResult parseInterfaceDescription(std::string_view text, std::string_view sourceName) {
    return Parser(text, sourceName).run();
}

// Returns a string that lasts for the whole program, and "?" and not null for a type outside the
// table, so the result can be printed directly.
const char* typeName(VARTYPE type) {
    for (const auto& t : kTypes)
        if (t.type == type)
            return t.name;
    return "?";
}

// The case must match: "BOOL" is found, "bool" is not. VOID is found as VT_EMPTY, so callers that
// need a real type test for that as well.
std::optional<VARTYPE> typeFromName(std::string_view name) {
    for (const auto& t : kTypes)
        if (name == t.name)
            return t.type;
    return std::nullopt;
}

// SetVolumeLev from the header's example gives result VT_BOOL, count 1 and params[0] VT_I4; a
// property gives its type as the result and count 0. The member must have at most
// kMaxDispatchParams parameters, which parsed descriptions keep to.
Signature signatureOf(const DescribedMember& member) {
    Signature s;
    s.result = member.type;
    s.count = int(member.params.size());
    for (size_t i = 0; i < member.params.size(); ++i)
        s.params[i] = member.params[i].type;
    return s;
}

} // namespace kavo::ole
