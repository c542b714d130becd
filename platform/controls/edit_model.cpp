/*
 * Keeps the text, caret and anchor of a one-line edit consistent while keys, mouse and clipboard
 * change them. Offsets from outside pass through snap, and steps go from one character boundary to
 * the next, so a two-byte character stays whole. Typed and pasted text goes through insert, which
 * applies the byte limit and then the optional fit check before putInSelection changes the text;
 * deletions make a selection and clear it. Widths come from a measuring function passed in by the
 * caller, so nothing here needs a window.
 */
#include "platform/controls/edit_model.h"

#include "platform/gdi/text/cp949chars.h"

namespace kavo::controls {

namespace {

bool isLeadByte(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}

// The part of `text` before its first line break.
std::string_view firstLine(std::string_view text) {
    const auto brk = text.find_first_of("\r\n");
    return brk == std::string_view::npos ? text : text.substr(0, brk);
}

// The longest prefix of `text` of at most `bytes` bytes that ends on a character boundary.
std::string_view wholeCharsPrefix(std::string_view text, std::size_t bytes) {
    if (bytes >= text.size()) {
        return text;
    }
    std::size_t end = 0;
    for (const auto& c : gdi::splitCp949(text)) {
        if (std::size_t(c.offset + c.bytes) > bytes) {
            break;
        }
        end = std::size_t(c.offset + c.bytes);
    }
    return text.substr(0, end);
}

} // namespace

void EditModel::setText(std::string_view text) {
    m_text.assign(text);
    m_caret = 0;
    m_anchor = 0;
    m_scrollX = 0;
    // A lead byte typed before the change must not pair with a byte typed after it.
    m_pendingLead = -1;
}

std::string EditModel::selectedText() const {
    return m_text.substr(std::size_t(selStart()), std::size_t(selEnd() - selStart()));
}

// The offsets ascend and end with the text size, so there is at least one even for an empty text.
// One-byte, two-byte and one-byte characters give 0, 1, 3, 4; the searches below rely on this
// order.
std::vector<int> EditModel::boundaries() const {
    std::vector<int> result;
    for (const auto& c : gdi::splitCp949(m_text)) {
        result.push_back(c.offset);
    }
    result.push_back(int(m_text.size()));
    return result;
}

// Clamps to the text and then rounds down: with boundaries 0, 1, 3, 4 an offset of 2 becomes 1.
int EditModel::snap(int offset) const {
    if (offset <= 0) {
        return 0;
    }
    if (offset >= int(m_text.size())) {
        return int(m_text.size());
    }
    int boundary = 0;
    for (int b : boundaries()) {
        if (b > offset) {
            break;
        }
        boundary = b;
    }
    return boundary;
}

int EditModel::previousBoundary(int offset) const {
    int previous = 0;
    for (int b : boundaries()) {
        if (b >= offset) {
            break;
        }
        previous = b;
    }
    return previous;
}

int EditModel::nextBoundary(int offset) const {
    for (int b : boundaries()) {
        if (b > offset) {
            return b;
        }
    }
    return int(m_text.size());
}

void EditModel::setSel(int start, int end) {
    // Here `end` is ignored. Other negative starts are clamped to 0 by snap.
    if (start == -1) {
        m_anchor = m_caret;
        return;
    }
    if (end < 0 || end > int(m_text.size())) {
        end = int(m_text.size());
    }
    m_anchor = snap(start);
    m_caret = snap(end);
}

// A text already longer than the new limit is not cut; it only leaves no room for more.
void EditModel::setLimit(std::size_t limit) {
    m_limit = limit == 0 ? kLargestLimit : limit;
}

// Selected bytes count as free, since the input replaces them: limit 10, 10 bytes of text and 4
// selected leave 4. Text from setText may exceed the limit, and the comparison keeps the unsigned
// subtraction from wrapping.
int EditModel::roomLeft() const {
    const std::size_t kept = m_text.size() - std::size_t(selEnd() - selStart());
    return kept >= m_limit ? 0 : int(std::min<std::size_t>(m_limit - kept, kLargestLimit));
}

// With `cutToFit` false it is all or nothing, as for a typed character; with true, characters are
// dropped from the end until the rest fits. With limit 10 and 8 bytes kept, pasting 5 one-byte
// characters puts in 2 and returns Truncated.
EditModel::Input EditModel::insert(std::string_view text, bool cutToFit) {
    std::string_view accepted = text;
    if (accepted.size() > std::size_t(roomLeft())) {
        if (!cutToFit) {
            return Input::Refused;
        }
        accepted = wholeCharsPrefix(accepted, std::size_t(roomLeft()));
    }
    if (m_fits) {
        // The fit check needs the whole text as it would read afterwards, not just the new part.
        auto candidate = [&](std::string_view part) {
            std::string next = m_text;
            next.replace(std::size_t(selStart()), std::size_t(selEnd() - selStart()), part);
            return next;
        };
        if (!cutToFit) {
            if (!m_fits(candidate(accepted))) {
                return Input::Refused;
            }
        } else {
            while (!accepted.empty() && !m_fits(candidate(accepted))) {
                // One byte less than the current length cuts off exactly the last character, so
                // the loop shortens the text each time and ends at the latest when it is empty.
                accepted = wholeCharsPrefix(accepted, accepted.size() - 1);
            }
        }
    }
    // Leaving before putInSelection means that refused input does not delete the selection.
    if (accepted.empty()) {
        return text.empty() ? Input::Ignored : Input::Refused;
    }
    putInSelection(accepted);
    return accepted.size() == text.size() ? Input::Inserted : Input::Truncated;
}

EditModel::Input EditModel::replaceSelection(std::string_view text) {
    m_pendingLead = -1;
    if (text.empty()) {
        // An empty replacement deletes the selection. It skips insert, which would return Ignored,
        // so the edit reports a change.
        putInSelection({});
        return Input::Inserted;
    }
    return insert(text, true);
}

// Start is read before the text changes; caret and anchor then meet after the new text, which
// leaves nothing selected.
void EditModel::putInSelection(std::string_view text) {
    const int start = selStart();
    m_text.replace(std::size_t(start), std::size_t(selEnd() - start), text);
    m_caret = m_anchor = start + int(text.size());
}

EditModel::Input EditModel::typeByte(unsigned char byte) {
    // A held lead byte is dealt with first, because a trail byte can itself lie in the lead range:
    // of 0xB0 0xA1 the first returns Pending and the second completes the pair. With room for 1
    // byte the pair is refused whole.
    if (m_pendingLead >= 0) {
        const char pair[2] = {char(m_pendingLead), char(byte)};
        m_pendingLead = -1;
        return insert({pair, 2}, false);
    }
    if (isLeadByte(byte)) {
        m_pendingLead = byte;
        return Input::Pending;
    }
    if (byte < 0x20 || byte == 0x7F) {
        return Input::Ignored;
    }
    const char single = char(byte);
    return insert({&single, 1}, false);
}

EditModel::Input EditModel::paste(std::string_view text) {
    m_pendingLead = -1;
    return insert(firstLine(text), true);
}

bool EditModel::clearSelection() {
    if (!hasSelection()) {
        return false;
    }
    putInSelection({});
    return true;
}

bool EditModel::backspace() {
    m_pendingLead = -1;
    if (clearSelection()) {
        return true;
    }
    if (m_caret == 0) {
        return false;
    }
    // Selecting the character before the caret lets clearSelection do the removal: with boundaries
    // 0, 1, 3 and the caret at 3, bytes 1 and 2 go and the caret ends at 1.
    m_anchor = previousBoundary(m_caret);
    return clearSelection();
}

bool EditModel::deleteForward() {
    m_pendingLead = -1;
    if (clearSelection()) {
        return true;
    }
    if (m_caret >= int(m_text.size())) {
        return false;
    }
    // The anchor goes past the next character; as the caret is the smaller end, it stays where it
    // is after the removal.
    m_anchor = nextBoundary(m_caret);
    return clearSelection();
}

bool EditModel::moveCaret(int offset, bool extend) {
    const int caret = m_caret;
    const int anchor = m_anchor;
    m_caret = snap(offset);
    if (!extend) {
        m_anchor = m_caret;
    }
    // The anchor counts too: Home with the caret already at 0 and the anchor at 4 moves no caret
    // but drops the selection, which needs a repaint.
    return caret != m_caret || anchor != m_anchor;
}

bool EditModel::moveLeft(bool extend) {
    return moveCaret(previousBoundary(m_caret), extend);
}
bool EditModel::moveRight(bool extend) {
    return moveCaret(nextBoundary(m_caret), extend);
}
bool EditModel::moveHome(bool extend) {
    return moveCaret(0, extend);
}
bool EditModel::moveEnd(bool extend) {
    return moveCaret(int(m_text.size()), extend);
}
void EditModel::placeCaret(int offset, bool extend) {
    moveCaret(offset, extend);
}

// In "ab  cd" offset 3 selects the two blanks, 2 to 4, and offset 6, the end, selects "cd". Only
// space and tab are blanks, so punctuation belongs to the word beside it.
void EditModel::selectWord(int offset) {
    const std::vector<gdi::TextChar> chars = gdi::splitCp949(m_text);
    if (chars.empty()) {
        setSel(0, 0);
        return;
    }
    const int at = snap(offset);
    // The character the offset stands before, or the last one at the end of the text.
    std::size_t index = chars.size() - 1;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].offset >= at) {
            index = i;
            break;
        }
    }
    auto blank = [&](std::size_t i) { return chars[i].code == U' ' || chars[i].code == U'\t'; };
    const bool kind = blank(index);
    std::size_t first = index;
    while (first > 0 && blank(first - 1) == kind) {
        --first;
    }
    std::size_t last = index;
    while (last + 1 < chars.size() && blank(last + 1) == kind) {
        ++last;
    }
    m_anchor = chars[first].offset;
    m_caret = chars[last].offset + chars[last].bytes;
}

