/*
 * Reads lines of an id and a quoted text into a map, refusing any line that breaks the rules of a
 * string table.
 */
#include "tools/respack/source_line.h"
#include "tools/respack/sources.h"

namespace kavo::respack {

std::map<WORD, std::u16string> readStrings(const std::string& source, const std::string& fileName) {
    std::map<WORD, std::u16string> strings;
    for (SourceLine& line : readSourceLines(source, fileName)) {
        long long id = line.number();
        if (id < 0 || id > 0xFFFF)
            line.fail("a string id must be 0 to 65535");
        std::u16string text = utf8ToUtf16(line.string(), fileName);
        line.expectEnd();
        if (text.empty())
            line.fail("an empty string cannot be stored (LoadString reports it as missing)");
        // Counted in UTF-16 units, as a string block stores each length in 16 bits.
        if (text.size() > 0xFFFF)
            line.fail("the string is too long");
        // emplace leaves an existing entry alone and returns false, which reveals the repeated id.
        if (!strings.emplace(static_cast<WORD>(id), std::move(text)).second)
            line.fail("string " + std::to_string(id) + " is defined twice");
    }
    return strings;
}

} // namespace kavo::respack
