#pragma once
// The items, the selection and the drop-down state of a drop-down-list combo box, apart from
// its windows and its painting. Items keep the order they were added in (no sorting).
//
// The selection is an item index or -1 for none. User actions (keys, a pick in the open
// list) return whether they changed the selection, which is when the combo box tells its
// parent CBN_SELCHANGE; setting the selection from the program never does.

#include "platform/base/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace kavo::controls {

class ComboListModel {
public:
    int count() const { return int(m_items.size()); }
    // Returns the index of the new item.
    int add(std::string_view text);
    void clear();
    // Empty for an index that names no item.
    const std::string& text(int index) const;
    bool valid(int index) const { return index >= 0 && index < count(); }
    // Both fail (return false) for an index that names no item.
    bool setData(int index, ULONG_PTR data);
    bool data(int index, ULONG_PTR& data) const;

    int selection() const { return m_selection; }
    // As CB_SETCURSEL: -1 or an index that names no item clears the selection.
    void setSelection(int index);

    // Keys of the closed box and of the open list: the selection moves by one (up or down),
    // by a page of `pageItems`, or to the first or the last item; a character selects the
    // next item after the selection whose text starts with it (letters in either case),
    // from the top again after the last one.
    enum class Key { Up, Down, PageUp, PageDown, Home, End };
    bool key(Key key, int pageItems = 1);
    bool character(unsigned char c);

    // The open list: `hot` is the highlighted item, which follows the mouse and the keys.
    bool dropped() const { return m_dropped; }
    // Both return whether the state changed.
    bool open();
    bool close();
    int hot() const { return m_hot; }
    void setHot(int index);
    // A pick of the hot item (a click on it or Enter) selects it and closes the list; returns
    // whether the selection changed.
    bool pickHot();

private:
    bool select(int index);

    struct Item {
        std::string text;
        ULONG_PTR data = 0;
    };
    std::vector<Item> m_items;
    int m_selection = -1;
    bool m_dropped = false;
    int m_hot = -1;
};

} // namespace kavo::controls
