#pragma once
// Where the picture goes inside the player window.

#include "platform/base/types.h"

namespace kavo::media {

enum class PictureSize {
    Fill,   // stretched over the whole window
    Fit,    // as large as the window allows with its proportions kept, black bars beside it
    Half,   // half its own size
    Own,    // its own size
    Double, // twice its own size
};

// The rectangle of a picture of `pictureWidth` × `pictureHeight` in a window of
// `width` × `height`: Fill covers the window; Fit and the other sizes are centred and, where
// they do not fit, shrunk to fit with the picture's proportions kept. A picture of unknown
// size fills the window.
RECT pictureRect(PictureSize size, int width, int height, int pictureWidth, int pictureHeight);

} // namespace kavo::media
