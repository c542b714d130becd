/*
 * Keeps the state of a drop-down list as plain indices, with no window calls. Keys, typed
 * characters and picks all end in select(), which moves selection and highlight together and
 * reports a change; setSelection() moves both without a report. Both indices are -1 or name an
 * item: each writer checks the index or copies a valid one, and clear() resets both with the
 * items.
 */
#include "platform/controls/combo_list_model.h"

#include <algorithm>
#include <cctype>

namespace kavo::controls {

namespace {

// Bytes from 0x80 up pass unchanged, so character() matches them exactly.
unsigned char fold(unsigned char c) {
    return c < 0x80 ? std::tolower(c) : c;
}

} // namespace

int ComboListModel::add(std::string_view text) {
    m_items.push_back({std::string(text), 0});
    return count() - 1;
}

void ComboListModel::clear() {
    m_items.clear();
    m_selection = -1;
    m_hot = -1;
}

const std::string& ComboListModel::text(int index) const {
    static const std::string kNone;
    return valid(index) ? m_items[std::size_t(index)].text : kNone;
}

bool ComboListModel::setData(int index, ULONG_PTR data) {
    if (!valid(index)) {
        return false;
    }
    m_items[std::size_t(index)].data = data;
    return true;
}

bool ComboListModel::data(int index, ULONG_PTR& data) const {
    if (!valid(index)) {
        return false;
    }
    data = m_items[std::size_t(index)].data;
    return true;
}

void ComboListModel::setSelection(int index) {
    m_selection = valid(index) ? index : -1;
    m_hot = m_selection;
}

bool ComboListModel::select(int index) {
    if (!valid(index)) {
        return false;
    }
    const bool changed = index != m_selection;
    m_selection = index;
    m_hot = index;
    return changed;
}

bool ComboListModel::key(Key key, int pageItems) {
    if (m_items.empty()) {
        return false;
    }
    const int last = count() - 1;
    // Without a selection every movement key starts from the top.
    const int from = m_dropped && valid(m_hot) ? m_hot : m_selection;
    // A page is at least one item, so a pageItems of 0 still moves. With last = 7, page = 4 and
    // from = 5, PageDown gives min(7, 9) = 7 and PageUp gives 1.
    const int page = std::max(1, pageItems);
    switch (key) {
    case Key::Up:
        return select(from < 0 ? 0 : std::max(0, from - 1));
    case Key::Down:
        return select(from < 0 ? 0 : std::min(last, from + 1));
    case Key::PageUp:
        return select(from < 0 ? 0 : std::max(0, from - page));
    case Key::PageDown:
        return select(from < 0 ? 0 : std::min(last, from + page));
    case Key::Home:
        return select(0);
    case Key::End:
        return select(last);
    }
    return false;
}

bool ComboListModel::character(unsigned char c) {
    const int n = count();
    for (int step = 1; step <= n; ++step) {
        // The search starts one past the selection and tries the selected item last, so a sole
        // match reports no change. With n = 4 and selection 2 the order is 3, 0, 1, 2.
        const int index = ((m_selection < 0 ? -1 : m_selection) + step) % n;
        const std::string& t = m_items[std::size_t(index)].text;
        if (!t.empty() && fold(static_cast<unsigned char>(t[0])) == fold(c)) {
            return select(index);
        }
    }
    return false;
}

bool ComboListModel::open() {
    if (m_dropped) {
        return false;
    }
    m_dropped = true;
    m_hot = m_selection;
    return true;
}

bool ComboListModel::close() {
    if (!m_dropped) {
        return false;
    }
    m_dropped = false;
    // Drops a highlight that the mouse left on an unselected item, so pickHot() has to select
    // before it closes.
    m_hot = m_selection;
    return true;
}

void ComboListModel::setHot(int index) {
    m_hot = valid(index) ? index : -1;
}

bool ComboListModel::pickHot() {
    const bool changed = valid(m_hot) && select(m_hot);
    close();
    return changed;
}

} // namespace kavo::controls
