#pragma once
// A display without a screen: a frame buffer of a chosen size that tests read and save.
// Input comes only from kavo::win::injectInput.

#include "platform/display/display.h"

#include <condition_variable>
#include <mutex>

namespace kavo::display {

class HeadlessDisplay final : public Display {
public:
    static constexpr int kDefaultWidth = 1024;
    static constexpr int kDefaultHeight = 768;

    explicit HeadlessDisplay(int width = kDefaultWidth, int height = kDefaultHeight);

    gdi::Surface& screen() override { return m_screen; }
    void present(const Overlay& overlay) override { m_overlay = overlay; }
    bool pollInput() override { return false; }
    void wait(int timeoutMs) override;
    void wake() override;

    // The overlay of the last present (where the caret was shown).
    const Overlay& lastOverlay() const { return m_overlay; }

private:
    gdi::Surface m_screen;
    Overlay m_overlay;
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_wakePending = false;
};

} // namespace kavo::display
