/*
 * Parses a dialog description, one statement to a line, into a DialogTemplate. readDialog picks
 * the statement by its keyword, and the small readers then take the operands from the same
 * SourceLine from left to right, so the order of their calls is the syntax. Numbers are
 * range-checked before they are narrowed to the template's fields. What depends on the whole
 * dialog is checked after the last line.
 */
#include "tools/respack/source_line.h"
#include "tools/respack/sources.h"
#include "tools/respack/symbols.h"

#include <algorithm>
#include <cctype>

namespace kavo::respack {

namespace {

using kernel::DialogItemTemplate;
using kernel::DialogTemplate;
using kernel::NameOrId;

// The value is read wide and tested before the cast, which would otherwise turn 40000 into -25536
// without a word.
SHORT coordinate(SourceLine& line) {
    long long v = line.number();
    if (v < -32768 || v > 32767)
        line.fail("a position or size must fit in 16 bits");
    return static_cast<SHORT>(v);
}

// Keeps the low 32 bits, so a negative result becomes its bit pattern: -1 gives 0xFFFFFFFF.
DWORD styleValue(SourceLine& line) {
    return static_cast<DWORD>(line.expression(styleSymbols()) & 0xFFFFFFFF);
}

std::u16string text(SourceLine& line, const std::string& where) {
    return utf8ToUtf16(line.string(), where);
}

// Accepts the class quoted or as a bare word and compares it without regard to case. A predefined
// class is stored as its atom with an empty name, another one by its name in the spelling given.
NameOrId windowClass(SourceLine& line, const std::string& where) {
    std::string name = line.nextIs(Token::Kind::String) ? line.string() : line.word();
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Relies on the predefined atoms being consecutive from Button to ComboBox.
    for (WORD atom = kernel::kClassButton; atom <= kernel::kClassComboBox; ++atom) {
        std::u16string known = kernel::predefinedClassName(atom);
        // Narrows each UTF-16 unit to a char, which keeps the name intact only because the
        // predefined names are ASCII.
        std::string knownLower(known.begin(), known.end());
        std::transform(knownLower.begin(), knownLower.end(), knownLower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower == knownLower)
            return {{}, atom};
    }
    return {utf8ToUtf16(name, where), std::nullopt};
}

// A word starts an expression over the id symbols; otherwise a plain number is read.
WORD itemId(SourceLine& line) {
    long long v = line.nextIs(Token::Kind::Word) ? line.expression(idSymbols()) : line.number();
    if (v < -1 || v > 0xFFFF)
        line.fail("an item id must be -1 or 0 to 65535");
    // -1 becomes 0xFFFF, so -1 and 65535 are the same id in the template.
    return static_cast<WORD>(v & 0xFFFF);
}

// control "text" | #ordinal, id, class, style, x, y, cx, cy [, exstyle]
DialogItemTemplate control(SourceLine& line, const std::string& where) {
    DialogItemTemplate item;
    // An ordinal replaces the text, with the name left empty; otherwise a string is required here.
    if (line.nextIs(Token::Kind::Ordinal)) {
        long long v = line.take().value;
        if (v < 0 || v > 0xFFFF)
            line.fail("an ordinal must be 0 to 65535");
        item.text = {{}, static_cast<WORD>(v)};
    } else {
        item.text = {text(line, where), std::nullopt};
    }
    item.id = itemId(line);
    item.windowClass = windowClass(line, where);
    item.style = styleValue(line);
    item.x = coordinate(line);
    item.y = coordinate(line);
    item.cx = coordinate(line);
    item.cy = coordinate(line);
    // Only the extended style may be missing, which is why it comes last; without it the item
    // keeps its default.
    if (!line.done())
        item.exStyle = styleValue(line);
    return item;
}

} // namespace

DialogTemplate readDialog(const std::string& source, const std::string& fileName) {
    DialogTemplate dialog;
    bool hasFont = false;
    for (SourceLine& line : readSourceLines(source, fileName)) {
        std::string where = fileName;
        std::string key = line.keyword();
        // Statements may come in any order. A repeated one replaces the earlier values, except
        // control, which adds an item each time.
        if (key == "style") {
            dialog.style = styleValue(line);
        } else if (key == "exstyle") {
            dialog.exStyle = styleValue(line);
        } else if (key == "position") {
            dialog.x = coordinate(line);
            dialog.y = coordinate(line);
            dialog.cx = coordinate(line);
            dialog.cy = coordinate(line);
        } else if (key == "caption") {
            dialog.caption = text(line, where);
        } else if (key == "font") {
            long long size = line.number();
            if (size < 0 || size > 0xFFFF)
                line.fail("a point size must be 0 to 65535");
            dialog.pointSize = static_cast<WORD>(size);
            dialog.faceName = text(line, where);
            // A flag of its own records the line, because a size of 0 or an empty face name would
            // not show that it was there.
            hasFont = true;
        } else if (key == "menu") {
            long long id = line.number();
            if (id < 1 || id > 0xFFFF)
                line.fail("a menu id must be 1 to 65535");
            dialog.menu = {{}, static_cast<WORD>(id)};
        } else if (key == "class") {
            dialog.windowClass = {text(line, where), std::nullopt};
        } else if (key == "control") {
            dialog.items.push_back(control(line, where));
        } else {
            line.fail("unknown statement " + key);
        }
        // Operands left over after a complete statement are caught here for all of them.
        line.expectEnd();
    }
    // The style bit tells a template's reader whether the font fields are present, so a mismatch
    // would make it misread what follows. This waits for the end because style and font may come
    // in either order.
    if (hasFont != ((dialog.style & DS_SETFONT) != 0))
        throw SourceError(fileName + ": a font line and the DS_SETFONT style go together");
    // The item count of a dialog template is a 16-bit field.
    if (dialog.items.size() > 0xFFFF)
        throw SourceError(fileName + ": too many controls");
    return dialog;
}

} // namespace kavo::respack
