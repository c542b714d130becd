/*
 * Parses markup with Gumbo and copies the result into HtmlNode values, which own their strings and
 * outlive the parser's output. Both entry points go through parse(), which first cuts the text to
 * a bounded length, then lets TreeBuilder walk Gumbo's tree recursively. The cuts are noted in the
 * ParsedHtml that is returned. The only state shared between parses is the atomic key counter.
 */
#include "host/html_tree.h"

#include "host/ascii_text.h"

#include <gumbo.h>

#include <atomic>
#include <cctype>
#include <memory>

namespace kavo::host {

namespace {

// Starts at 1, so an element's key differs from the 0 that text and comment nodes keep.
std::atomic<int> g_nextKey{1};

// Gumbo frees its output with the options it was parsed with, so these must outlive the output;
// parse() declares them first for that reason.
struct GumboDeleter {
    const GumboOptions* options;
    void operator()(GumboOutput* output) const { gumbo_destroy_output(options, output); }
};

// Gumbo has no normalized name for a tag it doesn't know, so the name is cut from the source text:
// "<O:P class=x>" gives "o:p".
std::string tagName(const GumboElement& element) {
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return gumbo_normalized_tagname(element.tag);
    GumboStringPiece original = element.original_tag;
    gumbo_tag_from_original_text(&original);
    return asciiLower(std::string(original.data ? original.data : "", original.length));
}

class TreeBuilder {
public:
    TreeBuilder(int firstLine, ParsedHtml& parsed)
        : m_lineOffset(firstLine - 1), m_parsed(parsed) {}

    void element(const GumboElement& from, HtmlNode& to, int depth) {
        to.kind = HtmlNode::Kind::Element;
        to.tag = tagName(from);
        to.line = int(from.start_pos.line) + m_lineOffset;
        to.key = g_nextKey++;
        for (unsigned i = 0; i < from.attributes.length; ++i) {
            const auto* a = static_cast<const GumboAttribute*>(from.attributes.data[i]);
            to.attributes.emplace_back(asciiLower(a->name), a->value);
        }
        children(from.children, to, depth);
    }

    void children(const GumboVector& from, HtmlNode& to, int depth) {
        for (unsigned i = 0; i < from.length; ++i) {
            const auto* child = static_cast<const GumboNode*>(from.data[i]);
            switch (child->type) {
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE:
                // The root has depth 0, so elements down to depth 256 are kept. A deeper one is
                // dropped with its whole subtree, while text at this level stays.
                if (depth >= kMaxMarkupDepth) {
                    m_parsed.tooDeep = true;
                    continue;
                }
                // The reference into to.children stays valid during the recursion, which adds only
                // to the new child's own vector.
                element(child->v.element, to.children.emplace_back(), depth + 1);
                break;
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_CDATA:
            case GUMBO_NODE_WHITESPACE:
                text(child->v.text, HtmlNode::Kind::Text, to);
                break;
            case GUMBO_NODE_COMMENT:
                text(child->v.text, HtmlNode::Kind::Comment, to);
                break;
            case GUMBO_NODE_DOCUMENT:
                break;
            }
        }
    }

private:
    void text(const GumboText& from, HtmlNode::Kind kind, HtmlNode& parent) {
        // The parser may split a run of text; a browser keeps it as one node.
        if (kind == HtmlNode::Kind::Text && !parent.children.empty() &&
            parent.children.back().kind == HtmlNode::Kind::Text) {
            // The merged node keeps the line of its first piece.
            parent.children.back().text += from.text;
            return;
        }
        HtmlNode& node = parent.children.emplace_back();
        node.kind = kind;
        node.text = from.text;
        node.line = int(from.start_pos.line) + m_lineOffset;
    }

    int m_lineOffset;
    ParsedHtml& m_parsed;
};

ParsedHtml parse(std::string_view utf8, GumboTag context, int firstLine) {
    ParsedHtml parsed;
    std::size_t length = boundedMarkupLength(utf8);
    parsed.tooManyElements = length < utf8.size();
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0; // the parse errors are not kept: tag soup is the normal case
    options.fragment_context = context;
    std::unique_ptr<GumboOutput, GumboDeleter> output(
        gumbo_parse_with_options(&options, utf8.data(), length), GumboDeleter{&options});
    TreeBuilder builder(firstLine, parsed);
    if (output && output->root && output->root->type == GUMBO_NODE_ELEMENT)
        builder.element(output->root->v.element, parsed.root, 0);
    return parsed;
}

} // namespace

// The comparison is exact, so `name` must be lower case. The pointer is good only while the node's
// attributes stay unchanged.
const std::string* HtmlNode::attribute(std::string_view name) const {
    for (const auto& [n, value] : attributes)
        if (n == name)
            return &value;
    return nullptr;
}

std::string HtmlNode::attributeOr(std::string_view name) const {
    const std::string* value = attribute(name);
    return value ? *value : std::string();
}

std::string HtmlNode::childText() const {
    std::string text;
    for (const HtmlNode& child : children)
        if (child.kind == Kind::Text)
            text += child.text;
    return text;
}

// Counts each '<' followed by a letter, so end tags, comments and doctypes are free, but a "<b"
// inside a script string counts too. Exactly 20000 matches keep the whole text; the next one ends
// it just before its '<'.
std::size_t boundedMarkupLength(std::string_view utf8) {
    int tags = 0;
    for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
        if (utf8[i] == '<' && std::isalpha(static_cast<unsigned char>(utf8[i + 1])) &&
            ++tags > kMaxParsedElements)
            return i;
    }
    return utf8.size();
}

ParsedHtml parseHtml(std::string_view utf8, int firstLine) {
    // GUMBO_TAG_LAST as context means no fragment but a whole document, which is why
    // parseHtmlFragment must not pass it on.
    return parse(utf8, GUMBO_TAG_LAST, firstLine);
}

ParsedHtml parseHtmlFragment(std::string_view utf8, const std::string& contextTag, int firstLine) {
    GumboTag tag = gumbo_tag_enum(contextTag.c_str());
    if (tag == GUMBO_TAG_UNKNOWN || tag == GUMBO_TAG_LAST || tag == GUMBO_TAG_HTML ||
        tag == GUMBO_TAG_HEAD)
        tag = GUMBO_TAG_BODY;
    ParsedHtml parsed = parse(utf8, tag, firstLine);
    // The root bears the caller's tag even where the text was parsed as body content.
    parsed.root.tag = contextTag;
    return parsed;
}

} // namespace kavo::host
