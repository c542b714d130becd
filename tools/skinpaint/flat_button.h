#pragma once
// The small flat buttons of the panel (bookmark slots, speeds, jump arrows, page-size and
// settings labels). The panel lays each of them out one pixel narrower and lower than its
// image, so a face is framed within the image less its last column and row, and that column
// and row hold a one-pixel drop shadow: the button looks whole both at its image size and at
// its layout size.

#include "canvas.h"

namespace kavo::skinpaint {

struct FlatLook {
    Rgb face;
    Rgb frame;
    Rgb shadow;
    Rgb corner; // the two pixels where the shadow starts, at top right and bottom left
    Rgb ink;    // digits, figures, arrows and lettering
};

// White face with black ink, in black and white only (for 1-bit images).
FlatLook plainMonoLook();
// White face with dark ink (for 4-bit images).
FlatLook plainLook(Rgb ink);
// Grey face with light ink (for 4-bit images).
FlatLook litLook();

// Paints the frame, the face and the shadow over the whole canvas.
void paintFlatFace(Canvas& canvas, const FlatLook& look);

struct Area {
    int x;
    int y;
    int width;
    int height;
};

// The inside of the frame, where the content is centred.
Area flatInterior(const Canvas& canvas);

} // namespace kavo::skinpaint
