#pragma once
// GDI: device contexts, bitmaps and DIBs, raster operations, stretching, palettes, brushes,
// fonts and text, with Windows' names, constants and structure layouts.

#include "platform/base/types.h"

#if __has_include("platform/gdi/text/text.h")
#include "platform/gdi/text/text.h"
#endif
