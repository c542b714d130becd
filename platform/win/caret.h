#pragma once
// The one caret of the user-interface thread: which window owns it, where it is (client
// coordinates of the owner), how often it has been hidden, and its blink phase on the clock.
// The caret is never drawn into the screen surface; the display shows it over the surface
// while it is visible and in its "on" phase.

#include "platform/win/user.h"

#include <cstdint>
#include <optional>

namespace kavo::win {

class Caret {
public:
    static constexpr UINT kBlinkTime = 530;

    void create(HWND owner, int width, int height, std::int64_t now);
    void destroy();
    bool exists() const { return m_owner != nullptr; }
    HWND owner() const { return m_owner; }
    bool show(std::int64_t now);
    bool hide();
    void moveTo(POINT position, std::int64_t now);
    POINT position() const { return m_position; }
    SIZE size() const { return m_size; }
    // Shown (not hidden) and in the "on" phase of its blink.
    bool lit() const { return exists() && m_hideCount == 0 && m_on; }
    bool visible() const { return exists() && m_hideCount == 0; }

    // Advances the blink phase to `now`; returns whether it changed.
    bool update(std::int64_t now);
    std::optional<std::int64_t> nextToggle() const;

private:
    void restartBlink(std::int64_t now);

    HWND m_owner = nullptr;
    POINT m_position{0, 0};
    SIZE m_size{0, 0};
    int m_hideCount = 0;
    bool m_on = false;
    std::int64_t m_nextToggle = 0;
};

} // namespace kavo::win
