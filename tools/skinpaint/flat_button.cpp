/*
 * Supplies the colour sets of the flat buttons and paints a face from one of them, shadow first
 * and frame last, so that the outline stays on top of the fill.
 */
#include "flat_button.h"

#include "colours.h"

namespace kavo::skinpaint {

FlatLook plainMonoLook() {
    return FlatLook{kWhite, kBlack, kBlack, kBlack, kBlack};
}

FlatLook plainLook(Rgb ink) {
    return FlatLook{kWhite, kDarkTone, kShadow, kPanel, ink};
}

FlatLook litLook() {
    return FlatLook{kGreyFace, kDarkTone, kShadow, kPanel, kWhite};
}

void paintFlatFace(Canvas& canvas, const FlatLook& look) {
    const int faceWidth = canvas.width() - 1;
    const int faceHeight = canvas.height() - 1;
    canvas.fillRect(faceWidth, 0, 1, canvas.height(), look.shadow);
    canvas.fillRect(0, faceHeight, canvas.width(), 1, look.shadow);
    // Must follow the two strips, which have just painted these pixels in the shadow colour.
    canvas.setPixel(faceWidth, 0, look.corner);
    canvas.setPixel(0, faceHeight, look.corner);
    canvas.fillRect(0, 0, faceWidth, faceHeight, look.face);
    canvas.frameRect(0, 0, faceWidth, faceHeight, look.frame);
}

Area flatInterior(const Canvas& canvas) {
    // At width 20 the frame takes columns 0 and 18 and the shadow 19, leaving 17 columns from 1.
    return Area{1, 1, canvas.width() - 3, canvas.height() - 3};
}

} // namespace kavo::skinpaint
