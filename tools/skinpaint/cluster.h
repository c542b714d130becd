#pragma once
// The transport cluster: one rounded dark pad, 124 x 91 pixels as the panel lays it out, cut
// into a 3 x 3 grid of buttons. The middle is the circular play/pause button inside a ring;
// the four sides carry the full-screen, rewind, fast-forward and stop symbols; diagonal
// grooves run through the four corner pieces. Every piece samples the same picture at its
// place in the grid, so the pieces join without seams; its image reaches one pixel into its
// right and lower neighbours, as the panel's layout expects. A lit piece shows its symbol in
// the highlight colour (the play/pause face turns yellow-green, side symbols turn orange).

#include "canvas.h"

namespace kavo::skinpaint {

enum class ClusterPiece {
    TopLeft,
    FullScreen,
    TopRight,
    Rewind,
    PlayPause,
    FastForward,
    BottomLeft,
    Stop,
    BottomRight,
};

enum class CentreSymbol { Play, Pause };

// Paints the piece over the whole canvas (24 bits per pixel colours, anti-aliased).
void paintClusterPiece(Canvas& canvas, ClusterPiece piece, bool lit,
                       CentreSymbol symbol = CentreSymbol::Play);

} // namespace kavo::skinpaint
