#pragma once
// Bitmaps the skin tests draw: DIB sections of a chosen depth, filled pixel by pixel, and the
// two images of the test resources (see make_skin_bitmaps.cpp).

#include "platform/afx.h"

#include <functional>
#include <string>
#include <vector>

namespace kavo::skin::test {

constexpr UINT kMarkedTile = 901;
constexpr UINT kGradient = 902;
constexpr int kTileWidth = 536, kTileHeight = 132;
constexpr int kGradientWidth = 700, kGradientHeight = 200;
constexpr COLORREF kPanelColour = RGB(178, 180, 165);
constexpr COLORREF kTopLeftMark = RGB(255, 0, 0);
constexpr COLORREF kBottomRightMark = RGB(0, 0, 255);

// A bottom-up DIB section; `pixel(x, y)` (y from the top) gives the colour index, or the
// colour as 0x00RRGGBB for more than 8 bits per pixel. The owner deletes it.
HBITMAP makeSection(int width, int height, int bits, const std::vector<COLORREF>& palette,
                    const std::function<DWORD(int, int)>& pixel);

HBITMAP makeMarkedTile();
HBITMAP makeGradient();
COLORREF gradientColour(int x, int y);

// Copies the bitmap into a CDibImage, saves it as a BMP file and deletes the bitmap.
bool saveBitmap(HBITMAP bitmap, const std::string& path);

} // namespace kavo::skin::test
