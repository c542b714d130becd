#pragma once
// Markup as a browser reads it: the HTML parsing algorithm (Gumbo) turns UTF-8 text, tag soup
// included (unclosed and misnested tags, unquoted attributes, entities, comments, upper-case
// names), into a tree of elements, text and comments. A whole page, or a fragment parsed in
// the context of an element (markup written by script, innerHTML).
//
// Bounded against a hostile page: at most kMaxParsedElements start tags are read from one
// text (the rest is left out, so the parser's work stays bounded), and elements nested deeper
// than kMaxMarkupDepth are left out of the tree; ParsedHtml says what was cut.
//
// Every element gets a key, unique within the process, by which the page's parts (objects,
// scripts, frames) and the script's nodes name it. Any thread.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavo::host {

inline constexpr int kMaxParsedElements = 20000;
inline constexpr int kMaxMarkupDepth = 256;

struct HtmlNode {
    enum class Kind { Element, Text, Comment };
    Kind kind = Kind::Element;
    std::string tag;  // lower case; empty for text and comments
    std::string text; // text and comments
    std::vector<std::pair<std::string, std::string>> attributes; // names lower case, in order
    std::vector<HtmlNode> children;
    int line = 0;
    int key = 0;

    // The attribute's value; nullptr when the element has none of that name.
    const std::string* attribute(std::string_view name) const;
    // The attribute's value, empty when absent.
    std::string attributeOr(std::string_view name) const;
    // The text of the node's text children, concatenated (a script's code).
    std::string childText() const;
};

struct ParsedHtml {
    HtmlNode root;                // the document's <html>, or a fragment's context element
    bool tooManyElements = false; // the text had more than kMaxParsedElements start tags
    bool tooDeep = false;         // elements nested deeper than kMaxMarkupDepth were left out
};

// The text as a whole document. `firstLine` is the line of the text's first character.
ParsedHtml parseHtml(std::string_view utf8, int firstLine = 1);
// The text as the content of a `contextTag` element (lower case; an unknown tag reads as
// "body"); the root's children are the fragment's nodes.
ParsedHtml parseHtmlFragment(std::string_view utf8, const std::string& contextTag,
                             int firstLine = 1);
// The text a bounded parse stops reading at: the start of the first start tag beyond
// kMaxParsedElements (the text's size when there are fewer).
std::size_t boundedMarkupLength(std::string_view utf8);

} // namespace kavo::host
