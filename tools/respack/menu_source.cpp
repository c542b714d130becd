/*
 * Parses a menu description, one statement to a line, into a tree of menu items. readMenu keeps a
 * stack of the popups still open: popup adds an item and goes down into it, end goes back up, and
 * item and separator add to the innermost one. The finished tree is moved out of a root item that
 * never appears in the menu itself.
 */
#include "tools/respack/source_line.h"
#include "tools/respack/sources.h"

namespace kavo::respack {

namespace {

using kernel::MenuItemTemplate;

// Reads up to the end of the line, so it must be the last reader called for a statement. No flags
// give 0, and a repeated one changes nothing.
WORD flags(SourceLine& line) {
    WORD value = 0;
    while (!line.done()) {
        std::string flag = line.keyword();
        if (flag == "grayed")
            value |= MF_GRAYED;
        else if (flag == "disabled")
            value |= MF_DISABLED;
        else if (flag == "checked")
            value |= MF_CHECKED;
        else if (flag == "menubreak")
            value |= MF_MENUBREAK;
        else if (flag == "menubarbreak")
            value |= MF_MENUBARBREAK;
        else if (flag == "help")
            value |= MF_HELP;
        else
            line.fail("unknown menu flag " + flag);
    }
    return value;
}

} // namespace

kernel::MenuTemplate readMenu(const std::string& source, const std::string& fileName) {
    MenuItemTemplate root;
    // The root stays at the bottom, so a size of 1 means that no popup is open.
    std::vector<MenuItemTemplate*> open{&root};
    for (SourceLine& line : readSourceLines(source, fileName)) {
        std::string key = line.keyword();
        MenuItemTemplate item;
        if (key == "end") {
            if (open.size() == 1)
                line.fail("end without popup");
            if (open.back()->items.empty())
                line.fail("a popup needs at least one item");
            open.pop_back();
            line.expectEnd();
            continue;
        }
        if (key == "popup") {
            item.popup = true;
            item.text = utf8ToUtf16(line.string(), fileName);
            item.flags = flags(line);
            // The item is stored first and the pointer taken to the stored one, as the local ends
            // with this pass. The pointers on the stack stay valid because only the innermost list
            // grows: a parent's list, which holds the open popup, gets no new item until that
            // popup is closed.
            open.back()->items.push_back(std::move(item));
            open.push_back(&open.back()->items.back());
            continue;
        }
        if (key == "separator") {
            item.separator = true;
        } else if (key == "item") {
            item.text = utf8ToUtf16(line.string(), fileName);
            long long id = line.number();
            if (id < 1 || id > 0xFFFF)
                line.fail("a menu item id must be 1 to 65535");
            item.id = static_cast<WORD>(id);
            item.flags = flags(line);
        } else {
            line.fail("unknown statement " + key);
        }
        line.expectEnd();
        open.back()->items.push_back(std::move(item));
    }
    // Counts what is left after the last line: one popup without its end leaves a size of 2.
    if (open.size() != 1)
        throw SourceError(fileName + ": a popup is not closed with end");
    if (root.items.empty())
        throw SourceError(fileName + ": the menu is empty");
    return {std::move(root.items)};
}

} // namespace kavo::respack
