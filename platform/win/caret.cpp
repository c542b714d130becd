/*
 * Keeps the caret's owner, place, hide count and blink phase as plain state, driven by times the
 * caller passes in. Creating it, moving it or undoing its last hide starts a fresh lit phase, and
 * update catches up from the stored toggle time.
 */
#include "platform/win/caret.h"

namespace kavo::win {

void Caret::create(HWND owner, int width, int height, std::int64_t now) {
    m_owner = owner;
    m_size = {width, height};
    m_position = {0, 0};
    m_hideCount = 1; // a new caret is hidden until ShowCaret
    restartBlink(now);
}

void Caret::destroy() {
    m_owner = nullptr;
    m_hideCount = 0;
    m_on = false;
}

bool Caret::show(std::int64_t now) {
    if (!exists())
        return false;
    // The guard keeps surplus calls from taking the count below zero, which would unbalance later
    // hides.
    if (m_hideCount > 0 && --m_hideCount == 0)
        restartBlink(now);
    return true;
}

bool Caret::hide() {
    if (!exists())
        return false;
    ++m_hideCount;
    return true;
}

void Caret::moveTo(POINT position, std::int64_t now) {
    m_position = position;
    restartBlink(now);
}

void Caret::restartBlink(std::int64_t now) {
    m_on = true;
    m_nextToggle = now + kBlinkTime;
}

bool Caret::update(std::int64_t now) {
    if (!visible() || now < m_nextToggle)
        return false;
    // With a toggle due at 1000, a call at 2100 gives 1100 / 530 + 1 = 3 phases: odd, so the state
    // flips, and the next toggle moves to 2590.
    std::int64_t phases = (now - m_nextToggle) / kBlinkTime + 1;
    if (phases % 2)
        m_on = !m_on;
    m_nextToggle += phases * kBlinkTime;
    return phases % 2 != 0;
}

std::optional<std::int64_t> Caret::nextToggle() const {
    if (!visible())
        return std::nullopt;
    return m_nextToggle;
}

} // namespace kavo::win
