#pragma once
// The state and the geometry of a horizontal trackbar, apart from its window and its
// painting: the range, the position (always inside the range), the line and page sizes, the
// scroll actions of the keys and the mouse, and where the channel and the thumb lie in the
// client rectangle for a trackbar with TBS_BOTH or TBS_NOTICKS, as Windows lays them out: the
// thumb moves inside the channel, its left edge at the channel's left end for the minimum
// and its right edge at the channel's right end for the maximum.

#include "platform/base/types.h"

namespace kavo::controls {

class TrackbarModel {
public:
    TrackbarModel();

    int rangeMin() const { return m_min; }
    int rangeMax() const { return m_max; }
    int position() const { return m_pos; }
    int lineSize() const { return m_lineSize; }
    int pageSize() const { return m_pageSize; }

    // A range whose maximum lies below its minimum is taken as given; the position is then
    // held at the minimum. The position is clamped into the new range.
    void setRange(int minimum, int maximum);
    void setRangeMin(int minimum) { setRange(minimum, m_max); }
    void setRangeMax(int maximum) { setRange(m_min, maximum); }
    // Clamps into the range; returns whether the position changed.
    bool setPosition(int position);
    // Until a page size is set explicitly it follows the range: a fifth of it, at least 1.
    // A size of -1 makes it follow the range again. Both return the previous size.
    int setPageSize(int size);
    int setLineSize(int size);

    // Applies one of the TB_ scroll codes that move the position (TB_LINEUP, TB_LINEDOWN,
    // TB_PAGEUP, TB_PAGEDOWN, TB_TOP, TB_BOTTOM); returns whether the position changed.
    bool scroll(WORD code);

    // Geometry, in client coordinates of a client rectangle of width x height pixels.
    void setClientSize(int width, int height);
    int thumbLength() const;
    int thumbWidth() const;
    RECT channelRect() const;
    RECT thumbRect() const;
    // The first position whose thumb's left edge lies at x, clamped into the range.
    int positionFromX(int x) const;

    // Dragging: a press on the thumb starts a drag in which the mouse's x places the thumb's
    // left edge, as Windows maps it; each move returns whether the position changed.
    bool hitsThumb(POINT point) const;
    void beginDrag();
    bool dragTo(int x);
    void endDrag() { m_dragging = false; }
    bool dragging() const { return m_dragging; }

private:
    int thumbLeft(int position) const;
    int travel() const;
    int clamp(int position) const;
    int defaultPageSize() const;

    int m_min = 0;
    int m_max = 100;
    int m_pos = 0;
    int m_lineSize = 1;
    int m_pageSize = 20;
    bool m_pageSizeSet = false;
    int m_width = 0;
    int m_height = 0;
    bool m_dragging = false;
};

} // namespace kavo::controls
