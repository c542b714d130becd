/*
 * Exercises the list model directly, without a window: items and their data, the selection,
 * movement by key and letter, and the open list with its hot item. Tests fill a list through
 * units() and check both the return value and the state left behind. Results of key, character and
 * pickHot tell whether the selection changed, while those of open and close tell whether the
 * list's dropped state did.
 */
#include "platform/controls/combo_list_model.h"

#include <gtest/gtest.h>

namespace kavo::controls {
namespace {

// "beta" and "Bravo" start with the same letter in different case, which the letter search test
// depends on.
ComboListModel units() {
    ComboListModel list;
    for (const char* name : {"Alpha", "beta", "Bravo", "gamma"}) {
        list.add(name);
    }
    return list;
}

TEST(ComboListModel, ItemsKeepTheirOrderAndData) {
    ComboListModel list = units();
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.text(2), "Bravo");
    // Index 4 is one past the last item. Reading text out of range gives an empty string, while
    // data and setData report failure.
    EXPECT_EQ(list.text(4), "");
    EXPECT_EQ(list.text(-1), "");
    EXPECT_TRUE(list.setData(1, 77));
    ULONG_PTR data = 0;
    EXPECT_TRUE(list.data(1, data));
    EXPECT_EQ(data, 77u);
    EXPECT_FALSE(list.setData(9, 1));
    EXPECT_FALSE(list.data(-1, data));
    // An item is selected first to show that clear also resets the selection, which would
    // otherwise point at a removed item.
    list.setSelection(3);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.selection(), -1);
}

TEST(ComboListModel, ProgramSelectionIsClampedToNone) {
    ComboListModel list = units();
    EXPECT_EQ(list.selection(), -1);
    list.setSelection(2);
    EXPECT_EQ(list.selection(), 2);
    list.setSelection(4);
    EXPECT_EQ(list.selection(), -1);
    list.setSelection(1);
    list.setSelection(-1);
    EXPECT_EQ(list.selection(), -1);
}

TEST(ComboListModel, KeysReportOnlyRealChanges) {
    using Key = ComboListModel::Key;
    struct Case {
        int from;
        Key key;
        int expected;
        bool changed;
    };
    // Up and Down both land on item 0 when nothing is selected. The page keys move by the page
    // size of 3 passed to key below, so PageDown goes from 0 to 3.
    const Case cases[] = {
        {-1, Key::Down, 0, true},  {-1, Key::Up, 0, true},   {0, Key::Up, 0, false},
        {0, Key::Down, 1, true},   {3, Key::Down, 3, false}, {2, Key::Home, 0, true},
        {1, Key::End, 3, true},    {3, Key::End, 3, false},  {0, Key::PageDown, 3, true},
        {3, Key::PageUp, 0, true},
    };
    for (const Case& c : cases) {
        ComboListModel list = units();
        list.setSelection(c.from);
        EXPECT_EQ(list.key(c.key, 3), c.changed) << "from " << c.from;
        EXPECT_EQ(list.selection(), c.expected) << "from " << c.from;
    }
    ComboListModel empty;
    EXPECT_FALSE(empty.key(Key::Down));
    EXPECT_EQ(empty.selection(), -1);
}

TEST(ComboListModel, ALetterSelectsTheNextItemStartingWithIt) {
    ComboListModel list = units();
    EXPECT_TRUE(list.character('b'));
    EXPECT_EQ(list.selection(), 1);
    EXPECT_TRUE(list.character('B'));
    EXPECT_EQ(list.selection(), 2);
    // From item 2 the search passes "gamma" and "Alpha" and comes back to "beta".
    EXPECT_TRUE(list.character('b'));
    EXPECT_EQ(list.selection(), 1) << "from the top again";
    EXPECT_FALSE(list.character('z'));
    EXPECT_EQ(list.selection(), 1);
    list.setSelection(0);
    EXPECT_FALSE(list.character('a')) << "the only match is the selection itself";
}

TEST(ComboListModel, TheOpenListPicksTheHotItem) {
    ComboListModel list = units();
    list.setSelection(1);
    EXPECT_TRUE(list.open());
    EXPECT_FALSE(list.open());
    EXPECT_EQ(list.hot(), 1);
    list.setHot(3);
    EXPECT_EQ(list.selection(), 1) << "hovering selects nothing";
    // A pick closes the list as well as selecting, and returns true only if the selection moved,
    // here from 1 to 3.
    EXPECT_TRUE(list.pickHot());
    EXPECT_FALSE(list.dropped());
    EXPECT_EQ(list.selection(), 3);

    // Opening puts the hot item back on the selection, 3, so this pick changes nothing.
    list.open();
    EXPECT_FALSE(list.pickHot()) << "picking the selected item again changes nothing";
    list.open();
    list.setHot(0);
    EXPECT_TRUE(list.close());
    EXPECT_EQ(list.selection(), 3) << "closing without a pick keeps the selection";
    EXPECT_FALSE(list.close());

    list.open();
    EXPECT_TRUE(list.key(ComboListModel::Key::Up));
    EXPECT_EQ(list.selection(), 2) << "keys in the open list select as they move";
    EXPECT_EQ(list.hot(), 2);
}

} // namespace
} // namespace kavo::controls
