#pragma once
// The picture of simulated media: a solid colour with a text (the position) drawn on it in
// large built-in glyphs, so that tests and demos can see which moment is shown.

#include "platform/gdi/surface.h"

#include <string_view>

namespace kavo::media {

// A colour derived from a media name: the same name always gives the same colour, and
// different names usually give clearly different, mid-bright ones.
gdi::Pixel colourForName(std::string_view name);

// Fills `target` with `background` and draws `text` (digits and ':'; other characters leave
// a gap) in white, centred, as large as fits in half the height and 90 % of the width.
void paintSimPicture(gdi::Surface& target, gdi::Pixel background, std::string_view text);

} // namespace kavo::media
