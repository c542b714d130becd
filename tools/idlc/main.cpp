// kavo-idlc: compiles an interface description into the C++ identifiers of a module (a
// header of GUIDs and dispatch members) and a source file that embeds the description, so
// that the module serves it as its type library.
//
//   kavo-idlc DESCRIPTION HEADER [SOURCE [TYPELIB]]
//
// TYPELIB, when given, receives the checked description as the type library file that a
// module may pack as its TYPELIB resource 1. Without SOURCE only the header is written: the
// identifiers of an interface that a module calls or answers without serving it as its own
// type library.

#include "platform/ole/interface_description.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

using namespace kavo::ole;

namespace {

// Gives a braced initialiser to be put straight after a constant's name, as in kLibId{0x...}. The
// hexadecimal widths are fixed, so the text is 79 characters long for the usual field sizes and
// fits the buffer with its terminator.
std::string guidInitialiser(const GUID& g) {
    char text[128];
    std::snprintf(text, sizeof text,
                  "{0x%08Xu, 0x%04X, 0x%04X, {0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, "
                  "0x%02X, 0x%02X}}",
                  unsigned(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2],
                  g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

// A C++ name for a described one: leading underscores dropped (reserved in C++), keywords
// given a trailing underscore.
std::string cppName(const std::string& name) {
    // The last four entries are no keywords: header() declares these names itself inside the
    // namespace of an interface or class, so a member called kMembers has to become kMembers_ to
    // stay apart from the table.
    static const std::set<std::string> keywords = {
        "and",       "auto",     "bool",     "break",    "case",    "catch",   "char",
        "class",     "const",    "continue", "default",  "delete",  "do",      "double",
        "else",      "enum",     "explicit", "export",   "extern",  "false",   "float",
        "for",       "friend",   "goto",     "if",       "inline",  "int",     "long",
        "namespace", "new",      "not",      "operator", "or",      "private", "protected",
        "public",    "register", "return",   "short",    "signed",  "sizeof",  "static",
        "struct",    "switch",   "template", "this",     "throw",   "true",    "try",
        "typedef",   "union",    "unsigned", "using",    "virtual", "void",    "volatile",
        "while",     "xor",      "kIid",     "kMembers", "kClsid",  "kProgId"};
    // A name made only of underscores has no other character to start from; it is kept whole,
    // because substr would throw on npos. So "_delete" becomes "delete" and then "delete_", while
    // "__" stays as it is.
    std::string out = name.substr(
        name.find_first_not_of('_') == std::string::npos ? 0 : name.find_first_not_of('_'));
    if (out.empty() || keywords.count(out))
        out += '_';
    return out;
}

// Turns the text into a complete C++ literal, outer quotes included. The loop takes unsigned chars
// so that bytes from 0x80 up compare as large values and reach the octal branch instead of looking
// negative.
std::string quotedLiteral(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            // Each newline also closes the literal and opens another on the next source line. The
            // compiler joins neighbouring literals, so the value is unchanged and the generated
            // file keeps the line layout of the description.
            out += "\\n\"\n    \"";
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            // An octal escape ends after three digits, so a digit that follows it in the text is
            // not swallowed: a tab before "7" gives \0117, read as \011 and then 7. A hexadecimal
            // escape would run on into it.
            std::snprintf(hex, sizeof hex, "\\%03o", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// Spells a type as its constant's name, because the result is pasted into generated C++. A type
// without a case of its own comes out as VT_EMPTY.
const char* vtName(VARTYPE vt) {
    switch (vt) {
    case VT_EMPTY:
        return "VT_EMPTY";
    case VT_BOOL:
        return "VT_BOOL";
    case VT_I2:
        return "VT_I2";
    case VT_I4:
        return "VT_I4";
    case VT_R4:
        return "VT_R4";
    case VT_R8:
        return "VT_R8";
    case VT_BSTR:
        return "VT_BSTR";
    case VT_VARIANT:
        return "VT_VARIANT";
    case VT_DISPATCH:
        return "VT_DISPATCH";
    case VT_UNKNOWN:
        return "VT_UNKNOWN";
    default:
        return "VT_EMPTY";
    }
}

// Must return the enumerator's exact spelling, since header() puts it right after "MemberKind::".
// Whatever is neither a method nor a property is written as Event.
const char* kindName(MemberKind kind) {
    switch (kind) {
    case MemberKind::Method:
        return "Method";
    case MemberKind::Property:
        return "Property";
    default:
        return "Event";
    }
}

// Builds the whole header in memory, with one namespace for the library and one inside it for each
// interface and class. Identifiers go through cppName, while the strings for member names and
// ProgIDs keep the described spelling. The constants are inline constexpr, so several sources of a
// module may include the header.
std::string header(const InterfaceDescription& d, const std::string& source) {
    std::ostringstream h;
    h << "#pragma once\n// Written by kavo-idlc from " << source
      << ". Change the description, not this file.\n\n#include \"platform/ole/member.h\"\n\n";
    h << "namespace kavo::idl::" << cppName(d.library) << " {\n\n";
    h << "inline constexpr GUID kLibId" << guidInitialiser(d.libId) << ";\n";
    h << "inline constexpr WORD kMajorVersion = " << d.majorVersion << ";\n";
    h << "inline constexpr WORD kMinorVersion = " << d.minorVersion << ";\n";
    for (const auto& i : d.interfaces) {
        h << "\n// " << i.name << (i.events ? " (events)" : "")
          << (i.help.empty() ? "" : ": " + i.help) << "\n";
        h << "namespace " << cppName(i.name) << " {\n";
        h << "inline constexpr IID kIid" << guidInitialiser(i.iid) << ";\n";
        for (const auto& m : i.members) {
            // A read-only property Value with id 3, type VT_I4 and no parameters gives Member
            // Value{3, "Value", kavo::ole::MemberKind::Property, {VT_I4, 0, {}}, true}. The order
            // of the pieces must follow the fields of kavo::ole::Member, as the initialiser is
            // positional.
            h << "inline constexpr kavo::ole::Member " << cppName(m.name) << "{" << m.id << ", \""
              << m.name << "\", kavo::ole::MemberKind::" << kindName(m.kind) << ", {"
              << vtName(m.type) << ", " << m.params.size() << ", {";
            for (size_t p = 0; p < m.params.size(); ++p)
                h << (p ? ", " : "") << vtName(m.params[p].type);
            // The last field is written only for read-only members; for the others it is left to
            // the initialisation that Member gives it.
            h << "}}" << (m.readOnly ? ", true" : "") << "};\n";
        }
        // The table holds addresses of the constants written just above, so it has to come after
        // them. It keeps the order of the description and has no end marker.
        h << "inline constexpr const kavo::ole::Member* kMembers[] = {";
        for (size_t k = 0; k < i.members.size(); ++k)
            h << (k ? ", " : "") << "&" << cppName(i.members[k].name);
        // C++ allows no array of zero elements, so an interface without members gets a single null
        // entry. Code that walks kMembers has to expect it.
        h << (i.members.empty() ? "nullptr" : "") << "};\n";
        h << "} // namespace " << cppName(i.name) << "\n";
    }
    for (const auto& c : d.classes) {
        h << "\n// " << c.name << (c.help.empty() ? "" : ": " + c.help) << "\n";
        h << "namespace " << cppName(c.name) << " {\n";
        h << "inline constexpr CLSID kClsid" << guidInitialiser(c.clsid) << ";\n";
        h << "inline constexpr char kProgId[] = \"" << c.progId << "\";\n";
        h << "} // namespace " << cppName(c.name) << "\n";
    }
    h << "\n} // namespace kavo::idl::" << cppName(d.library) << "\n";
    return h.str();
}

// Writes a source whose only object is a namespace-scope EmbeddedTypeLibrary, so its constructor
// runs when the module is loaded, without a call from the module. The literal is made from the
// text as it was read, not rebuilt from the parsed result. The header is included by bare file
// name, so its folder must be the source's own or on the include path.
std::string sourceFile(const std::string& text, const std::string& source,
                       const std::string& headerName) {
    std::ostringstream s;
    s << "// Written by kavo-idlc from " << source << ". Change the description, not this file.\n"
      << "// The module serves the description as its type library from the moment it is "
         "loaded.\n\n"
      << "#include \"" << headerName << "\"\n#include \"platform/ole/typelib.h\"\n\nnamespace {\n\n"
      << "const char kDescription[] =\n    " << quotedLiteral(text) << ";\n\n"
      << "const kavo::ole::EmbeddedTypeLibrary kTypeLibrary(kDescription, \"" << source
      << "\");\n\n"
      << "} // namespace\n";
    return s.str();
}

// Leaves a file with the right content untouched, so its time stamp stays and a build that goes by
// time stamps does not recompile what depends on it. Returns true for that case too.
bool writeIfChanged(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading through istreambuf_iterator leaves the stream state alone, so here it tells whether
    // the file could be opened. Without this test a missing file would equal an empty text and
    // would never be created.
    if (in && old == text)
        return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

} // namespace

// The description is read and parsed completely before the first output is touched, so a faulty
// one leaves earlier outputs as they were. The status is 2 for a wrong command line and 1 for a
// failure to read, parse or write.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: kavo-idlc DESCRIPTION HEADER [SOURCE [TYPELIB]]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kavo-idlc: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the file name goes into the generated text, so the outputs do not change with the
    // folder the description is given from, and writeIfChanged can find them equal.
    std::string source = std::filesystem::path(argv[1]).filename().string();
    DescriptionResult result = parseInterfaceDescription(text, argv[1]);
    if (!result.description) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return 1;
    }
    std::string headerName = std::filesystem::path(argv[2]).filename().string();
    // The outputs are written in the order header, source, type library, and the first failure
    // stops the rest; those already written stay. argc is 3 for the header alone, 4 with SOURCE
    // and 5 with TYPELIB, which receives the input text unchanged.
    if (!writeIfChanged(argv[2], header(*result.description, source)) ||
        (argc >= 4 && !writeIfChanged(argv[3], sourceFile(text, source, headerName))) ||
        (argc == 5 && !writeIfChanged(argv[4], text))) {
        std::fprintf(stderr, "kavo-idlc: cannot write the output files\n");
        return 1;
    }
    return 0;
}
