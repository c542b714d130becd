#pragma once
// The behaviour of a tracked popup menu: which menus are open (the root and the chain of
// submenus opened from it), which item of each is selected, and how mouse and keys move
// through them until an item is chosen or the menu is dismissed. It owns the open views and
// their windows; painting is the views' matter.
//
// User-interface thread only; one tracker runs at a time.

#include "platform/win/menus/menu_view.h"

#include <memory>
#include <optional>
#include <vector>

namespace kavo::win {

class MenuTracker {
public:
    MenuTracker(HMENU menu, UINT flags, HWND owner);
    ~MenuTracker();
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

    // Opens the root menu with its top-left (as the alignment flags say) at the point.
    bool open(POINT point);
    HWND rootWindow() const;
    std::vector<HWND> windows() const;

    // Runs the modal loop until done; returns the chosen command, 0 when dismissed.
    UINT run();
    // Ends tracking as if `command` had been chosen (0 dismisses).
    void finish(UINT command);

    // Input, in screen coordinates.
    void mouseMove(POINT point);
    void buttonDown(POINT point);
    void buttonUp(POINT point, bool rightButton);
    void keyDown(int virtualKey);
    void character(char c);

private:
    struct Level {
        std::unique_ptr<MenuView> view;
        HWND window = nullptr;
    };

    bool openLevel(HMENU menu, POINT topLeft, std::optional<RECT> parentItem);
    void closeLevelsAbove(std::size_t depth);
    void select(std::size_t depth, int index);
    // Chooses, or opens the submenu of, the selected item of the deepest level.
    void activate(std::size_t depth, int index, bool selectFirst);
    void openSubmenu(std::size_t depth, int index, bool selectFirst);
    std::optional<std::pair<std::size_t, int>> hit(POINT point) const;
    void moveSelection(int step);
    bool handleInput(MSG& msg);

    HMENU m_menu;
    UINT m_flags;
    HWND m_owner;
    HFONT m_font;
    std::vector<Level> m_levels;
    bool m_done = false;
    UINT m_command = 0;
};

} // namespace kavo::win
