#pragma once
// The range, position, step and colours of a progress bar, apart from its window and its
// painting. The position always lies inside the range.

#include "platform/base/types.h"

namespace kavo::controls {

class ProgressModel {
public:
    ProgressModel();

    int low() const { return m_low; }
    int high() const { return m_high; }
    int position() const { return m_pos; }
    int step() const { return m_step; }

    // The position is clamped into the new range. A range with high below low is taken as
    // given and holds the position at low. Returns the previous range.
    struct Range {
        int low;
        int high;
    };
    Range setRange(int low, int high);
    // Each returns the previous position.
    int setPosition(int position);
    int deltaPosition(int delta);
    int setStep(int step);
    // Advances by the step; past the high end (or before the low end) it starts over from
    // the other end, as a progress bar that counts round does.
    int stepIt();

    // CLR_DEFAULT stands for the system colours (highlight for the bar, button face for the
    // background). Each returns the previous colour.
    COLORREF barColor() const { return m_bar; }
    COLORREF backColor() const { return m_back; }
    COLORREF setBarColor(COLORREF color);
    COLORREF setBackColor(COLORREF color);

    // The width of the filled part of a smooth bar whose inside is `width` pixels wide.
    int fillWidth(int width) const;

private:
    int clamp(int position) const;

    int m_low = 0;
    int m_high = 100;
    int m_pos = 0;
    int m_step = 10;
    COLORREF m_bar;
    COLORREF m_back;
};

} // namespace kavo::controls
