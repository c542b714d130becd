/*
 * Does the arithmetic of a progress bar: it holds range, position, step and colours and turns the
 * position into a pixel width. Setting the position, moving it by a delta and changing the range
 * go through clamp, while stepIt wraps round instead. Setters return the old value.
 */
#include "platform/controls/progress_model.h"

#include "platform/controls/commctrl.h"

#include <algorithm>
#include <cstdint>

namespace kavo::controls {

ProgressModel::ProgressModel() : m_bar(CLR_DEFAULT), m_back(CLR_DEFAULT) {}

int ProgressModel::clamp(int position) const {
    // std::clamp needs its low bound not above its high one, so a reversed range is handled first.
    return m_high < m_low ? m_low : std::clamp(position, m_low, m_high);
}

ProgressModel::Range ProgressModel::setRange(int low, int high) {
    const Range previous{m_low, m_high};
    m_low = low;
    m_high = high;
    m_pos = clamp(m_pos);
    return previous;
}

int ProgressModel::setPosition(int position) {
    const int previous = m_pos;
    m_pos = clamp(position);
    return previous;
}

int ProgressModel::deltaPosition(int delta) {
    // The 64-bit sum lets a huge delta stop at the int limits instead of overflowing.
    return setPosition(int(std::clamp<long long>((long long)m_pos + delta, INT32_MIN, INT32_MAX)));
}

int ProgressModel::setStep(int step) {
    const int previous = m_step;
    m_step = step;
    return previous;
}

// A step past either end wraps around by the range's length. A reversed range wraps the
// same way with its negative length, so its position keeps moving as well.
int ProgressModel::stepIt() {
    const int previous = m_pos;
    long long next = (long long)m_pos + m_step;
    const long long span = (long long)m_high - m_low;
    // An empty range would make the remainder below divide by zero.
    if (span == 0) {
        next = m_low;
    } else {
        if (next > m_high) {
            // In 0 to 100, position 95 with step 10 gives 105 and wraps to 5.
            next = (next - m_low) % span + m_low;
        }
        if (next < m_low) {
            // The remainder keeps its minus sign: position 5 with step -10 gives -5, then 95.
            next = (next - m_low) % span + m_high;
        }
    }
    m_pos = int(std::clamp<long long>(next, INT32_MIN, INT32_MAX));
    return previous;
}

COLORREF ProgressModel::setBarColor(COLORREF color) {
    const COLORREF previous = m_bar;
    m_bar = color;
    return previous;
}

COLORREF ProgressModel::setBackColor(COLORREF color) {
    const COLORREF previous = m_back;
    m_back = color;
    return previous;
}

int ProgressModel::fillWidth(int width) const {
    const long long span = (long long)m_high - m_low;
    if (span <= 0 || width <= 0) {
        return 0;
    }
    // Multiplying first keeps precision: position 25 of 0 to 100 over 150 pixels gives 37.
    return int((long long)(m_pos - m_low) * width / span);
}

} // namespace kavo::controls
