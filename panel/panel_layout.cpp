/*
 * Computes the rectangles of the panel's items for a given client width. A fixed table holds each
 * item's place relative to one of two bands; place() works out one horizontal offset per band and
 * adds it to the item's x. Heights, widths and vertical positions do not depend on the width. The
 * result keeps the table's order, which is the order in which the dialog moves its items.
 */
#include "panel/panel_layout.h"

#include "panel/panel_items.h"

#include <array>

namespace kavo::panel {

namespace {

// Names the offset an item follows: Top takes topOffset, Lower takes lowerOffset.
enum class Band { Top, Lower };

// The table fills these fields by position, so their order must match its rows.
struct Slot {
    int id;
    Band band;
    int x, y, width, height;
};

// An 11 wide button and a gap of 5; the third bookmark starts at 193 + 2 x 16 = 225.
constexpr int kSlotStep = 16;  // bookmark slots
// A 16 wide button and a gap of 4; speed 2.0 starts at 252 + 4 x 20 = 332. The first three speeds
// have their own x values, because the third is 15 wide and the next begins 19 after it.
constexpr int kSpeedStep = 20; // speeds 1.2 to 2.0

// The table in moving order: x is relative to the item's band.
constexpr std::array kSlots = {
    Slot{kBufferingBarId, Band::Top, 0, 7, 77, 7},
    Slot{kSeekSliderId, Band::Top, 104, 6, 406, 20},
    Slot{kMuteId, Band::Top, 527, 6, 15, 14},
    Slot{kVolumeSliderId, Band::Top, 557, 6, 83, 20},
    Slot{kPlayId, Band::Lower, 39, 50, 48, 46},
    Slot{kFullScreenId, Band::Lower, 39, 27, 48, 23},
    Slot{kCornerIds[0], Band::Lower, 0, 27, 49, 23},
    Slot{kBackwardId, Band::Lower, 0, 50, 39, 46},
    Slot{kCornerIds[1], Band::Lower, 87, 27, 37, 23},
    Slot{kForwardId, Band::Lower, 87, 50, 37, 46},
    Slot{kCornerIds[2], Band::Lower, 0, 96, 39, 22},
    Slot{kStopId, Band::Lower, 39, 96, 48, 22},
    Slot{kCornerIds[3], Band::Lower, 87, 96, 37, 22},
    Slot{kFrameIds[0], Band::Lower, 131, 20, 224, 48},
    Slot{kFrameIds[1], Band::Lower, 131, 68, 536, 91},
    Slot{kFrameIds[2], Band::Lower, 359, 20, 87, 48},
    Slot{kFrameIds[3], Band::Lower, 450, 20, 217, 48},
    Slot{kBookmarkLabelId, Band::Lower, 133, 34, 60, 11},
    Slot{kSpeedLabelId, Band::Lower, 133, 50, 60, 11},
    Slot{kFirstBookmarkId + 0, Band::Lower, 193 + 0 * kSlotStep, 34, 11, 11},
    Slot{kFirstBookmarkId + 1, Band::Lower, 193 + 1 * kSlotStep, 34, 11, 11},
    Slot{kFirstBookmarkId + 2, Band::Lower, 193 + 2 * kSlotStep, 34, 11, 11},
    Slot{kFirstBookmarkId + 3, Band::Lower, 193 + 3 * kSlotStep, 34, 11, 11},
    Slot{kFirstBookmarkId + 4, Band::Lower, 193 + 4 * kSlotStep, 34, 11, 11},
    Slot{kFirstBookmarkId + 5, Band::Lower, 193 + 5 * kSlotStep, 34, 11, 11},
    Slot{kFirstBookmarkId + 6, Band::Lower, 193 + 6 * kSlotStep, 34, 11, 11},
    Slot{kFirstBookmarkId + 7, Band::Lower, 193 + 7 * kSlotStep, 34, 11, 11},
    Slot{kFirstBookmarkId + 8, Band::Lower, 193 + 8 * kSlotStep, 34, 11, 11},
    Slot{kFirstBookmarkId + 9, Band::Lower, 193 + 9 * kSlotStep, 34, 11, 11},
    Slot{kSpeedIds[0], Band::Lower, 193, 50, 16, 11},
    Slot{kSpeedIds[1], Band::Lower, 213, 50, 16, 11},
    Slot{kSpeedIds[2], Band::Lower, 233, 50, 15, 11},
    Slot{kSpeedIds[3], Band::Lower, 252 + 0 * kSpeedStep, 50, 16, 11},
    Slot{kSpeedIds[4], Band::Lower, 252 + 1 * kSpeedStep, 50, 16, 11},
    Slot{kSpeedIds[5], Band::Lower, 252 + 2 * kSpeedStep, 50, 16, 11},
    Slot{kSpeedIds[6], Band::Lower, 252 + 3 * kSpeedStep, 50, 16, 11},
    Slot{kSpeedIds[7], Band::Lower, 252 + 4 * kSpeedStep, 50, 16, 11},
    Slot{kStatusLineId, Band::Lower, 141, 80, 500, 11},
    Slot{kInfoLineIds[0], Band::Lower, 141, 100, 150, 11},
    Slot{kInfoLineIds[1], Band::Lower, 291, 100, 360, 11},
    Slot{kInfoLineIds[2], Band::Lower, 141, 120, 500, 11},
    Slot{kFourthNameId, Band::Lower, 141, 140, 80, 11},
    Slot{kUnitListId, Band::Lower, 221, 135, 400, 11},
    Slot{kJumpBackId, Band::Lower, 364, 38, 22, 18},
    Slot{kMoveTimeEditId, Band::Lower, 388, 39, 30, 16},
    Slot{kJumpForwardId, Band::Lower, 420, 38, 22, 18},
    Slot{kFullSizeId, Band::Lower, 457, 38, 79, 19},
    Slot{kStdSizeId, Band::Lower, 536, 38, 79, 19},
    Slot{kSetupId, Band::Lower, 620, 38, 38, 19},
};

} // namespace

// An item that is not in the table gets no placement and keeps the position it had.
std::vector<PanelPlacement> panel_layout::place(int width) {
    const int a = topOffset(width);
    const int b = lowerOffset(width);
    std::vector<PanelPlacement> placed;
    placed.reserve(kSlots.size());
    for (const Slot& slot : kSlots) {
        const int x = slot.x + (slot.band == Band::Top ? a : b);
        // Right and bottom are exclusive, so neighbours may share an edge: play ends at 39 + 48 =
        // 87, where forward begins.
        placed.push_back({slot.id, RECT{x, slot.y, x + slot.width, slot.y + slot.height}});
    }
    return placed;
}

} // namespace kavo::panel
