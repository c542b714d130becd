/*
 * Maps between trackbar positions and pixels and applies scroll codes to the position. The
 * geometry builds up from the client height: it gives the thumb's length, that its width, and the
 * width the channel's margins and the travel left for the thumb. Nothing is cached, so a new size
 * or range takes effect at the next query. Position changes go through clamp.
 */
#include "platform/controls/trackbar_model.h"

#include "platform/controls/commctrl.h"

#include <algorithm>
#include <cmath>

namespace kavo::controls {

namespace {

constexpr int kMaxThumbLength = 21;
constexpr int kMinThumbLength = 4;
constexpr int kThumbInset = 5; // the thumb keeps this much of the height free around it
constexpr int kChannelThickness = 4;
constexpr int kChannelMargin = 3; // between the thumb at either end and the client edge
constexpr int kFollowRange = -1;  // the page size that follows the range again

} // namespace

TrackbarModel::TrackbarModel() = default;

void TrackbarModel::setRange(int minimum, int maximum) {
    m_min = minimum;
    m_max = maximum;
    // Only a page size that was not set explicitly follows the range.
    if (!m_pageSizeSet) {
        m_pageSize = defaultPageSize();
    }
    m_pos = clamp(m_pos);
}

int TrackbarModel::clamp(int position) const {
    // std::clamp must not be given a maximum below its minimum, so this case is settled first.
    if (m_max < m_min) {
        return m_min;
    }
    return std::clamp(position, m_min, m_max);
}

bool TrackbarModel::setPosition(int position) {
    const int clamped = clamp(position);
    const bool changed = clamped != m_pos;
    m_pos = clamped;
    return changed;
}

int TrackbarModel::defaultPageSize() const {
    // The range 0 to 100 gives 20; 0 to 3 would give 0, and paging would not move, hence the floor
    // of 1.
    return std::max(1, (m_max - m_min) / 5);
}

int TrackbarModel::setPageSize(int size) {
    const int previous = m_pageSize;
    m_pageSizeSet = size != kFollowRange;
    m_pageSize = m_pageSizeSet ? size : defaultPageSize();
    return previous;
}

int TrackbarModel::setLineSize(int size) {
    const int previous = m_lineSize;
    m_lineSize = size;
    return previous;
}

bool TrackbarModel::scroll(WORD code) {
    // A step past the end stops there: from 95 a page of 20 lands on 100 and returns true, and the
    // next returns false.
    switch (code) {
    case TB_LINEUP:
        return setPosition(m_pos - m_lineSize);
    case TB_LINEDOWN:
        return setPosition(m_pos + m_lineSize);
    case TB_PAGEUP:
        return setPosition(m_pos - m_pageSize);
    case TB_PAGEDOWN:
        return setPosition(m_pos + m_pageSize);
    case TB_TOP:
        return setPosition(m_min);
    case TB_BOTTOM:
        return setPosition(m_max);
    default:
        return false;
    }
}

void TrackbarModel::setClientSize(int width, int height) {
    m_width = std::max(0, width);
    m_height = std::max(0, height);
}

int TrackbarModel::thumbLength() const {
    // A height of 20 gives a length of 15; from 26 up it stays at 21.
    return std::clamp(m_height - kThumbInset, kMinThumbLength, kMaxThumbLength);
}

int TrackbarModel::thumbWidth() const {
    // Setting the lowest bit makes the width odd: length 21 gives 10, then 11.
    return (thumbLength() / 2) | 1;
}

RECT TrackbarModel::channelRect() const {
    const int margin = thumbWidth() / 2 + kChannelMargin;
    RECT r{};
    r.left = margin;
    // In a client area too narrow for both margins the channel becomes empty instead of reversed.
    r.right = std::max(r.left, m_width - margin);
    r.top = (m_height - kChannelThickness) / 2;
    r.bottom = r.top + kChannelThickness;
    return r;
}

int TrackbarModel::travel() const {
    const RECT channel = channelRect();
    // The thumb's left edge can move this far. A width of 200 with an 11-pixel thumb has a channel
    // from 8 to 192 and a travel of 173.
    return std::max(0, int(channel.right - channel.left) - thumbWidth());
}

int TrackbarModel::thumbLeft(int position) const {
    const int range = m_max - m_min;
    const int left = channelRect().left;
    if (range <= 0) {
        return left;
    }
    // With that travel, position 50 of 0 to 100 puts the left edge at 8 + 86 = 94.
    return left + int((long long)travel() * (position - m_min) / range);
}

RECT TrackbarModel::thumbRect() const {
    const int width = thumbWidth();
    const int length = thumbLength();
    RECT r{};
    r.left = thumbLeft(m_pos);
    r.right = r.left + width;
    r.top = (m_height - length) / 2;
    r.bottom = r.top + length;
    return r;
}

int TrackbarModel::positionFromX(int x) const {
    const int range = m_max - m_min;
    const int span = travel();
    if (range <= 0 || span <= 0) {
        return m_min;
    }
    // The inverse of thumbLeft: x 94 gives offset 86 and 49.7, rounded up to 50. The small amount
    // subtracted before rounding up stops floating-point noise from lifting an exact result to the
    // next position.
    const double offset = double(x - channelRect().left);
    const double position = double(m_min) + offset * double(range) / double(span);
    // The first position whose thumb (placed by truncation) starts at x.
    return clamp(int(std::ceil(std::clamp(position, double(m_min), double(m_max)) - 1e-9)));
}

bool TrackbarModel::hitsThumb(POINT point) const {
    const RECT r = thumbRect();
    // Right and bottom are exclusive, matching the test in Trackbar::pageStep.
    return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
}

void TrackbarModel::beginDrag() {
    m_dragging = true;
}

bool TrackbarModel::dragTo(int x) {
    if (!m_dragging) {
        return false;
    }
    // The grab point inside the thumb is not kept: grabbing at x 99 a thumb that starts at 94
    // moves its left edge to 99 on the first move.
    return setPosition(positionFromX(x));
}

} // namespace kavo::controls
