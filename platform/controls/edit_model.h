#pragma once
// The text, caret and selection of a single-line edit, apart from its window and its
// painting. Text is code-page-949 bytes; every offset the model keeps or returns lies on a
// character boundary, so no operation splits a two-byte character.
//
// The selection runs from the anchor to the caret (the end that moves with Shift and the
// arrow keys); either may be the larger. The text limit counts bytes and holds back only what
// the user types or pastes, never text set with setText.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::controls {

class EditModel {
public:
    static constexpr std::size_t kDefaultLimit = 30000;
    static constexpr std::size_t kLargestLimit = 0x7FFFFFFE;

    // Per-byte extents of a text, as GetTextExtentExPointA gives them: entry i is the width
    // from the start of the text to the end of the character that byte i belongs to.
    using Extents = std::function<std::vector<int>(std::string_view)>;

    // The result of user input that would insert text.
    enum class Input {
        Inserted,  // all of it went in
        Truncated, // only the part that fitted went in (the rest was over the limit)
        Refused,   // nothing went in: no room left (the edit tells its parent EN_MAXTEXT)
        Ignored,   // a control character, which inserts nothing
        Pending,   // a lead byte, held until its trail byte is typed
    };

    const std::string& text() const { return m_text; }
    // Replaces the whole text (no limit applies), puts the caret at the start and clears the
    // selection.
    void setText(std::string_view text);

    int caret() const { return m_caret; }
    int anchor() const { return m_anchor; }
    int selStart() const { return std::min(m_anchor, m_caret); }
    int selEnd() const { return std::max(m_anchor, m_caret); }
    bool hasSelection() const { return m_anchor != m_caret; }
    std::string selectedText() const;
    // As EM_SETSEL: a start of -1 removes the selection and leaves the caret where it is; an
    // end of -1 or past the text means the end of the text. The caret goes to `end`. Offsets
    // inside a two-byte character move to its start.
    void setSel(int start, int end);

    std::size_t limit() const { return m_limit; }
    // 0 means the largest limit, as EM_LIMITTEXT gives a single-line edit.
    void setLimit(std::size_t limit);

    // Optional: a check that the text would still fit the edit (for an edit without
    // ES_AUTOHSCROLL). Input that fails it is refused, or cut for a paste.
    void setFitCheck(std::function<bool(std::string_view)> fits) { m_fits = std::move(fits); }

    // One typed byte (a WM_CHAR). A lead byte is held until its trail byte arrives, and the
    // pair goes in as one character. Control characters (below 0x20) and DEL insert nothing.
    Input typeByte(unsigned char byte);
    // Replaces the selection with `text`, as a paste does: it is cut at its first line break
    // and to what the limit leaves room for, on a character boundary.
    Input paste(std::string_view text);
    // Replaces the selection with `text` (EM_REPLACESEL): all of it, or what the limit
    // leaves room for, on a character boundary.
    Input replaceSelection(std::string_view text);

    // Backspace and Delete remove the selection, or the one character before or after the
    // caret. Each returns whether the text changed.
    bool backspace();
    bool deleteForward();
    bool clearSelection();

    // The arrow, Home and End keys; with `extend` (Shift held) the anchor stays put, without
    // it the selection collapses at the new caret. Each returns whether caret or anchor moved.
    bool moveLeft(bool extend);
    bool moveRight(bool extend);
    bool moveHome(bool extend);
    bool moveEnd(bool extend);
    // A mouse press (or a drag with `extend`) at the character offset given.
    void placeCaret(int offset, bool extend);
    // A double click at the offset: selects the run of characters around it that are all
    // blanks or all not blanks (a word), caret at its end.
    void selectWord(int offset);

    // Geometry with the text measured by `extents`, in pixels from the start of the text.
    // boundaryX(offset) is the x of the character boundary at that offset.
    std::vector<int> boundaries() const;
    int boundaryX(const Extents& extents, int offset) const;
    // The character boundary nearest to x (a press right of a character's middle lands after
    // it).
    int offsetFromX(const Extents& extents, int x) const;

    // Horizontal scrolling of an ES_AUTOHSCROLL edit whose text area is viewWidth pixels wide:
    // the scroll offset is the x of the text that shows at the left edge of the view.
    int scrollX() const { return m_scrollX; }
    // Scrolls as little as needed to show the caret, and back when the text has room again.
    void scrollToCaret(const Extents& extents, int viewWidth);
    void resetScroll() { m_scrollX = 0; }

private:
    int snap(int offset) const;
    int previousBoundary(int offset) const;
    int nextBoundary(int offset) const;
    int roomLeft() const;
    bool moveCaret(int offset, bool extend);
    Input insert(std::string_view text, bool cutToFit);
    // Puts `text` in place of the selection, whatever the limit.
    void putInSelection(std::string_view text);

    std::string m_text;
    int m_caret = 0;
    int m_anchor = 0;
    std::size_t m_limit = kDefaultLimit;
    int m_scrollX = 0;
    int m_pendingLead = -1;
    std::function<bool(std::string_view)> m_fits;
};

} // namespace kavo::controls