int EditModel::boundaryX(const Extents& extents, int offset) const {
    const int at = snap(offset);
    if (at == 0 || m_text.empty()) {
        return 0;
    }
    const std::vector<int> dx = extents(m_text);
    // Entry at - 1 is the width up to the end of the character before the boundary. With widths 6,
    // 12 and 6 the entries are 6, 18, 18, 24, so offset 3 gives 18.
    return dx.size() >= std::size_t(at) ? dx[std::size_t(at - 1)] : 0;
}

int EditModel::offsetFromX(const Extents& extents, int x) const {
    if (m_text.empty() || x <= 0) {
        return 0;
    }
    const std::vector<int> dx = extents(m_text);
    int previousX = 0;
    int previous = 0;
    for (int b : boundaries()) {
        if (b == 0) {
            continue;
        }
        const int bx = std::size_t(b) <= dx.size() ? dx[std::size_t(b - 1)] : previousX;
        if (x < bx) {
            // Doubling avoids rounding the middle. Between 6 and 18, x = 11 gives 10 < 12 and
            // lands before the character; x = 12 gives 12 and lands after it.
            return (x - previousX) * 2 < bx - previousX ? previous : b;
        }
        previousX = bx;
        previous = b;
    }
    return int(m_text.size());
}

void EditModel::scrollToCaret(const Extents& extents, int viewWidth) {
    if (viewWidth <= 0) {
        m_scrollX = 0;
        return;
    }
    const int caretX = boundaryX(extents, m_caret);
    // The caret takes one pixel; it must lie in [scroll, scroll + viewWidth - 1].
    if (caretX < m_scrollX) {
        m_scrollX = caretX;
    } else if (caretX > m_scrollX + viewWidth - 1) {
        // Puts the caret on the last pixel of the view: with a width of 96 and the caret at 100
        // the scroll offset becomes 5.
        m_scrollX = caretX - viewWidth + 1;
    }
    // Take back scrolling that the text no longer needs (at the left edge there is none, and
    // the text need not be measured).
    if (m_scrollX > 0) {
        const int textWidth = boundaryX(extents, int(m_text.size()));
        // The extra pixel is the caret's at the end of the text. This cannot hide the caret, whose
        // x is never beyond the text width; if the text shrinks to 90 pixels in a 96-pixel view,
        // the offset returns to 0.
        m_scrollX = std::max(0, std::min(m_scrollX, textWidth + 1 - viewWidth));
    }
}

} // namespace kavo::controls
