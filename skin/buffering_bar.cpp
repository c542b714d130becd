/*
 * Sets the range before the position, so the start value falls within the new limits.
 */
#include "skin/buffering_bar.h"

namespace kavo::skin {

void ConfigureBufferingBar(CProgressCtrl& bar) {
    bar.SetRange(kBufferingMin, kBufferingMax);
    bar.SetPos(kBufferingMin);
    bar.SetBarColor(kBufferingBarColor);
    bar.SetBkColor(kBufferingBackColor);
}

} // namespace kavo::skin
