#pragma once
// A display without a screen: a frame buffer of a chosen size that tests read and save.
// It reports no input of its own: tests inject theirs into the window system.

#include "platform/display/display.h"

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace kavo::display {

class HeadlessDisplay final : public Display {
public:
    static constexpr int kDefaultWidth = 1024;
    static constexpr int kDefaultHeight = 768;

    explicit HeadlessDisplay(int width = kDefaultWidth, int height = kDefaultHeight);

    gdi::Surface& screen() override { return m_screen; }
    void present(const Overlay& overlay, std::span<const RECT> changed) override;
    bool pollInput() override { return false; }
    void wait(int timeoutMs) override;
    void wake() override;

    // The overlay of the last present (where the caret was shown).
    const Overlay& lastOverlay() const { return m_overlay; }
    // The changed areas the presents since the last call reported, in order.
    std::vector<RECT> takeChanged() { return std::exchange(m_changed, {}); }

private:
    gdi::Surface m_screen;
    Overlay m_overlay;
    std::vector<RECT> m_changed;
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_wakePending = false;
};

} // namespace kavo::display
