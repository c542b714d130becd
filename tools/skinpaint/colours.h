#pragma once
// The colours of the skin and the colour tables of its indexed images.

#include "canvas.h"

namespace kavo::skinpaint {

// The panel's one background colour; every panel edit and the unit list use it too.
inline constexpr Rgb kPanel{178, 180, 165};
// The dark tone of the slider thumb frame, the fill band and the buffering bar.
inline constexpr Rgb kDarkTone{63, 62, 58};
// The light tone of the slider channel and the buffering bar's background.
inline constexpr Rgb kLightTone{191, 193, 172};
inline constexpr Rgb kChannelFrame{64, 64, 54};
inline constexpr Rgb kThumbBar{154, 154, 111};
// Lettering of the two word images.
inline constexpr Rgb kLettering{48, 43, 39};
inline constexpr Rgb kToolboxGrey{192, 192, 192};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
// The face of a lit (chosen, set or resting) flat button.
inline constexpr Rgb kGreyFace{116, 117, 106};
// The one-pixel drop shadow of a flat button on the panel.
inline constexpr Rgb kShadow{132, 134, 121};
inline constexpr Rgb kMuteRed{204, 36, 28};

// Black and white, for the plain bookmark and speed faces.
inline const Palette kMonoPalette{kBlack, kWhite};
// The slider thumb: entry 0 is the frame, the colour made transparent.
inline const Palette kThumbPalette{kDarkTone, kThumbBar};
// The fill band: solid dark tone; the second entry is unused.
inline const Palette kBandPalette{kDarkTone, kLightTone};
// The word image: lettering on white.
inline const Palette kLetteringPalette{kLettering, kWhite};
// The skin's 16 colours, shared by every 4-bit image and leading the 8-bit channel's table.
inline const Palette kSkinPalette{kBlack,
                                  kWhite,
                                  kPanel,
                                  kDarkTone,
                                  kLightTone,
                                  kChannelFrame,
                                  kThumbBar,
                                  kLettering,
                                  kGreyFace,
                                  kShadow,
                                  kToolboxGrey,
                                  kMuteRed,
                                  Rgb{128, 128, 128},
                                  Rgb{96, 95, 88},
                                  Rgb{220, 222, 205},
                                  Rgb{240, 140, 40}};

} // namespace kavo::skinpaint
