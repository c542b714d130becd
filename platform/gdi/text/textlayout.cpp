/*
 * Turns text into positioned lines. The whole text is split into characters and its prefixes
 * resolved once, giving a flat list of items; that list is cut at line ends into paragraphs, and a
 * ParagraphBreaker appends the finished lines of each paragraph that has content. Breaking and
 * placing are separate passes over the same items: lineEnd() picks where a line stops, then emit()
 * assigns positions. Both measure through advanceAt(), so the width that decided a break is the
 * width that gets placed.
 */
#include "platform/gdi/text/textlayout.h"

#include <cstdint>

namespace kavo::gdi {

namespace {

struct Item {
    TextChar ch;
    bool underlined;
};

// Tabs do not count as blanks, so a tab neither offers a break nor is trimmed at one.
bool isBlank(const Item& item) {
    return item.ch.code == U' ';
}
bool isTab(const Item& item) {
    return item.ch.code == U'\t';
}
bool isLineEnd(const Item& item) {
    return item.ch.code == U'\r' || item.ch.code == U'\n';
}

// Removes the "&" prefixes: "&&" becomes one "&", "&x" marks x, a final "&" vanishes.
std::vector<Item> resolvePrefixes(const std::vector<TextChar>& chars,
                                  const LayoutOptions& options) {
    std::vector<Item> items;
    items.reserve(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (!options.prefixes || chars[i].code != U'&') {
            items.push_back({chars[i], false});
            continue;
        }
        if (i + 1 == chars.size())
            break;
        ++i;
        const bool literal = chars[i].code == U'&';
        // The marked character is kept even when underlines are hidden. In "&&x" the second "&" is
        // consumed here as plain text, so x is not marked.
        items.push_back({chars[i], !literal && options.showPrefixUnderline});
    }
    return items;
}

// Breaks one paragraph (text without line ends) into lines.
class ParagraphBreaker {
public:
    ParagraphBreaker(const std::vector<Item>& items, std::size_t begin, std::size_t end,
                     const LayoutOptions& options, const AdvanceOf& advanceOf,
                     std::vector<TextLine>& out)
        : m_items(items), m_end(end), m_options(options), m_advanceOf(advanceOf), m_out(out),
          m_start(begin) {}

    // The body runs once even for an empty range, so empty single-line text still yields one empty
    // line.
    void run() {
        // lineEnd() always moves past m_start, and a wrap at blanks resumes after them.
        do {
            std::size_t next = lineEnd();
            emit(m_start, next);
            m_start = next;
        } while (m_start < m_end);
    }

private:
    int advanceAt(const Item& item, std::int64_t x) const {
        if (isTab(item) && m_options.expandTabs) {
            // A zero or negative tab width counts as 1, which keeps the division below defined.
            const std::int64_t tab = m_options.tabWidth > 0 ? m_options.tabWidth : 1;
            // Runs to the next stop strictly after x: with stops every 64 pixels, x 70 advances 58
            // to 128, and x 64 advances a full 64.
            return static_cast<int>((x / tab + 1) * tab - x);
        }
        return m_advanceOf(item.ch);
    }

    bool canBreakBefore(std::size_t i) const {
        if (i <= m_start || !m_options.fullWidthBreaks)
            return false;
        return m_items[i].ch.bytes == 2 && m_items[i - 1].ch.bytes == 2;
    }

    // Where the line that starts at m_start ends (exclusive): the whole paragraph unless
    // word breaking finds a break before the first character that overflows.
    std::size_t lineEnd() const {
        if (!m_options.wordBreak)
            return m_end;
        std::int64_t x = 0;
        std::size_t breakAt = m_start;
        for (std::size_t i = m_start; i < m_end; ++i) {
            const Item& item = m_items[i];
            const int advance = advanceAt(item, x);
            if (isBlank(item)) {
                x += advance;
                // Blanks are not tested against maxWidth, so a run of them may hang past the edge
                // and the break still lands after the last one.
                breakAt = i + 1;
                continue;
            }
            // Must precede the overflow test, so that an overflowing two-byte character can itself
            // start the next line.
            if (canBreakBefore(i))
                breakAt = i;
            // A character ending exactly at maxWidth fits. With maxWidth 50 and every advance 10,
            // "aaa bbb" overflows at the last b (60) and the line ends at index 4, the first b.
            // While breakAt equals m_start there is nowhere to break, and the word runs on.
            if (i > m_start && x + advance > m_options.maxWidth && breakAt > m_start)
                return breakAt;
            x += advance;
        }
        return m_end;
    }

    void emit(std::size_t begin, std::size_t end) {
        // Blanks where a line wraps belong to neither line.
        std::size_t last = end;
        if (end < m_end)
            while (last > begin && isBlank(m_items[last - 1]))
                --last;
        TextLine line;
        // Positions restart at 0, so tab stops count from the start of each wrapped line.
        std::int64_t x = 0;
        for (std::size_t i = begin; i < last; ++i) {
            const int advance = advanceAt(m_items[i], x);
            line.chars.push_back(
                {m_items[i].ch, static_cast<int>(x), advance, m_items[i].underlined});
            x += advance;
        }
        line.width = static_cast<int>(x);
        m_out.push_back(std::move(line));
    }

    // The items, options, advance function and output are held by reference and must outlive the
    // breaker.
    const std::vector<Item>& m_items;
    std::size_t m_end;
    const LayoutOptions& m_options;
    const AdvanceOf& m_advanceOf;
    std::vector<TextLine>& m_out;
    std::size_t m_start;
};

} // namespace

std::vector<TextLine> layOutText(std::string_view text, const LayoutOptions& options,
                                 const AdvanceOf& advanceOf) {
    const std::vector<Item> items = resolvePrefixes(splitCp949(text), options);
    std::vector<TextLine> lines;
    if (options.singleLine) {
        // Only wrapping is switched off in the copy; line-end characters stay in the single line
        // as ordinary items.
        LayoutOptions single = options;
        single.wordBreak = false;
        ParagraphBreaker(items, 0, items.size(), single, advanceOf, lines).run();
        return lines;
    }
    std::size_t begin = 0;
    while (begin < items.size()) {
        std::size_t end = begin;
        while (end < items.size() && !isLineEnd(items[end]))
            ++end;
        if (begin == end)
            lines.push_back({});
        else
            ParagraphBreaker(items, begin, end, options, advanceOf, lines).run();
        if (end == items.size())
            break;
        // "\r\n" is one line end; "\r" and "\n" alone are one each.
        const bool crlf = items[end].ch.code == U'\r' && end + 1 < items.size() &&
                          items[end + 1].ch.code == U'\n';
        // A line end that closes the text opens no further line: "a\r\n" gives one line, while
        // "a\n\nb" gives three with the middle one empty.
        begin = end + (crlf ? 2 : 1);
    }
    return lines;
}

} // namespace kavo::gdi
